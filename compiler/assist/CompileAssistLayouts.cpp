/*
 * Holds the fixed layouts of the function line and the UWD block, and reads single bytes out of a
 * block. The readers go through one helper that cuts the requested row out of the data, possibly
 * short or empty, and then pick a flag or value byte from it. This keeps the bounds checks in one
 * place and makes a truncated block behave predictably. The order tables and the offset table
 * describe the same value bytes, so a layout change has to touch both.
 */
#include "compiler/assist/CompileAssist.h"

#include <algorithm>
#include <array>
#include <optional>

namespace compile {
namespace {

// The value byte of index 1 of UWD types 1 to 23.
constexpr std::uint32_t NoValues = 255;
// A type's values run up to the base of the next type that has any: type 15 starts at 22 and type
// 16 at 28, which leaves six bytes. NoValues cannot be mistaken for a base because offsets end at
// 47.
constexpr std::array<std::uint32_t, UwdTypes> UwdValueBases{
    NoValues, NoValues, 0,  1,  2,  3,  4,        6,  11, 13,       15,       17,  // types 1 to 12
    19,       20,       22, 28, 34, 40, NoValues, 46, 47, NoValues, NoValues,      // types 13 to 23
};

// The old 119-column function line loses columns 25-29, 54-63 and 118; the
// new columns 49, 50 and 105 are left as they are.
// {source width, target width, source start, source end (exclusive), target start}
constexpr std::array<tagFuncMap, 4> FuncMap{{
    {119, 106, 0, 25, 0},
    {119, 106, 30, 54, 25},
    {119, 106, 64, 118, 51},
    {0, 0, 0, 0, 0},
}};

// Just the terminating record, so a walk over this map stops before converting anything.
constexpr std::array<tagFuncMap, 1> Func16Map{{
    {0, 0, 0, 0, 0},
}};

// (type, index) of the 48 value bytes, one line per type.
constexpr std::array<tagUwdTypeOrder, 49> UwdTypeOrder{{
    {3, 1},                                                //
    {4, 1},                                                //
    {5, 1},                                                //
    {6, 1},                                                //
    {7, 1},  {7, 2},                                       //
    {8, 1},  {8, 2},  {8, 3},  {8, 4},  {8, 5},            //
    {9, 1},  {9, 2},                                       //
    {10, 1}, {10, 2},                                      //
    {11, 1}, {11, 2},                                      //
    {12, 1}, {12, 2},                                      //
    {13, 1},                                               //
    {14, 1}, {14, 2},                                      //
    {15, 1}, {15, 2}, {15, 3}, {15, 4}, {15, 5}, {15, 6},  //
    {16, 1}, {16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6},  //
    {17, 1}, {17, 2}, {17, 3}, {17, 4}, {17, 5}, {17, 6},  //
    {18, 1}, {18, 2}, {18, 3}, {18, 4}, {18, 5}, {18, 6},  //
    {20, 1},                                               //
    {21, 1},                                               //
    {0, 0},
}};

// (function, item) of the 60 package values, one line per function.
constexpr std::array<tagUwdTypeOrder, 61> PackageTypeOrder{{
    {1, 1},  {1, 2},                                                //
    {3, 1},                                                         //
    {4, 1},                                                         //
    {5, 1},                                                         //
    {6, 1},  {6, 2},                                                //
    {7, 1},  {7, 2},  {7, 3},                                       //
    {8, 1},  {8, 2},  {8, 3},  {8, 4},  {8, 5},                     //
    {9, 1},  {9, 2},                                                //
    {10, 1}, {10, 2},                                               //
    {11, 1}, {11, 2},                                               //
    {12, 1}, {12, 2},                                               //
    {13, 1},                                                        //
    {14, 1}, {14, 2}, {14, 3}, {14, 4},                             //
    {15, 1}, {15, 2}, {15, 3}, {15, 4}, {15, 5}, {15, 6}, {15, 7},  //
    {16, 1}, {16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6},           //
    {17, 1}, {17, 2}, {17, 3}, {17, 4}, {17, 5}, {17, 6},           //
    {18, 1}, {18, 2}, {18, 3}, {18, 4}, {18, 5}, {18, 6},           //
    {19, 1}, {19, 2},                                               //
    {21, 1},                                                        //
    {22, 1}, {22, 2},                                               //
    {23, 1}, {23, 2},                                               //
    {0, 0},
}};

constexpr std::uint32_t UwdYarnType = 15;
// Counted from the start of the row, so the 64 flag bytes come first: 64 + 22 = 86. Being derived
// from the base table, it follows any change there.
constexpr std::size_t YarnValueByte = UwdFlagBytes + UwdValueBases[UwdYarnType - 1];

// Flags of a row that knit the colour on both beds, on the front, on the back.
constexpr std::array<std::uint8_t, 2> BothBedFlags{6, 7};
constexpr std::array<std::uint8_t, 3> FrontFlags{1, 8, 4};
constexpr std::array<std::uint8_t, 3> BackFlags{2, 9, 5};

// The bytes of row `row` of item `item` that `data` holds: the whole row, the
// part before the data ends, or none (also for an item or row out of range).
std::span<const std::uint8_t> UwdRowIn(std::span<const std::uint8_t> data, int item, int row) {
    // Items count from 1 but rows from 0.
    if (item < 1 || item > UwdItems || row < 0 || row >= UwdItemRows) {
        return {};
    }
    // An item takes 64 * 112 = 7168 bytes, so row 3 of item 2 starts at 7168 + 336 = 7504.
    const std::size_t start = static_cast<std::size_t>(item - 1) * UwdItemBytes +
                              static_cast<std::size_t>(row) * UwdRowBytes;
    // Has to come before the subtraction below, which would wrap around for a start past the end.
    if (start >= data.size()) {
        return {};
    }
    return data.subspan(start, std::min(UwdRowBytes, data.size() - start));
}

// The empty result separates a byte the data lacks from a stored 0. GetUwdYarnNumber relies on
// that difference; the other readers turn both into 0.
std::optional<std::uint8_t> ByteAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at < bytes.size() ? std::optional<std::uint8_t>(bytes[at]) : std::nullopt;
}

// The colour must be a user micro colour: 120 gives 0 and 183 gives 63. A smaller one would turn a
// negative difference into a huge index, so both callers check first.
std::size_t FlagByte(std::uint8_t microColor) {
    return static_cast<std::size_t>(microColor - FirstUserMicroColor);
}

bool Holds(std::span<const std::uint8_t> flags, std::uint8_t flag) {
    return std::ranges::find(flags, flag) != flags.end();
}

// Flags 6 and 7 match whichever side is asked for, while 0 and flags above 9 match neither.
bool KnitsOnSide(std::uint8_t flag, bool front) {
    return Holds(BothBedFlags, flag) || Holds(front ? FrontFlags : BackFlags, flag);
}

}  // namespace

// A column moves by its distance from the start of its range: old column 30 becomes 25, 53 becomes
// 48 and 117 becomes 51 + 53 = 104.
std::span<const tagFuncMap> CCompileAssist::GetFuncMap() {
    return FuncMap;
}

std::span<const tagFuncMap> CCompileAssist::GetFunc16Map() {
    return Func16Map;
}

std::uint8_t CCompileAssist::GetOptionValue(std::uint32_t /*function*/, std::uint32_t /*item*/,
                                            std::uint32_t /*value*/) {
    return 0;
}

std::uint32_t CCompileAssist::GetUwdOffset(std::uint32_t type, std::uint32_t index) {
    if (type == 0 || type > UwdTypes || index == 0) {
        return 0;
    }
    const std::uint32_t base = UwdValueBases[type - 1];
    // NoValues is tested first, since 48 - 255 would wrap to a huge limit and let the index
    // through. The index is checked against the whole value area, not the type's own count: type 7
    // with index 3 gives 6, the first byte of type 8.
    if (base == NoValues || index > UwdValueBytes - base) {
        return 0;
    }
    // Type 15 with index 3 gives 22 + 3 - 1 = 24. Offset 0 is also a real answer, that of type 3
    // with index 1.
    return base + index - 1;
}

// The position in this table is the value byte itself, so entry 24 is (15, 3), in agreement with
// GetUwdOffset.
std::span<const tagUwdTypeOrder> CCompileAssist::GetUwdTypeOrder() {
    return UwdTypeOrder;
}

std::span<const tagUwdTypeOrder> CCompileAssist::GetPackageTypeOrder() {
    return PackageTypeOrder;
}

std::uint8_t CCompileAssist::GetUwdValue(int item, int valueByte,
                                         std::span<const std::uint8_t> data, int row) {
    // A negative byte must not reach the cast: -1 would wrap around to byte 63 of the row, which
    // is a flag.
    if (valueByte < 0 || static_cast<std::size_t>(valueByte) >= UwdValueBytes) {
        return 0;
    }
    return ByteAt(UwdRowIn(data, item, row), UwdFlagBytes + static_cast<std::size_t>(valueByte))
        .value_or(0);
}

std::uint8_t CCompileAssist::GetUwdColor(int item, std::uint8_t microColor,
                                         std::span<const std::uint8_t> data, int row) {
    // Colours above the range matter too, as 184 would land on byte 64, the first value byte.
    if (!IsUserMicroColor(microColor)) {
        return 0;
    }
    return ByteAt(UwdRowIn(data, item, row), FlagByte(microColor)).value_or(0);
}

int CCompileAssist::GetUwdHeight(int item, std::span<const std::uint8_t> data) {
    // Walking up from the last row makes the first hit the answer. Empty rows below it in number
    // still count: flags in rows 0 and 5 give 6. Rows past the end of the data come back empty and
    // hold no flag.
    for (int row = UwdItemRows - 1; row >= 0; --row) {
        const std::span<const std::uint8_t> bytes = UwdRowIn(data, item, row);
        // Leaves out the value bytes, so a row with values but no flags adds no height. The
        // minimum is needed because a cut row may be shorter than its flags.
        const auto flags = bytes.first(std::min(bytes.size(), UwdFlagBytes));
        if (std::ranges::any_of(flags, [](std::uint8_t flag) { return flag != 0; })) {
            return row + 1;
        }
    }
    return 0;
}

std::uint8_t CCompileAssist::GetUwdYarnNumber(int item, std::uint8_t colour,
                                              std::span<const std::uint8_t> data, bool front) {
    // The item is checked here although UwdRowIn does so too, because an empty row would lead to 0
    // and not to the unchanged colour.
    if (item < 1 || item > UwdItems || !IsUserMicroColor(colour)) {
        return colour;
    }
    for (int row = 0; row < UwdItemRows; ++row) {
        const std::span<const std::uint8_t> bytes = UwdRowIn(data, item, row);
        const std::optional<std::uint8_t> flag = ByteAt(bytes, FlagByte(colour));
        const std::optional<std::uint8_t> yarn = ByteAt(bytes, YarnValueByte);
        // The yarn byte lies behind the flags, so a cut row may hold the flag and lack the yarn.
        // The search then ends with 0 even if the flag knits on this side.
        if (!flag || !yarn) {
            return 0;
        }
        // With front set, a row with flag 2 is passed over and a later row with flag 6 supplies
        // the yarn.
        if (KnitsOnSide(*flag, front)) {
            return *yarn;
        }
    }
    return 0;
}

}  // namespace compile
