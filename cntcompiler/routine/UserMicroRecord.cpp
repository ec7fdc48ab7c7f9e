/*
 * Reads one fixed-size record into memory and answers from it how many sub-rows a colour row
 * expands to and what each needle knits on one of them. A caller counts with CountSubRows first
 * and then asks ColoursOnLine line by line; both go through LineAt and share the colour range 120
 * to 183.
 */
#include "cntcompiler/routine/UserMicroRecord.h"

#include <algorithm>

namespace pellok {

UserMicroRecord UserMicroRecord::Read(QIODevice* file, int number) {
    UserMicroRecord record;
    if (file == nullptr || number < 0) {
        return record;
    }
    // A record is 64 x 112 = 7168 bytes, so record 2 starts at byte 14336.
    const auto at = static_cast<qint64>(number) * static_cast<qint64>(RecordBytes);
    if (file->seek(at)) {
        // A short or failed read keeps the zeros it did not overwrite.
        file->read(reinterpret_cast<char*>(record.m_bytes.data()),
                   static_cast<qint64>(RecordBytes));
    }
    return record;
}

bool UserMicroRecord::IsMicroColour(int colour) {
    return colour >= FirstColour && colour < FirstColour + ColourCount;
}

UserMicroRecord::Line UserMicroRecord::LineAt(std::size_t line) const {
    return Line(m_bytes.data() + std::min(line, LineCount - 1) * LineBytes, LineBytes);
}

UserMicroRecord::SubRows UserMicroRecord::CountSubRows(
    std::span<const std::uint8_t> rowColours) const {
    SubRows subRows;
    for (const std::uint8_t colour : rowColours) {
        if (!IsMicroColour(colour)) {
            continue;
        }
        const auto micro = static_cast<std::size_t>(colour - FirstColour);
        // Searches down from the top and stops at the depth already found, so a shallower micro
        // cannot lower the count.
        for (std::size_t line = LineCount; line > static_cast<std::size_t>(subRows.lines); --line) {
            if (LineAt(line - 1)[micro] != 0) {
                subRows.lines = static_cast<int>(line);
                break;
            }
        }
    }
    if (subRows.lines == 0) {
        return subRows;
    }
    for (std::size_t line = 0; line < LineCount; ++line) {
        if (LineAt(line)[EndMarkAt] != 0) {
            return {static_cast<int>(line) + 1, true};
        }
    }
    return subRows;
}

void UserMicroRecord::ColoursOnLine(std::span<const std::uint8_t> rowColours, std::size_t line,
                                    bool keepOthers, std::span<std::uint8_t> out) const {
    const Line bytes = LineAt(line);
    const std::size_t count = std::min(rowColours.size(), out.size());
    for (std::size_t needle = 0; needle < count; ++needle) {
        const std::uint8_t colour = rowColours[needle];
        if (IsMicroColour(colour)) {
            // Colour 123 takes byte 3 of the line.
            out[needle] = bytes[static_cast<std::size_t>(colour - FirstColour)];
        } else {
            out[needle] = keepOthers ? colour : 0;
        }
    }
}

}  // namespace pellok
