#pragma once

#include "flatmachine/craft/rows/CraftCxRow.h"

#include <cstdint>

namespace velmar {

// A craft row as the imports of other craft programs make it: only these
// fields set, every other one 0.
inline tagCraftCx10DataRow ImportedRow(double revolutions, std::int32_t needle, std::int32_t times,
                                       std::int32_t margin = 0, std::int32_t other = OtherNone) {
    tagCraftCx10DataRow row;
    row.revolutions = revolutions;
    row.Needle = needle;
    row.Times = times;
    row.Margin = margin;
    row.Other = other;
    return row;
}

// The revolutions of `rows` knitting rows.
inline double RevolutionsOf(std::int64_t rows) {
    return static_cast<double>(rows) / 2.0;
}

}  // namespace velmar
