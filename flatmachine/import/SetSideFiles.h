#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The side files of an exported pattern file set that the machine keeps
// outside its canvases: carrier settings (.YSY), user micros (.UWD) and the
// back intarsia (.1X1), in today's forms and in the older ones that an OPT
// of another width goes with.
namespace velmar {

inline constexpr std::size_t kYsyHeaderBytes = 128;
inline constexpr std::size_t kYsyBlocks = 32;
inline constexpr std::size_t kYsyBlockBytes = 1024;
using YsyHeader = std::array<std::uint8_t, kYsyHeaderBytes>;
using YsyBlocks = std::array<std::array<std::uint8_t, kYsyBlockBytes>, kYsyBlocks>;

// The most bytes a YSY or UWD file of any form can have that count.
inline constexpr std::size_t kLargestYsyFile = 4 + kYsyHeaderBytes + kYsyBlocks * kYsyBlockBytes;
std::size_t LargestSetUwdFile();

// What the other members of the set say of a side file's form.
struct SetForm {
    int optWidth = 106;
    bool pxpPresent = false;
};

// Reads a YSY file over the carrier header and the yarn blocks: the tagged
// form "ZDY1" replaces both; the older forms replace the first 16 header
// bytes and, by the set's form, clear and fill the blocks or replace their
// first 256 bytes. What the file does not reach keeps its value.
void ReadYsyFile(std::span<const std::uint8_t> file, const SetForm& form, YsyHeader& header,
                 YsyBlocks& blocks);

// The user-micro data of a UWD file: the tagged form "ZDU1", the 110-byte
// rows beside a 109-column OPT, else the file as it is; never more than a
// full block of 64 user micros.
std::vector<std::uint8_t> ReadSetUwdFile(std::span<const std::uint8_t> file, const SetForm& form);

inline constexpr int kOneByOneSide = 64;
struct OneByOneTable {
    std::array<std::array<std::int32_t, kOneByOneSide>, kOneByOneSide> cells{};
    int rows = 0;
    int columns = 0;
};

// The cells of a 1X1 file: a 1-bit BMP (every cell its bit as stored, the
// leftmost cell in the high bit) or an 8-bit one (non-zero is 1), the part
// beyond 64 x 64 left out; none for other files.
std::optional<OneByOneTable> ReadOneByOne(std::span<const std::uint8_t> file);

}  // namespace velmar
