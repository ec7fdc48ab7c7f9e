// The measures of a pattern and the checks that refuse a pattern before its
// first row is compiled, and the two checks of every pass row.

#include "compiler/core/FirstChecks.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/BoneCrossings.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/ConvertingRows.h"
#include "compiler/core/RowBands.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace compile {
namespace {

constexpr std::uint32_t kErrorTriangle = 20;
constexpr std::uint32_t kErrorUwd = 22;
constexpr std::uint32_t kErrorNoEndPoint = 31;
constexpr std::uint32_t kErrorEndPointTooMuch = 35;
constexpr std::uint32_t kErrorItemOption = 48;
constexpr int kLastUwdItem = 63;

// The cam-triangle classes of the colours, one bit each.
enum TriangleClass : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32 };

// Colour 14 counts as both A and B, and colour 13 as both C and D. Colours outside the list have
// no class and so can never cause a clash.
constexpr unsigned TriangleClassesOf(std::uint8_t colour) {
    switch (colour) {
        case 4:
        case 7:
            return A;
        case 5:
        case 6:
            return B;
        case 14:
            return A | B;
        case 11:
            return C;
        case 12:
            return D;
        case 13:
            return C | D;
        case 111:
        case 116:
        case 117:
            return E;
        case 112:
        case 118:
        case 119:
            return F;
        default:
            return 0;
    }
}

// Built at compile time, so a row's classes are found by combining one table entry per cell.
constexpr std::array<std::uint8_t, 256> kTriangleClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (std::size_t colour = 0; colour < classes.size(); ++colour) {
        classes[colour] =
            static_cast<std::uint8_t>(TriangleClassesOf(static_cast<std::uint8_t>(colour)));
    }
    return classes;
}();

// The triangle classes with a bit of their own for the user micro colours,
// so that one walk along a row serves the triangle and the UWD checks.
constexpr std::uint8_t kUserMicroBit = 64;
// The extra bit lies above F (32), so TrianglesClash ignores it and gives the same answer for
// these entries as for the plain ones.
constexpr std::array<std::uint8_t, 256> kRowCheckClasses = [] {
    std::array<std::uint8_t, 256> classes = kTriangleClasses;
    for (std::size_t colour = FirstUserMicroColor; colour <= LastUserMicroColor; ++colour) {
        classes[colour] |= kUserMicroBit;
    }
    return classes;
}();

bool Has(unsigned classes, unsigned wanted) {
    return (classes & wanted) != 0;
}

constexpr std::array<std::uint8_t, 256> kBoneColourBytes = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (std::size_t colour = 0; colour < bytes.size(); ++colour) {
        bytes[colour] = bones::kBoneColours[colour] ? 1 : 0;
    }
    return bytes;
}();

// Colours 4 and 11 give A and C, which clash; 4 and 12 give A and D, which do not. Likewise 111
// (E) clashes with 5 (B) but not with 4 (A). Adding classes can never undo a clash, so testing the
// classes of a whole row finds the same clashes as testing cell by cell.
bool TrianglesClash(unsigned classes) {
    return (Has(classes, A | C) && Has(classes, F)) || (Has(classes, B | D) && Has(classes, E)) ||
           (Has(classes, C) && Has(classes, A)) || (Has(classes, D) && Has(classes, B));
}

// The needle of a row whose triangle classes clash at which they first do;
// past the row for a row whose classes do not.
std::size_t TriangleClashNeedle(std::span<const std::uint8_t> cells) {
    // Classes pile up from the left: cells 4, 0, 11 first clash at index 2, when C joins A. The
    // needle named is thus the one that completes the clash, not the one that began it.
    unsigned classes = 0;
    for (std::size_t needle = 0; needle < cells.size(); ++needle) {
        classes |= kTriangleClasses[cells[needle]];
        if (TrianglesClash(classes)) {
            return needle;
        }
    }
    return cells.size();
}

// Where a band of the first checks met a row that breaks a rule.
struct NeedleAt {
    std::uint32_t row = 0;
    std::size_t needle = 0;
};
// Each member holds the band's first finding of its kind, and stays empty when there is none.
struct BandFindings {
    std::optional<NeedleAt> clash;
    std::optional<NeedleAt> uwdMiss;
};

bool InRange(std::uint8_t value, std::uint8_t first, std::uint8_t last) {
    return value >= first && value <= last;
}

// A second weave mode that a first one of 21 to 71 allows.
bool IsBackingMode(std::uint8_t mode2) {
    return InRange(mode2, 1, 20) || InRange(mode2, 101, 120);
}

// First modes 31 to 71 in the list need a backing mode, so 41 with 0 is refused. Mode 21 needs one
// too, but not 7 or 107.
bool KnitModesAgree(std::uint8_t mode1, std::uint8_t mode2) {
    if (mode1 == 21 && (!IsBackingMode(mode2) || mode2 == 7 || mode2 == 107)) {
        return false;
    }
    if ((mode1 == 31 || mode1 == 41 || mode1 == 51 || mode1 == 61 || mode1 == 71) &&
        !IsBackingMode(mode2)) {
        return false;
    }
    // Second modes 20 and 120 go with first mode 31 only; even a first mode of 0 is refused with
    // them.
    return mode1 == 31 || (mode2 != 20 && mode2 != 120);
}

// The highest value allowed is `last` itself, and orHundred admits 100 besides. For the racking
// needles 16 and 100 pass, while 17 is refused.
struct ItemRange {
    funcline::ItemId item;
    std::uint8_t last;
    bool orHundred;
};
constexpr std::array<ItemRange, 7> kItemRanges{{
    {.item = funcline::kPackageKey, .last = 64, .orHundred = false},
    {.item = funcline::kPackageStep, .last = 19, .orHundred = false},
    {.item = funcline::kPackageShift, .last = 7, .orHundred = false},
    {.item = funcline::kUserMicroGroup, .last = 64, .orHundred = false},
    {.item = funcline::kRackingDirection, .last = 1, .orHundred = false},
    {.item = funcline::kRackingNeedles, .last = 16, .orHundred = true},
    {.item = funcline::kRackingFraction, .last = 3, .orHundred = false},
}};

// The length counts painted cells, not the stretch they cover: from 10 with length 3 and step 2
// colours cells 10, 12 and 14. Nothing is bounds-checked, so the last of them must lie within the
// row.
void Paint(std::span<std::uint8_t> row, std::size_t from, std::size_t length, std::size_t step,
           std::uint8_t colour) {
    for (std::size_t i = 0; i < length; ++i) {
        row[from + i * step] = colour;
    }
}

}  // namespace

// The end mark only bounds the rows measured here; CheckEndPoint finds the
// end row and refuses the marks that do not belong.
std::uint32_t FirstChecks::MeasurePattern() {
    // A nonzero width means the pattern has been measured already. A blank pattern keeps width 0
    // and is walked again on each call.
    if (m_state.m_nWidth != 0) {
        return m_state.m_nWidth;
    }
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    std::uint32_t width = 0;
    for (std::uint32_t row = 0; row < knit.height; ++row) {
        const std::span<const std::uint8_t> cells = knit.GetRowPtr(row);
        const auto last =
            std::find_if(cells.rbegin(), cells.rend(), [](std::uint8_t cell) { return cell != 0; });
        // The distance from the last coloured cell to the reverse end is its index plus one: index
        // 99 gives 100, and a blank row gives 0. The row with the end mark still counts, as the
        // break comes after this.
        width = std::max(width, static_cast<std::uint32_t>(cells.rend() - last));
        if (m_state.GetFuncLineRaw(funcline::kEndMark, row) != 0) {
            break;
        }
    }
    m_gloves.FindGlovesSeparator();
    m_state.m_nWidth = width;
    m_state.m_nWidthCopy = width;
    // Two needles share a byte and the byte count is rounded up to even: 100 needles give 50
    // bytes, while 101 need 51 and get 52.
    m_state.m_nPlanBytes = static_cast<std::uint16_t>(((width + 1) / 2 + 1) / 2 * 2);
    m_state.m_nFuncWidth = m_state.Slot(FuncLineImageSlot).width;
    return m_state.m_nWidth;
}

std::uint32_t FirstChecks::CheckEndPoint() {
    if (m_state.m_nRows != 0) {
        return m_state.m_nRows;
    }
    const tagDataBufferInfo& funcLine = m_state.Slot(FuncLineImageSlot);
    std::uint32_t endRow = 0;
    for (std::uint32_t row = 0; row < funcLine.height; ++row) {
        if (m_state.GetFuncLineRaw(funcline::kEndMark, row) == 0) {
            continue;
        }
        if (endRow == 0) {
            // One past the marked row, so loops below m_nRows still visit that row. It also keeps
            // 0 free to mean that no mark was found, even when the mark is on row 0. Later marks
            // are accepted only on rows with a package definition.
            endRow = row + 1;
        } else if (m_state.GetFuncLineRaw(funcline::kPackageDefinition, row) == 0) {
            throw CCompileException(kErrorEndPointTooMuch);
        }
    }
    if (endRow == 0) {
        throw CCompileException(kErrorNoEndPoint);
    }
    m_state.m_nRows = endRow;
    return m_state.m_nRows;
}

// The combined classes decide whether the row passes; only a clashing row is walked again for its
// needle, which is reported counting from 1.
void FirstChecks::CheckTriangleRow(std::span<const std::uint8_t> cells, int userRow) const {
    if (TrianglesClash(platform::entriesOr(cells, kTriangleClasses))) {
        throw CCompileException(kErrorTriangle,
                                {userRow, static_cast<int>(TriangleClashNeedle(cells) + 1)});
    }
}

// Both m_nRows and m_nWidth bound the walk, so MeasurePattern and CheckEndPoint have to run first.
void FirstChecks::CheckTrianglesAndUwdItems() {
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    const std::span<const std::uint8_t> uwd = m_state.Slot(UwdSlot).bytes();
    // A pattern of millions of cells is walked once for both rules, in bands
    // side by side; a band stops at its first clash.
    const auto walkBand = [&](std::uint32_t from, std::uint32_t to) {
        BandFindings found;
        for (std::uint32_t row = from; row < to; ++row) {
            const std::span<const std::uint8_t> cells = RowCells(knit, row, m_state.m_nWidth);
            const std::uint8_t classes = platform::entriesOr(cells, kRowCheckClasses);
            if (TrianglesClash(classes)) {
                found.clash = {row, TriangleClashNeedle(cells)};
                // Stopping here loses nothing: a clash is reported ahead of any UWD miss, and
                // later clashes in the band would not be reported either.
                break;
            }
            // Once a miss is known, later rows skip the UWD lookup, so the lowest such row of the
            // band is kept.
            if (!found.uwdMiss && (classes & kUserMicroBit) != 0 && !UwdItemHoldsRows(row, uwd)) {
                found.uwdMiss = {row,
                                 static_cast<std::size_t>(
                                     std::ranges::find_if(cells, CCompileAssist::IsUserMicroColor) -
                                     cells.begin())};
            }
        }
        return found;
    };
    const std::vector<BandFindings> bands =
        WalkRowBands(m_state.m_nRows, m_state.m_nWidth, walkBand);
    // A triangle clash on any row is told before a user micro colour without
    // its UWD item, as when each rule walked the pattern on its own.
    for (const auto& [error, finding] : {std::pair{kErrorTriangle, &BandFindings::clash},
                                         std::pair{kErrorUwd, &BandFindings::uwdMiss}}) {
        // The first band with a finding wins, which gives the lowest row when the bands come in
        // row order.
        for (const BandFindings& band : bands) {
            if (const std::optional<NeedleAt>& at = band.*finding) {
                throw CCompileException(
                    error, {m_state.UserRow(at->row), static_cast<int>(at->needle + 1)});
            }
        }
    }
}

void FirstChecks::CheckRowTriangles(std::span<const std::uint8_t> row) {
    // Numbered from the cursor and the running skip count, so both must be up to date for the row
    // passed in.
    CheckTriangleRow(row, static_cast<int>(m_state.m_nRow - m_state.m_nSkippedRows + 1));
}

bool FirstChecks::UwdItemHoldsRows(std::uint32_t row, std::span<const std::uint8_t> uwd) const {
    const int item = m_state.GetFuncLineRaw(funcline::kUserMicroGroup, row);
    // The range test comes first, so GetUwdHeight is asked only about items 1 to 63.
    return item >= 1 && item <= kLastUwdItem && CCompileAssist::GetUwdHeight(item, uwd) >= 1;
}

void FirstChecks::CheckKnitMode2() {
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        if (!KnitModesAgree(m_state.GetFuncLineRaw(funcline::kWeaveMode, row),
                            m_state.GetFuncLineRaw(funcline::kWeaveMode2, row))) {
            throw CCompileException(kErrorKnitMode2, {m_state.UserRow(row)});
        }
    }
}

// Besides checking ranges, this records whether the pattern uses the comb, so it must run before
// MarksWithoutComb is asked. The first offending row is reported and, within a row, the first
// offending item in the order of kItemRanges.
void FirstChecks::CheckItemOptions() {
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        for (const ItemRange& range : kItemRanges) {
            const std::uint8_t value = m_state.GetFuncLineRaw(range.item, row);
            if (value > range.last && !(range.orHundred && value == 100)) {
                throw CCompileException(
                    kErrorItemOption, {m_state.UserRow(row), static_cast<int>(range.item.typeId)});
            }
        }
        // Only the value 1 counts, and one such row is enough: no later row sets the state back.
        if (m_state.GetFuncLineRaw(funcline::kCombAction, row) == 1) {
            m_state.m_nCombState = 1;
        }
    }
}

// Returns 0 when there is nothing to check, otherwise the result of the scan. The special weave
// test reads the current row, so the cursor must stand on the row passed in.
int FirstChecks::FindBoneError(std::span<std::uint8_t> row) {
    // A row without a bone colour has no crossing to check.
    if (m_state.IsSpecialWeaveRow() || platform::entriesOr(row, kBoneColourBytes) == 0) {
        return 0;
    }
    const bool everySecond = (*m_state.m_pParameter)[OptionField19] != 0;
    const std::size_t step = everySecond ? 2 : 1;
    // The scan reports crossings through this callback, which overwrites both sides with their
    // move colours in the caller's row. The painting step matches everySecond, so with that option
    // on, the cells in between keep their colours.
    return bones::ScanBoneCrossings(
        row, everySecond, false, [&](const bones::BoneCrossing& crossing) {
            Paint(row, crossing.left, crossing.leftLength, step, crossing.leftMove);
            Paint(row, crossing.right, crossing.rightLength, step, crossing.rightMove);
        });
}

}  // namespace compile
