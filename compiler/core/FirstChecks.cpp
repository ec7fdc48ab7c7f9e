// The measures of a pattern and the checks that refuse a pattern before its
// first row is compiled, the two checks of every pass row, and the bone
// slots the generators read from a pass row.

#include "compiler/core/FirstChecks.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/ConvertingRows.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>
#include <optional>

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

constexpr std::array<std::uint8_t, 256> kTriangleClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (std::size_t colour = 0; colour < classes.size(); ++colour) {
        classes[colour] =
            static_cast<std::uint8_t>(TriangleClassesOf(static_cast<std::uint8_t>(colour)));
    }
    return classes;
}();

bool Has(unsigned classes, unsigned wanted) {
    return (classes & wanted) != 0;
}

bool TrianglesClash(unsigned classes) {
    return (Has(classes, A | C) && Has(classes, F)) || (Has(classes, B | D) && Has(classes, E)) ||
           (Has(classes, C) && Has(classes, A)) || (Has(classes, D) && Has(classes, B));
}

bool InRange(std::uint8_t value, std::uint8_t first, std::uint8_t last) {
    return value >= first && value <= last;
}

// A second weave mode that a first one of 21 to 71 allows.
bool IsBackingMode(std::uint8_t mode2) {
    return InRange(mode2, 1, 20) || InRange(mode2, 101, 120);
}

bool KnitModesAgree(std::uint8_t mode1, std::uint8_t mode2) {
    if (mode1 == 21 && (!IsBackingMode(mode2) || mode2 == 7 || mode2 == 107)) {
        return false;
    }
    if ((mode1 == 31 || mode1 == 41 || mode1 == 51 || mode1 == 61 || mode1 == 71) &&
        !IsBackingMode(mode2)) {
        return false;
    }
    return mode1 == 31 || (mode2 != 20 && mode2 != 120);
}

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

// A crossing pair: the move colour bases of its left and right runs, and
// the run whose needles form the moving group of the pair.
struct BonePair {
    std::uint8_t left;
    std::uint8_t right;
    std::uint8_t leftBase;
    std::uint8_t rightBase;
    bool leftMoves;
};
constexpr bool LeftRun = true;
constexpr bool RightRun = false;
constexpr std::array<BonePair, 20> kBonePairs{{
    {18, 29, 207, 61, LeftRun},  {19, 49, 207, 61, LeftRun},  {29, 18, 71, 200, RightRun},
    {49, 19, 71, 200, RightRun}, {38, 39, 51, 214, LeftRun},  {58, 59, 51, 214, LeftRun},
    {39, 38, 221, 41, RightRun}, {59, 58, 221, 41, RightRun}, {28, 39, 71, 214, LeftRun},
    {48, 59, 71, 214, LeftRun},  {39, 28, 221, 61, RightRun}, {59, 48, 221, 61, RightRun},
    {28, 29, 71, 61, LeftRun},   {48, 49, 71, 61, LeftRun},   {29, 28, 71, 61, RightRun},
    {49, 48, 71, 61, RightRun},  {29, 38, 71, 41, RightRun},  {49, 58, 71, 41, RightRun},
    {38, 29, 51, 61, LeftRun},   {58, 49, 51, 61, LeftRun},
}};

constexpr std::array<bool, 256> kBoneColours = [] {
    std::array<bool, 256> bone{};
    for (const BonePair& pair : kBonePairs) {
        bone[pair.left] = true;
    }
    return bone;
}();

bool IsBoneColor(std::uint8_t colour) {
    return kBoneColours[colour];
}

const BonePair* FindBonePair(std::uint8_t left, std::uint8_t right) {
    const auto pair = std::find_if(kBonePairs.begin(), kBonePairs.end(), [&](const BonePair& p) {
        return p.left == left && p.right == right;
    });
    return pair == kBonePairs.end() ? nullptr : &*pair;
}

// The first needle from `from` on, stepping by `step`, that holds a bone colour.
std::optional<std::size_t> NextBoneNeedle(std::span<const std::uint8_t> row, std::size_t from,
                                          std::size_t step) {
    for (std::size_t needle = from; needle < row.size(); needle += step) {
        if (IsBoneColor(row[needle])) {
            return needle;
        }
    }
    return std::nullopt;
}

std::size_t RunLength(std::span<const std::uint8_t> row, std::size_t from, std::size_t step) {
    std::size_t length = 0;
    for (std::size_t needle = from; needle < row.size() && row[needle] == row[from];
         needle += step) {
        ++length;
    }
    return length;
}

void Paint(std::span<std::uint8_t> row, std::size_t from, std::size_t length, std::size_t step,
           std::uint8_t colour) {
    for (std::size_t i = 0; i < length; ++i) {
        row[from + i * step] = colour;
    }
}

// Two neighbouring runs of bone colours that cross, and the move colours
// they resolve into.
struct BoneCrossing {
    std::size_t left = 0;
    std::size_t leftLength = 0;
    std::size_t right = 0;
    std::size_t rightLength = 0;
    std::uint8_t leftMove = 0;
    std::uint8_t rightMove = 0;
    bool leftMoves = false;
};

// Walks the crossings of a pass row and hands each to `visit`; 0, or the
// 1-based needle where a run is too long, unpaired or paired with itself.
// A pair of colours that does not cross fails too unless `skipUnlisted`.
// `visit` may repaint the runs it is given.
template <typename Visit>
int ScanBoneCrossings(std::span<const std::uint8_t> row, bool everySecond, bool skipUnlisted,
                      Visit&& visit) {
    const std::size_t step = everySecond ? 2 : 1;
    const std::size_t maxRun = everySecond ? 3 : 7;
    const auto firstStitch =
        std::find_if(row.begin(), row.end(), [](std::uint8_t cell) { return cell != 0; });
    std::size_t from = static_cast<std::size_t>(firstStitch - row.begin());
    while (const std::optional<std::size_t> left = NextBoneNeedle(row, from, step)) {
        const std::size_t a = *left;
        const int leftError = static_cast<int>(a + 1);
        const std::size_t p = RunLength(row, a, step);
        const std::size_t e = a + p * step;
        if (p > maxRun || e >= row.size()) {
            return leftError;
        }
        const std::optional<std::size_t> right = NextBoneNeedle(row, e, step);
        if (!right) {
            return leftError;
        }
        const std::size_t b = *right;
        if (row[b] == row[a]) {
            return static_cast<int>(b + 1);
        }
        const std::size_t q = RunLength(row, b, step);
        const auto span = static_cast<std::int64_t>(b - a);
        const auto runDifference =
            (static_cast<std::int64_t>(q) - static_cast<std::int64_t>(p)) * std::int64_t(step);
        const auto limit = static_cast<std::int64_t>(maxRun * step);
        if (q > maxRun || span > limit || runDifference + span > limit) {
            return leftError;
        }
        from = b + q * step;
        const BonePair* pair = FindBonePair(row[a], row[b]);
        if (pair == nullptr) {
            if (skipUnlisted) {
                continue;
            }
            return leftError;
        }
        visit(BoneCrossing{
            .left = a,
            .leftLength = p,
            .right = b,
            .rightLength = q,
            .leftMove = static_cast<std::uint8_t>(pair->leftBase + span + runDifference - 1),
            .rightMove = static_cast<std::uint8_t>(pair->rightBase + span - 1),
            .leftMoves = pair->leftMoves,
        });
    }
    return 0;
}

}  // namespace

// The end mark only bounds the rows measured here; CheckEndPoint finds the
// end row and refuses the marks that do not belong.
std::uint32_t FirstChecks::MeasurePattern() {
    if (m_state.m_nWidth != 0) {
        return m_state.m_nWidth;
    }
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    std::uint32_t width = 0;
    for (std::uint32_t row = 0; row < knit.height; ++row) {
        const std::span<const std::uint8_t> cells = knit.GetRowPtr(row);
        const auto last =
            std::find_if(cells.rbegin(), cells.rend(), [](std::uint8_t cell) { return cell != 0; });
        width = std::max(width, static_cast<std::uint32_t>(cells.rend() - last));
        if (m_state.GetFuncLineRaw(funcline::kEndMark, row) != 0) {
            break;
        }
    }
    m_core.m_gloves.FindGlovesSeparator();
    m_state.m_nWidth = width;
    m_state.m_nWidthCopy = width;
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

void FirstChecks::CheckTriangleRow(std::span<const std::uint8_t> cells, int userRow) const {
    unsigned classes = 0;
    for (std::size_t needle = 0; needle < cells.size(); ++needle) {
        // Only a class not met before can make the row clash.
        const unsigned met = classes | kTriangleClasses[cells[needle]];
        if (met == classes) {
            continue;
        }
        classes = met;
        if (TrianglesClash(classes)) {
            throw CCompileException(kErrorTriangle, {userRow, static_cast<int>(needle + 1)});
        }
    }
}

void FirstChecks::CheckTriangles() {
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        CheckTriangleRow(RowCells(knit, row, m_state.m_nWidth), m_state.UserRow(row));
    }
}

void FirstChecks::CheckRowTriangles(std::span<const std::uint8_t> row) {
    CheckTriangleRow(row, static_cast<int>(m_state.m_nRow - m_state.m_nSkippedRows + 1));
}

void FirstChecks::CheckUwdItems() {
    const tagDataBufferInfo& knit = m_state.Slot(KnitImageSlot);
    const std::span<const std::uint8_t> uwd = m_state.Slot(UwdSlot).bytes();
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        const std::span<const std::uint8_t> cells = RowCells(knit, row, m_state.m_nWidth);
        if (!MacroColours(cells).userMicro) {
            continue;
        }
        const int item = m_state.GetFuncLineRaw(funcline::kUserMicroGroup, row);
        for (std::size_t needle = 0; needle < cells.size(); ++needle) {
            if (!CCompileAssist::IsUserMicroColor(cells[needle])) {
                continue;
            }
            if (item < 1 || item > kLastUwdItem || CCompileAssist::GetUwdHeight(item, uwd) < 1) {
                throw CCompileException(kErrorUwd,
                                        {m_state.UserRow(row), static_cast<int>(needle + 1)});
            }
        }
    }
}

void FirstChecks::CheckKnitMode2() {
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        if (!KnitModesAgree(m_state.GetFuncLineRaw(funcline::kWeaveMode, row),
                            m_state.GetFuncLineRaw(funcline::kWeaveMode2, row))) {
            throw CCompileException(kErrorKnitMode2, {m_state.UserRow(row)});
        }
    }
}

void FirstChecks::CheckItemOptions() {
    for (std::uint32_t row = 0; row < m_state.m_nRows; ++row) {
        for (const ItemRange& range : kItemRanges) {
            const std::uint8_t value = m_state.GetFuncLineRaw(range.item, row);
            if (value > range.last && !(range.orHundred && value == 100)) {
                throw CCompileException(
                    kErrorItemOption, {m_state.UserRow(row), static_cast<int>(range.item.typeId)});
            }
        }
        if (m_state.GetFuncLineRaw(funcline::kCombAction, row) == 1) {
            m_state.m_nCombState = 1;
        }
    }
}

bool CCompileCore::IsSpecialWeaveRow() const {
    const std::uint8_t mode2 = m_state.GetFuncLine(funcline::kWeaveMode2);
    return m_state.GetFuncLine(funcline::kWeaveMode) == 101 && (mode2 == 111 || mode2 == 113);
}

int FirstChecks::FindBoneError(std::span<std::uint8_t> row) {
    if (m_core.IsSpecialWeaveRow()) {
        return 0;
    }
    const bool everySecond = (*m_state.m_pParameter)[OptionField19] != 0;
    const std::size_t step = everySecond ? 2 : 1;
    return ScanBoneCrossings(row, everySecond, false, [&](const BoneCrossing& crossing) {
        Paint(row, crossing.left, crossing.leftLength, step, crossing.leftMove);
        Paint(row, crossing.right, crossing.rightLength, step, crossing.rightMove);
    });
}

int CCompileCore::BuildBoneSlots(std::span<const std::uint8_t> colours) {
    const std::span<const std::uint8_t> row =
        colours.first(std::min<std::size_t>(colours.size(), m_state.m_nWidth));
    const bool everySecond = (*m_state.m_pParameter)[OptionField19] != 0;
    const bool specialWeave = IsSpecialWeaveRow();
    // The passes of a row ask again for the colours they started from.
    StitchPasses::BoneSlotsSource& source = m_stitches.m_boneSlotsSource;
    if (source.built && source.everySecond == everySecond && source.specialWeave == specialWeave &&
        m_stitches.m_needleAmounts.size() == m_state.m_nWidth &&
        std::ranges::equal(source.colours, row)) {
        return source.result;
    }
    source.built = false;
    source.colours.assign(row.begin(), row.end());
    source.everySecond = everySecond;
    source.specialWeave = specialWeave;
    source.result = FillBoneSlots(row, everySecond, specialWeave);
    source.built = true;
    return source.result;
}

int CCompileCore::FillBoneSlots(std::span<const std::uint8_t> row, bool everySecond,
                                bool specialWeave) {
    m_stitches.m_needleAmounts.assign(m_state.m_nWidth, 0);
    m_stitches.m_needleGroups.assign(m_state.m_nWidth, 0);
    std::array<std::uint8_t, 256> amountOfColour{};
    for (std::size_t colour = 0; colour < amountOfColour.size(); ++colour) {
        amountOfColour[colour] =
            static_cast<std::uint8_t>(m_state.m_ColorActions[colour].moveAmount & 0xFF);
    }
    const auto amountOf = [&](std::uint8_t colour) { return amountOfColour[colour]; };
    // Rows are long runs of one colour: each run takes its amount at once.
    for (auto run = row.begin(); run != row.end();) {
        const std::uint8_t colour = *run;
        const auto end =
            std::find_if(run, row.end(), [colour](std::uint8_t cell) { return cell != colour; });
        if (const std::uint8_t amount = amountOf(colour); amount != 0) {
            std::fill_n(m_stitches.m_needleAmounts.begin() + (run - row.begin()), end - run,
                        amount);
        }
        run = end;
    }
    if (specialWeave) {
        return 0;
    }
    const std::size_t step = everySecond ? 2 : 1;
    const auto mark = [&](std::size_t from, std::size_t length, std::uint8_t amount,
                          std::uint8_t group) {
        for (std::size_t i = 0; i < length; ++i) {
            m_stitches.m_needleAmounts[from + i * step] = amount;
            m_stitches.m_needleGroups[from + i * step] = group;
        }
    };
    return ScanBoneCrossings(row, everySecond, true, [&](const BoneCrossing& crossing) {
        const std::uint8_t leftAmount = amountOf(crossing.leftMove);
        const std::uint8_t rightAmount = amountOf(crossing.rightMove);
        const bool leftMoves = crossing.leftMoves && rightAmount <= leftAmount;
        const bool rightMoves = !crossing.leftMoves && leftAmount <= rightAmount;
        mark(crossing.left, crossing.leftLength, leftAmount, leftMoves ? 1 : 0);
        mark(crossing.right, crossing.rightLength, rightAmount, rightMoves ? 1 : 0);
    });
}

void CCompileCore::SelectPlanColors(std::span<const std::uint8_t> colours,
                                    std::span<std::uint8_t> out, std::uint8_t group) const {
    for (std::size_t needle = 0; needle < out.size(); ++needle) {
        const bool inGroup = needle < m_stitches.m_needleGroups.size()
                                 ? m_stitches.m_needleGroups[needle] == group
                                 : group == 0;
        out[needle] = inGroup && needle < colours.size() ? colours[needle] : 0;
    }
}

void CCompileCore::RefreshBoneSlots(std::span<const std::uint8_t> colours) {
    if (const int needle = BuildBoneSlots(colours); needle > 0) {
        throw CCompileException(kErrorBone, {m_state.CurrentUserRow(), needle});
    }
}

}  // namespace compile
