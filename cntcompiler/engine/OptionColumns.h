#pragma once

#include <cstdint>

// Columns of the option bitmap that more than one stage reads: one column
// per function-line item, one row per pattern row.
namespace pellok::optioncolumn {

inline constexpr int RowMark = 6;      // rows left out of the checks' row numbers with EXP
inline constexpr int ExpandedRow = 7;  // rows left out of the compile's row numbers with EXP
inline constexpr int UserMicro = 9;    // user-micro number 1..64
inline constexpr int SystemByte = 10;
inline constexpr int RackingDirection = 28;
inline constexpr int RackingNeedles = 29;
inline constexpr int RackingPlus = 30;
inline constexpr int KnitMode = 54;
inline constexpr int SubKind = 55;
inline constexpr int CarrierRecord = 56;  // the carrier record of the row
inline constexpr int Arrangement = 65;    // system arrangement
inline constexpr int EndRow = 95;         // EndRowMark on the last row to compile
inline constexpr int ClashExempt = 98;

// Column 29's value for "no racking".
inline constexpr std::uint8_t RackingNeedlesNone = 100;
// Column 95's value on the last row to compile.
inline constexpr std::uint8_t EndRowMark = 1;

}  // namespace pellok::optioncolumn
