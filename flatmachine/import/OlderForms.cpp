// The older side-file forms, each a fixed row-by-row rewrite.

#include "flatmachine/import/OlderForms.h"

#include "flatmachine/import/FuncRow.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace velmar {
namespace {

// Rewrites function-line rows, colour codes and user-micro rows of older exports into the current
// layout. ConvertOtherOpt checks both bitmaps, then hands each row to the converter for its width;
// the shared rules for yarn modes and rollers sit in small helpers. Apart from width 109, the
// converters edit a row that already holds the older columns, so the order of reads and overwrites
// matters. Colours go through one lookup table, and ConvertUwd506 works on a single row without
// shared state.
constexpr int kYarnModeColumns = 109;

// The knit-with-yarn modes whose carrier value 16, 17 or 30 meant 1.
bool IsYarnKnitMode(std::uint8_t mode) {
    return IsOneOf(mode, {21, 31, 41, 51, 61});
}

void Replace(std::uint8_t& value, std::uint8_t from, std::uint8_t to) {
    if (value == from) {
        value = to;
    }
}

void ConvertRow107(FuncRow f, const std::uint8_t* source) {
    f(funcline::kMainRoller) = source[104];
    f(funcline::kSubRoller) = source[105];
    f(funcline::kBackingMode) = 0;
    f(funcline::kBackingValue) = 0;
}

// Reads the weave mode from the columns already copied into the row, not from `source`.
void ConvertRow111(FuncRow f, const std::uint8_t* source) {
    ConvertRow107(f, source);
    if (IsYarnKnitMode(f(funcline::kWeaveMode))) {
        Replace(f(funcline::kWeaveMode2), 17, 1);
    }
}

void ConvertRow129(FuncRow f, const std::uint8_t* source, bool bottomRow) {
    std::uint8_t& rack = f(funcline::kRackingFraction);
    // One chained choice, so each value moves once: 1 becomes 2, 2 becomes 3 and 3 becomes 1.
    // Successive Replace calls would carry a 1 on through 2 and 3.
    rack = rack == 1 ? 2 : rack == 2 ? 3 : rack == 3 ? 1 : rack;
    Replace(f(funcline::kRackingOffset), 3, 0);
    f(funcline::kKnittingSpeed) = bottomRow ? 1 : 0;
    // The marked page takes the older page group, so this has to run before the next line
    // overwrites that group.
    f(funcline::kMarkedPage) = f(funcline::kPageGroup);
    f(funcline::kPageGroup) = bottomRow ? 1 : 0;
    f(funcline::kMainRoller) = source[107];
}

// The carrier items 5 and 6 of lines 15 to 18 moved into line 17.
void ConvertCarrierSteps(FuncRow f) {
    for (std::uint32_t line = 15; line <= 18; ++line) {
        f(funcline::ItemOf(line, 5)) = 0;
    }
    // These tests run between the two clearing loops: item 5 of the four lines is already 0 here,
    // while item 6 still has its older value and is wiped only afterwards.
    if (f(funcline::kCarrierPosition) != 0) {
        f(funcline::kCarrierMark) = f(funcline::kCarrier);
    }
    if (f(funcline::kCarrierStop3) != 0) {
        f(funcline::kCarrierOut2) = f(funcline::kSplitCarrierA);
    }
    if (f(funcline::kCarrierOut4) != 0) {
        f(funcline::kCarrierOut3) = f(funcline::kTakeOutSide);
    }
    for (std::uint32_t line = 15; line <= 18; ++line) {
        f(funcline::ItemOf(line, 6)) = 0;
    }
}

// The same mode number means different things with and without a .PXP member, so `pxpPresent`
// picks the branch. Modes that name a fixed system move into that item and leave the weave mode at
// 0.
void ConvertRow130(FuncRow f, const std::uint8_t* source, bool pxpPresent) {
    f(funcline::kFixedSystem) = 0;
    std::uint8_t& mode = f(funcline::kWeaveMode);
    if (pxpPresent && (mode == 6 || mode == 7)) {
        // Mode 6 gives system 1 and mode 7 gives system 2; without a .PXP member modes 1 and 2 are
        // the system number itself.
        f(funcline::kFixedSystem) = mode - 5;
        mode = 0;
    } else if (!pxpPresent && (mode == 1 || mode == 2)) {
        f(funcline::kFixedSystem) = mode;
        mode = 0;
    } else if (IsYarnKnitMode(mode)) {
        Replace(f(funcline::kWeaveMode2), pxpPresent ? 17 : 30, 1);
        f(funcline::kWeaveValue) = 0;
    } else if (!pxpPresent && (mode == 81 || mode == 91)) {
        f(funcline::kWeaveMode2) = 1;
        f(funcline::kWeaveValue) = 0;
    }
    // Has to precede the writes to the fourth carrier-out and the take-out side below, because it
    // still reads their older values.
    ConvertCarrierSteps(f);
    if (!pxpPresent) {
        Replace(f(funcline::kSeparateSystems), 2, 0);
    }
    ConvertRow107(f, source);
    // Columns 119, 122 and 125 lie beyond the 106 copied ones, so they can only come from
    // `source`.
    f(funcline::kCarrierOut4) = source[119] == 2 ? 3 : source[119];
    f(funcline::kTakeOutSide) = source[122];
    f(funcline::kExpansion) = source[125];
}

// Pairs (target item, source column) that the 109-column rows copy as they are.
struct Copied {
    funcline::ItemId item;
    int source;
};
constexpr std::array<Copied, 14> kCopied109Plain{{
    {funcline::kNarrowingMark, 10},
    {funcline::kMicroEndRow, 13},
    {funcline::kKnitCode, 16},
    {funcline::kSeparateTransition, 19},
    {funcline::kDensity, 22},
    {funcline::kSecondDensity, 23},
    {funcline::kSystem1Density, 33},
    {funcline::kSystem1SecondDensity, 34},
    {funcline::kSystem2Density, 37},
    {funcline::kSystem2SecondDensity, 38},
    {funcline::kSystem3Density, 41},
    {funcline::kSystem3SecondDensity, 42},
    {funcline::kSystem4Density, 45},
    {funcline::kSystem4SecondDensity, 46},
}};

void ConvertRow109(FuncRow f, const std::uint8_t* s, int systems) {
    f(funcline::kEconomizer1) = s[1];
    f(funcline::kEconomizer2) = s[2];
    f(funcline::kWeaveMode) = s[5];
    f(funcline::kWeaveMode2) = s[6];
    f(funcline::kWeaveMode3) = s[7];
    // Starts from a row of zeros; an item whose condition fails below therefore stays 0.
    f(funcline::kWeaveValue) = 0;
    if (IsYarnKnitMode(f(funcline::kWeaveMode))) {
        Replace(f(funcline::kWeaveMode2), 16, 1);
    }
    Replace(f(funcline::kWeaveMode), 71, 81);
    for (const Copied& copied : kCopied109Plain) {
        f(copied.item) = s[copied.source];
    }
    for (std::uint32_t item = 1; item <= 5; ++item) {
        f(funcline::ItemOf(8, item)) = s[25 + item];
    }
    std::uint8_t& rack = f(funcline::kRackingFraction);
    // Works on the value already in the new row, so it must follow the copying above. The chain
    // maps 2 to 0, 3 to 2 and 4 to 3 in one step.
    rack = rack == 2 ? 0 : rack == 3 ? 2 : rack == 4 ? 3 : rack;
    Replace(f(funcline::kRackingOffset), 3, 0);
    f(funcline::kKnittingSpeed) = s[49];
    f(funcline::kPageGroup) = s[52];
    f(funcline::kCarrier) = s[55];
    f(funcline::kCarrierB) = s[56];
    f(funcline::kCarrierC) = s[57];
    if (s[60] != 0) {
        f(funcline::kCarrierMark) = f(funcline::kCarrier);
    }
    f(funcline::kMarkedPage) = s[77];
    const std::uint8_t carriage = s[80];
    // Also keeps the table index within 0 to 2. Carriage value 1 gives system 2 on a two-system
    // machine but 3 on a larger one; out-of-range values leave the item 0.
    if (carriage >= 1 && carriage <= 3 && systems >= 2 && systems <= 4) {
        constexpr std::array<std::uint8_t, 3> kTwoSystems{2, 1, 2};
        constexpr std::array<std::uint8_t, 3> kMoreSystems{3, 1, 2};
        f(funcline::kFixedSystem) = (systems == 2 ? kTwoSystems : kMoreSystems)[carriage - 1];
    }
    f(funcline::kEndMark) = s[95];
    f(funcline::kSeparateSystems) = s[98];
    if (s[107] != 0) {
        // Groups land on odd numbers: 1 stays 1, 2 becomes 3, 3 becomes 5. Above 128 the result
        // wraps in its byte.
        f(funcline::kUserMicroGroup) = static_cast<std::uint8_t>(2 * s[107] - 1);
    }
}

// Built at compile time, indexed by older code. Codes not named below keep their value, such as
// 110 and 224 to 255. Every entry is set from the older code, so mappings never chain: 111 becomes
// 88 although 88 itself becomes 0.
constexpr std::array<std::uint8_t, 256> kColours506 = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = static_cast<std::uint8_t>(code);
    }
    for (const std::size_t code : {88u, 89u, 98u, 99u, 118u, 119u, 120u, 130u, 140u, 150u}) {
        table[code] = 0;
    }
    for (std::size_t code = 141; code <= 159; ++code) {
        if (code != 150) {
            table[code] = 1;
        }
    }
    // Shifts the block down by 40, so 160 becomes 120 and 223 becomes 183.
    for (std::size_t code = 160; code <= 223; ++code) {
        table[code] = static_cast<std::uint8_t>(code - 40);
    }
    struct Run {
        std::size_t first, last, to;
    };
    for (const Run run :
         {Run{105, 107, 228}, Run{115, 117, 231}, Run{125, 127, 234}, Run{128, 129, 116},
          Run{131, 134, 105}, Run{135, 137, 237}, Run{138, 139, 118}}) {
        for (std::size_t code = run.first; code <= run.last; ++code) {
            // Keeps the offset inside the run: 106 is one past 105 and becomes 229.
            table[code] = static_cast<std::uint8_t>(run.to + code - run.first);
        }
    }
    table[108] = 112;
    table[109] = 111;
    table[111] = 88;
    table[112] = 89;
    table[113] = 98;
    table[114] = 99;
    table[121] = 109;
    table[122] = 113;
    table[123] = 114;
    table[124] = 115;
    return table;
}();

}  // namespace

bool IsOlderOptWidth(int width) {
    return width == 107 || width == kYarnModeColumns || width == 111 || width == 129 ||
           width == 130;
}

bool ConvertOtherOpt(const QImage& older, QImage& converted, const OlderOpt& form) {
    // The width check is what keeps the converters' fixed source columns inside the older row.
    if (older.format() != QImage::Format_Indexed8 ||
        converted.format() != QImage::Format_Indexed8 || older.width() != form.width ||
        !IsOlderOptWidth(form.width) || converted.width() != kOptColumns ||
        converted.height() != older.height()) {
        return false;
    }
    const int bottom = older.height() - 1;
    for (int y = 0; y <= bottom; ++y) {
        const std::uint8_t* source = older.constScanLine(y);
        const FuncRow row(std::span(converted.scanLine(y), static_cast<std::size_t>(kOptColumns)));
        switch (form.width) {
            case 107:
                ConvertRow107(row, source);
                break;
            case kYarnModeColumns:
                std::fill_n(converted.scanLine(y), kOptColumns, std::uint8_t{0});
                ConvertRow109(row, source, form.systems);
                break;
            case 111:
                ConvertRow111(row, source);
                break;
            case 129:
                ConvertRow129(row, source, y == bottom);
                break;
            // Only width 130 arrives here, as IsOlderOptWidth has turned away the rest.
            default:
                ConvertRow130(row, source, form.pxpPresent);
                break;
        }
    }
    return true;
}

// Apply once per bitmap: a second pass would turn an older 111, now 88, into 0.
void ConvertBmp506(std::span<std::uint8_t> codes) {
    for (std::uint8_t& code : codes) {
        code = kColours506[code];
    }
}

bool ConvertBmp506(QImage& bitmap) {
    if (bitmap.format() != QImage::Format_Indexed8) {
        return false;
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        // Spans the width only, leaving the padding bytes at the end of a scan line alone.
        ConvertBmp506(std::span(bitmap.scanLine(y), static_cast<std::size_t>(bitmap.width())));
    }
    return true;
}

// `values` is cleared before `older` is read, so the two must not overlap. Bytes without a
// counterpart stay 0.
void ConvertUwd506(std::span<std::uint8_t, compile::UwdValueBytes> values,
                   std::span<const std::uint8_t, kOlderUwdValueBytes> older) {
    std::fill(values.begin(), values.end(), std::uint8_t{0});
    values[20] = older[0] == 71 ? 81 : older[0];
    values[21] = older[1] == 16 && IsYarnKnitMode(values[20]) ? 1 : older[1];
    std::copy_n(older.begin() + 3, 3, values.begin());
    std::copy_n(older.begin() + 7, 16, values.begin() + 4);
    std::copy_n(older.begin() + 24, 3, values.begin() + 22);
    // Byte 29 is only a flag; the value stored is byte 24, which also goes to position 22.
    if (older[29] != 0) {
        values[36] = older[24];
    }
    values[46] = older[42];
    values[47] = older[43];
}

}  // namespace velmar
