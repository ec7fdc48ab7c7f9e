#pragma once

#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"

#include <QByteArrayView>

#include <array>
#include <vector>

namespace velmar {

struct tagCraftCxFields;

// A ".B2H" craft file is read whole; larger ones are refused.
inline constexpr qint64 kB2hFileMostBytes = 1024 * 1024;

// A ".B2H" craft file: a text in the suite's code page, one value a line.
// Twelve header lines, then sections of rows, each opened by the line naming
// its part; "END", an empty line or the end of the text ends them.
struct B2hCraft {
    static constexpr int kHeaderLines = 12;

    // "Start Needles", "Needles Offset", "Middle Needles", "Left Needles",
    // "Right Needles", "Neck Offset", ribbing kind, ribbing side,
    // "Ribbings", "Neck", "Symmetry Body", "Symmetry Neck".
    std::array<int, kHeaderLines> header{};
    // The rows of each part's last section with rows; an empty one leaves
    // its grid as it is.
    std::array<std::vector<tagCraftCx10DataRow>, PartCount> parts;

    void ApplyTo(tagCraftCxFields& fields) const;
};

// Reads `file`; body rows take `knitMode` as their Knit. A row cut off by the
// end of the text, or one no canvas could knit, is left out.
B2hCraft ReadB2hCraft(QByteArrayView file, int knitMode);

}  // namespace velmar
