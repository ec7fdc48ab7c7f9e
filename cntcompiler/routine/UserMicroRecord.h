#pragma once

#include <QIODevice>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One record of the user-micro file: 64 lines of 112 bytes. Byte i of line k
// is what a needle of micro colour 120 + i knits on the row's sub-row k;
// bytes 64 to 94 stand in for option columns on that sub-row, and byte 110
// ends the micro at its line.
namespace pellok {

class UserMicroRecord {
public:
    static constexpr std::size_t LineCount = 64;
    static constexpr std::size_t LineBytes = 112;
    static constexpr int FirstColour = 120;
    static constexpr int ColourCount = 64;

    using Line = std::span<const std::uint8_t, LineBytes>;

    // All zero: a row without user micros.
    UserMicroRecord() = default;

    // Record `number` of the file; what a short read leaves out stays zero,
    // and so does everything without a file.
    static UserMicroRecord Read(QIODevice* file, int number);

    static bool IsMicroColour(int colour);

    Line LineAt(std::size_t line) const;

    // The sub-rows the row colours need: the deepest line that any of their
    // micro colours knits on, cut at the first line marked as the end.
    struct SubRows {
        int lines = 0;           // 0: the row has no micro to expand
        bool endMarked = false;  // the count came from an end mark
    };
    SubRows CountSubRows(std::span<const std::uint8_t> rowColours) const;

    // Each needle of a micro colour takes the colour its micro knits on
    // `line`; the others keep their colour, or become 0 unless `keepOthers`.
    void ColoursOnLine(std::span<const std::uint8_t> rowColours, std::size_t line, bool keepOthers,
                       std::span<std::uint8_t> out) const;

private:
    static constexpr std::size_t RecordBytes = LineCount * LineBytes;
    static constexpr std::size_t EndMarkAt = 110;

    std::array<std::uint8_t, RecordBytes> m_bytes{};
};

}  // namespace pellok
