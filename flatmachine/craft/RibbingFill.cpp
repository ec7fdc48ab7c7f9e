/*
 * Draws the lower part of a knitting pattern, from the start rows through the ribbing to the first
 * body rows, into a stitch canvas and its function line. Fill and FillStart run a table of step
 * methods. A step asks Take for rows, paints their stitches in a rectangle from Needles and
 * records their settings with Sections and Value. The steps share m_rows, the next free row
 * counted up from the bottom, so their order is the order of the rows in the pattern. A step that
 * finds no room returns false and ends the run, leaving the rows below it drawn.
 */
#include "flatmachine/craft/RibbingFill.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/RibbingRows.h"
#include "flatmachine/craft/draw/RibbingTable.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <span>
#include <string_view>
#include <utility>

namespace velmar {
namespace {

using platform::Rect;

constexpr std::uint8_t kKnitBack = 2;
constexpr std::uint8_t kRibbingFront = 8;
constexpr std::uint8_t kRibbingBack = 9;
// These kinds get branches of their own in the steps below. Kinds 2 to 5 have no names here and
// differ by their racking marks, in kRackingMarks and FirstRowTurn.
constexpr int kKindCycle = 0;
constexpr int kKindOneByOne = 1;
constexpr int kKindOneByOneVert = 6;
constexpr int kKindAll = kRibbingKindAll;
constexpr int kKindSingle = 8;
constexpr int kKindForeground = 9;

// The left edge, the cycle and the right edge of a ribbing, each of its own
// length.
struct CodeRows {
    RibbingCodes left{};
    RibbingCodes cycle{};
    RibbingCodes right{};
    int leftLength = 0;
    int cycleLength = 1;
    int rightLength = 0;

    // Lengths and codes come from two lookups, which must be given the same kind and variant to
    // belong together.
    static CodeRows Of(int kind, int variant) {
        CodeRows rows;
        GetRibbingCycle(kind, variant, rows.leftLength, rows.cycleLength, rows.rightLength);
        GetRibbingPattern(kind, variant, rows.left, rows.cycle, rows.right);
        return rows;
    }

    std::span<std::uint8_t> Left() { return std::span(left).first(Length(leftLength)); }
    std::span<std::uint8_t> Cycle() { return std::span(cycle).first(Length(cycleLength)); }
    std::span<std::uint8_t> Right() { return std::span(right).first(Length(rightLength)); }

    // The pattern is made from spans over this object's arrays, so keep the CodeRows alive and
    // unchanged while the result is in use. `withRight` is passed the edge flag by the steps.
    EdgePattern Edge(bool withRight) const {
        return {std::span(left).first(Length(leftLength)),
                std::span(cycle).first(Length(cycleLength)),
                std::span(right).first(Length(rightLength)), withRight};
    }

    // Calls change(codes) for each of the three rows.
    template <typename Change>
    void ForEach(Change change) {
        change(Left());
        change(Cycle());
        change(Right());
    }

private:
    static std::size_t Length(int length) {
        // The clamp keeps a span inside its array whatever length the lookup returned; a negative
        // length gives an empty span.
        return static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kRibbingCodes)));
    }
};

// The transfer of the needles of one bed: 100 where the ribbing has 9, or
// with `front` 110 where it has 8.
CodeRows TransferMask(const CodeRows& pattern, bool front) {
    CodeRows mask = pattern;
    // Both copies are needed: the mask takes over the three lengths, and the span accessors are
    // non-const and cannot be called on `pattern`.
    CodeRows source = pattern;
    RibbingRowToCode100(source.Left(), mask.Left(), front);
    RibbingRowToCode100(source.Cycle(), mask.Cycle(), front);
    RibbingRowToCode100(source.Right(), mask.Right(), front);
    return mask;
}

bool HasTransferRow(int kind, int variant) {
    if (kind == kKindCycle || kind == kKindSingle) {
        return false;
    }
    // kKindAll depends on its variant; the kinds that reach this line and are not kKindAll have
    // the row.
    return kind != kKindAll || !IsOutsideRange3To5(variant);
}

// The racking rows that `RaceHeight` gives a kind.
int RackingRowCount(int kind, int raceHeight) {
    switch (raceHeight) {
        case 0:
            return 3;
        case 1:
            return 2;
        case 3:
            return 1;
        case 4:
            return 5;
        default:
            // Just the default case looks at the kind, so kinds 0 and 8 do get racking rows when
            // the race height is 0, 1, 3 or 4.
            return kind == kKindCycle || kind == kKindSingle ? 0 : 2;
    }
}

// The racking marks of kinds 2 to 5, one character a row from the bottom: a
// digit goes into (8, 2), 'o' puts 1 into (8, 3), '.' marks nothing.
struct RackingMarkRows {
    std::string_view one;
    std::string_view two;
    std::string_view three;
    std::string_view five;
};
// Indexed by kind - 2. The last entry is kind 5: with five rows, "321oo" puts 3, 2 and 1 into the
// racking needles of the lowest three rows and sets the racking fraction on the two above.
constexpr std::array<RackingMarkRows, 4> kRackingMarks{{
    {.one = ".", .two = "1.", .three = "1..", .five = "1...."},
    {.one = "o", .two = "21", .three = "21o", .five = "21ooo"},
    {.one = ".", .two = "21", .three = "21.", .five = "21..."},
    {.one = "o", .two = "21", .three = "321", .five = "321oo"},
}};

std::string_view RackingMarksOf(int kind, int rows) {
    constexpr int kFirstKind = 2;
    // A kind below 2 wraps to a huge unsigned index, so the single comparison refuses kinds on
    // both sides of the table: kind 1 gives the largest unsigned value.
    const auto index = static_cast<unsigned>(kind - kFirstKind);
    if (index >= kRackingMarks.size()) {
        return {};
    }
    const RackingMarkRows& marks = kRackingMarks[index];
    // The cases match the non-zero counts RackingRowCount can return: 1, 2, 3 and 5.
    switch (rows) {
        case 1:
            return marks.one;
        case 2:
            return marks.two;
        case 3:
            return marks.three;
        case 5:
            return marks.five;
        default:
            return {};
    }
}

// The racking mark (8, 2) of the first ribbing row.
int FirstRowTurn(int kind) {
    // The 0 for other kinds means no mark, since Value writes nothing for it.
    switch (kind) {
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 5:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

RibbingChoice RibbingChoiceOfSettings() {
    // Members not named here, such as the first column, the fall side and the number of board
    // yarns, keep the defaults of RibbingChoice; a caller sets them afterwards if it needs others.
    return {.kind = GetVelmarParameters(VelmarRibbing),
            .variant = GetVelmarParameters(VelmarPackage),
            .needles = GetVelmarParameters(VelmarNeedles),
            .revolutions = GetVelmarParameters(VelmarRevolutions),
            .bodyRevolutions = GetVelmarParameters(VelmarBodyRevolutions),
            .bodyType = GetVelmarParameters(VelmarBodyType),
            .system = GetVelmarParameters(VelmarSystem),
            .pullBoard = GetVelmarParameters(VelmarPullBoard) != 0,
            .brandMode = GetVelmarParameters(VelmarBrevane) != 0};
}

int PullBoardWidth(int needles) {
    constexpr int kWidest = 22;
    constexpr int kWidestStep = 8;
    // The width is one more than a multiple of 3 and stops growing at 22. With 20 needles the step
    // is 17 / 3 = 5 and the width 16; with 24 it is 7 and the width already 22.
    const int step = (needles - 3) / 3;
    return step >= kWidestStep ? kWidest : 3 * step + 1;
}

// `fits` must hold a callable, since Take calls it without a test and an empty std::function
// throws. It receives the total height the pattern would reach, not the number of rows being
// added.
RibbingFill::RibbingFill(const RibbingChoice& choice, const tagCraftCxSettings& craft,
                         const LockedCanvas& knit, const stitchbed::CanvasInfoTag& funcRecord,
                         const LockedCanvas& funcLine, std::function<bool(int rows)> fits)
    : m_choice(choice),
      m_craft(craft),
      m_knit(knit),
      m_funcHeight(funcLine.height),
      m_funcLine(funcRecord, funcLine, craft[CraftCxSectionBuildFuncLine] != 0),
      m_fits(std::move(fits)),
      m_edgeFlag(GetRibbingMode(choice.kind, craft[CraftCxRibbingMode]) != 0) {}

void RibbingFill::Fill() {
    // Each step stacks its rows on those of the step before, so moving an entry moves its rows in
    // the pattern. BodyStart comes last because it repaints the top ribbing row and marks the end.
    constexpr std::array<bool (RibbingFill::*)(), 9> kSteps{
        &RibbingFill::StartRows,    &RibbingFill::PullBoardRows, &RibbingFill::CastOnRows,
        &RibbingFill::TransferRows, &RibbingFill::FallRows,      &RibbingFill::FirstRibbingRow,
        &RibbingFill::RackingRows,  &RibbingFill::RibbingBody,   &RibbingFill::BodyStart};
    for (const auto step : kSteps) {
        if (!(this->*step)()) {
            return;
        }
    }
}

bool RibbingFill::FillStart() {
    constexpr std::array<bool (RibbingFill::*)(), 8> kSteps{
        &RibbingFill::StartRows,    &RibbingFill::PullBoardRows, &RibbingFill::CastOnRows,
        &RibbingFill::TransferRows, &RibbingFill::FallRows,      &RibbingFill::FirstRibbingRow,
        &RibbingFill::RackingRows,  &RibbingFill::RibbingBody};
    for (const auto step : kSteps) {
        if (!(this->*step)()) {
            return false;
        }
    }
    // With no body step to do it, the top ribbing row is turned into the transition here. m_rows -
    // 1 is that row, as m_rows already points past it.
    Transition(m_rows - 1);
    return true;
}

bool RibbingFill::StartRows() {
    Rows rows{};
    if (!Take(2, rows)) {
        return false;
    }
    // Both rows share one stitch fill; they are split below because their yarns can differ.
    Alternate(rows, true, m_choice.needles);
    const Rows first{rows.first, 1};
    Sections(first, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn1));
    Value(first, funcline::kKnittingSpeed, 1);
    Value(first, funcline::kPageGroup, 1);
    Sections({rows.first + 1, 1}, Craft(CraftCxSectionBirdEyes), SecondStartYarn());
    // With the second cast-on the four rows take yarns 1, 8, 8 and 1 from the bottom up; without
    // it the two rows both take yarn 1.
    if (!WithSecondCastOn()) {
        return true;
    }
    if (!Take(2, rows)) {
        return false;
    }
    Alternate(rows, true, m_choice.needles);
    Sections({rows.first, 1}, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn8));
    Sections({rows.first + 1, 1}, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn1));
    return true;
}

bool RibbingFill::PullBoardRows() {
    Rows rows{};
    if (!m_choice.pullBoard) {
        // System 1 has no rows here without a pull board, which is a success and not a lack of
        // room, so the next step still runs.
        if (m_choice.system == 1) {
            return true;
        }
        if (!Take(2, rows)) {
            return false;
        }
        Alternate(rows, true, m_choice.needles);
        Sections(rows, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn8));
        SetRowPixels(m_knit, m_knit.LineOfRow(rows.first + 1), 0, kOutsideCode,
                     m_choice.firstColumn, false);
        return true;
    }
    enum class Board { Outside, Alternate, AlternateOther, BackFirst, FrontFirst };
    struct BoardRow {
        Board fill;
        int yarnKey;
    };
    constexpr std::array<BoardRow, 6> kTwoYarns{{{Board::Outside, CraftCxYarn5},
                                                 {Board::Outside, CraftCxYarn3},
                                                 {Board::Alternate, CraftCxYarn1},
                                                 {Board::BackFirst, CraftCxYarn5},
                                                 {Board::FrontFirst, CraftCxYarn3},
                                                 {Board::AlternateOther, CraftCxYarn1}}};
    constexpr std::array<BoardRow, 4> kOneYarn{{{Board::Outside, CraftCxYarn5},
                                                {Board::AlternateOther, CraftCxYarn1},
                                                {Board::FrontFirst, CraftCxYarn5},
                                                {Board::AlternateOther, CraftCxYarn1}}};
    // The two codes lie three needles apart in a period of six. That suits a width of the form 3n
    // + 1: a pattern that begins on a coded needle also ends on one, as with needles 0, 3 and on
    // to 15 in a width of 16.
    constexpr std::array<std::uint8_t, 6> kBackFirst{9, 0, 0, 8, 0, 0};
    constexpr std::array<std::uint8_t, 6> kFrontFirst{8, 0, 0, 9, 0, 0};
    const int width = PullBoardWidth(m_choice.needles);
    // The board has six rows with two yarns and four with one; the two full-width rows after the
    // loop bring the step to eight or six.
    const std::span<const BoardRow> board =
        m_choice.twoBoardYarns ? std::span<const BoardRow>(kTwoYarns) : kOneYarn;
    for (const BoardRow& row : board) {
        // Rows are taken one at a time, so a board that does not fit as a whole is still drawn as
        // far as there is room.
        if (!Take(1, rows)) {
            return false;
        }
        // Board rows use the narrower board width, not the needles of the ribbing.
        const Rect rect = Needles(rows, width);
        switch (row.fill) {
            case Board::Outside:
                FillRectColor(m_knit, rect, kOutsideCode);
                break;
            case Board::Alternate:
            case Board::AlternateOther:
                Alternate(rows, row.fill == Board::Alternate, width);
                break;
            case Board::BackFirst:
                FillRectPatternPhase(m_knit, rect, kBackFirst, false);
                break;
            case Board::FrontFirst:
                FillRectPatternPhase(m_knit, rect, kFrontFirst, false);
                break;
        }
        Sections(rows, Craft(CraftCxSectionBirdEyes), Craft(row.yarnKey));
    }
    if (!Take(2, rows)) {
        return false;
    }
    Alternate(rows, true, m_choice.needles);
    Sections(rows, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn1));
    return true;
}

bool RibbingFill::CastOnRows() {
    Rows rows{};
    const int raceHeight = Craft(CraftCxRaceHeight);
    // Race heights 0, 3 and 4 leave out this extra row with yarn 5, so the step takes three rows
    // for them and four for others.
    if (raceHeight != 0 && raceHeight != 3 && raceHeight != 4) {
        if (!Take(1, rows)) {
            return false;
        }
        Alternate(rows, true, m_choice.needles);
        Sections(rows, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn5));
    }
    if (!Take(2, rows)) {
        return false;
    }
    Alternate(rows, true, m_choice.needles);
    Sections(rows, Craft(CraftCxSectionBirdEyes), Craft(CraftCxYarn1));
    if (!Take(1, rows)) {
        return false;
    }
    FillRectFullNeedle(m_knit, Needles(rows));
    Sections(rows, Craft(CraftCxSectionFullNeedle), Craft(CraftCxYarn1));
    return true;
}

bool RibbingFill::TransferRows() {
    // The mask serves twice: as the transfer row itself and, further down, to choose the needles
    // of the last row. Its bed follows frontFall, and so must the two bed codes below.
    const CodeRows mask =
        TransferMask(CodeRows::Of(m_choice.kind, m_choice.variant), m_choice.frontFall);
    const std::uint8_t fallBed = m_choice.frontFall ? kRibbingFront : kRibbingBack;
    const std::uint8_t otherBed = m_choice.frontFall ? kRibbingBack : kRibbingFront;
    Rows rows{};
    if (HasTransferRow(m_choice.kind, m_choice.variant)) {
        if (!Take(1, rows)) {
            return false;
        }
        FillRectEdgePattern(m_knit, Needles(rows), mask.Edge(m_edgeFlag));
        // Yarn 0 is written for the transfer row, whereas the knitted rows after it name yarn 1.
        Sections(rows, Craft(CraftCxSectionFullNeedle), 0);
    }
    if (!Take(2, rows)) {
        return false;
    }
    FillRectColor(m_knit, Needles(rows), fallBed);
    Sections(rows, Craft(CraftCxSectionSplitYarn), Craft(CraftCxYarn1));
    if (!Take(1, rows)) {
        return false;
    }
    // These two kinds have no transfer row either, so their last row covers the whole width
    // instead of going through the mask.
    if (m_choice.kind == kKindCycle || m_choice.kind == kKindSingle) {
        FillRectColor(m_knit, Needles(rows), otherBed);
    } else {
        FillRectColorByCodes(m_knit, Needles(rows), otherBed, mask.Edge(m_edgeFlag));
    }
    Sections(rows, Craft(CraftCxSectionSplitYarn), Craft(CraftCxYarn1));
    return true;
}

bool RibbingFill::FallRows() {
    Rows rows{};
    if (!Take(1, rows)) {
        return false;
    }
    const std::uint8_t fall = GetFallColor(m_choice.frontFall);
    FillRectColor(m_knit, Needles(rows), fall);
    Sections(rows, Craft(CraftCxSectionSplitYarn), 0);
    constexpr int kRubbishStartTwice = 2;
    // System 1 ends with a single fall row unless the rubbish start setting is 2; other systems
    // take the second one in every case.
    if (m_choice.system == 1 && Craft(CraftCxRubbishStart) != kRubbishStartTwice) {
        return true;
    }
    if (!Take(1, rows)) {
        return false;
    }
    FillRectColor(m_knit, Needles(rows), fall);
    // kKindSingle uses the split yarn section even when the setting is off, in line with its other
    // ribbing rows.
    const bool split = Craft(CraftCxSplitYarn) != 0 || m_choice.kind == kKindSingle;
    Sections(rows, Craft(split ? CraftCxSectionSplitYarn : CraftCxSectionMainYarn), 0);
    return true;
}

bool RibbingFill::FirstRibbingRow() {
    Rows rows{};
    if (!Take(1, rows)) {
        return false;
    }
    CodeRows pattern = CodeRows::Of(m_choice.kind, m_choice.variant);
    // The change is made to a local copy of the codes, so it affects this one row; the racking
    // rows and the ribbing body fetch the pattern afresh.
    if (m_choice.kind == kKindForeground && !m_choice.plainFirstRibbingRow) {
        pattern.ForEach([](std::span<std::uint8_t> codes) {
            RibbingRowToBack(codes, RibbingBedMode::BothToOtherBed);
        });
    }
    FillRectEdgePattern(m_knit, Needles(rows), pattern.Edge(m_edgeFlag));
    if (m_choice.kind == kKindSingle) {
        Sections(rows, Craft(CraftCxSectionSplitYarn), Craft(CraftCxYarn1));
    } else {
        Sections(rows, Craft(CraftCxSectionMainYarn), Craft(CraftCxYarn5));
    }
    // Kinds 2 to 5 get 1, 2, 2 and 3 here. For the others the value is 0 and the cell is left as
    // it is.
    Value(rows, funcline::kRackingNeedles, FirstRowTurn(m_choice.kind));
    if (m_choice.kind == kKindOneByOne || m_choice.kind == kKindOneByOneVert) {
        OddMark(rows);
    }
    return true;
}

bool RibbingFill::RackingRows() {
    const int count = RackingRowCount(m_choice.kind, Craft(CraftCxRaceHeight));
    Rows rows{};
    if (count == 0 || !Take(count, rows)) {
        // Two cases meet here: a count of 0 is a step with nothing to do and returns true, while
        // rows that did not fit return false.
        return count == 0;
    }
    const CodeRows pattern = CodeRows::Of(m_choice.kind, m_choice.variant);
    for (int k = 0; k < count; ++k) {
        const Rect row = Needles({rows.first + k, 1});
        if (m_choice.kind == kKindCycle) {
            // The beds are counted from the top, so the highest racking row is front whatever the
            // count: two rows run back, front and three run front, back, front. RibbingBody starts
            // with back and thus carries on the alternation.
            const bool front = (count - 1 - k) % 2 == 0;
            FillRectColor(m_knit, row, front ? kRibbingFront : kRibbingBack);
        } else if (m_choice.kind == kKindSingle) {
            FillRectColor(m_knit, row, kRibbingFront);
        } else if (k % 2 == 0) {
            FillRectColorExcept(m_knit, row, kRibbingFront, pattern.Edge(m_edgeFlag), kRibbingBack);
        } else {
            FillRectColorExcept(m_knit, row, kRibbingBack, pattern.Edge(m_edgeFlag), kRibbingFront);
        }
    }
    if (m_choice.kind == kKindCycle) {
        Sections(rows, Craft(CraftCxSectionRibbingKnit), Craft(CraftCxYarn5));
    } else if (m_choice.kind == kKindSingle) {
        Sections(rows, Craft(CraftCxSectionSplitYarn), Craft(CraftCxYarn1));
    } else {
        Sections(rows, Craft(CraftCxSectionMainRacing), Craft(CraftCxYarn5));
        RackingMarks(rows);
    }
    return true;
}

void RibbingFill::RackingMarks(Rows rows) const {
    if (m_choice.kind == kKindOneByOne || m_choice.kind == kKindOneByOneVert) {
        OddMark(rows);
        return;
    }
    constexpr int kTopRowsMarked = 3;
    std::string_view marks = RackingMarksOf(m_choice.kind, rows.count);
    int first = rows.first;
    // This applies to the five-row case alone. The three-row marks are used and moved up by 5 - 3
    // = 2 rows, so kind 3 gets "21o" on the top three rows instead of "21ooo" from the bottom.
    if (m_choice.rackingMarksAtTop && rows.count > kTopRowsMarked) {
        marks = RackingMarksOf(m_choice.kind, kTopRowsMarked);
        first += rows.count - kTopRowsMarked;
    }
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const Rows row{first + static_cast<int>(k), 1};
        // An 'o' and a digit write to different cells, and other characters fall through both
        // tests and leave their row unmarked.
        if (marks[k] == 'o') {
            OddMark(row);
        } else if (marks[k] >= '1' && marks[k] <= '9') {
            Value(row, funcline::kRackingNeedles, marks[k] - '0');
        }
    }
}

bool RibbingFill::RibbingBody() {
    // A revolution is two rows. The product is formed in 64 bits so that a huge setting cannot
    // overflow before Take judges it, and a negative setting counts as none.
    const std::int64_t count = 2 * std::int64_t{std::max(m_choice.revolutions, 0)};
    Rows rows{};
    if (!Take(count, rows)) {
        return false;
    }
    if (rows.count == 0) {
        return true;
    }
    // The count is even and at least 2 here, so `lower` holds at least one row. Five revolutions
    // give ten rows: nine in `lower` and one in `top`.
    const Rows lower{rows.first, rows.count - 1};
    const Rows top{rows.first + rows.count - 1, 1};
    if (m_choice.kind == kKindCycle) {
        for (int k = 0; k < rows.count; ++k) {
            FillRectColor(m_knit, Needles({rows.first + k, 1}),
                          k % 2 == 0 ? kRibbingBack : kRibbingFront);
        }
        // This kind gives the transition yarn to its top two rows, not one. With a single
        // revolution the range for the ribbing section is empty.
        Sections({rows.first, rows.count - 2}, Craft(CraftCxSectionRibbingKnit),
                 Craft(CraftCxYarn5));
        Sections({rows.first + rows.count - 2, 2}, Craft(CraftCxSectionTransitionYarn),
                 Craft(CraftCxYarn5));
        PullBoardMarks(rows.first);
        return true;
    }
    CodeRows pattern = CodeRows::Of(m_choice.kind, m_choice.variant);
    if (m_choice.kind == kKindOneByOneVert) {
        // The cycle's two codes, then two empty needles; the halves swap from
        // row to row.
        pattern.cycle[2] = 0;
        pattern.cycle[3] = 0;
        pattern.cycleLength = 4;
        for (int k = 0; k < rows.count; ++k) {
            FillRectEdgePattern(m_knit, Needles({rows.first + k, 1}), pattern.Edge(m_edgeFlag));
            std::swap_ranges(pattern.cycle.begin(), pattern.cycle.begin() + 2,
                             pattern.cycle.begin() + 2);
        }
    } else {
        FillRectEdgePattern(m_knit, Needles(rows), pattern.Edge(m_edgeFlag));
    }
    if (m_choice.kind == kKindSingle) {
        Sections(rows, Craft(CraftCxSectionSplitYarn), Craft(CraftCxYarn1));
    } else {
        Sections(lower, Craft(CraftCxSectionRibbingKnit), Craft(CraftCxYarn5));
        Sections(top, Craft(CraftCxSectionTransitionYarn), Craft(CraftCxYarn5));
        // The racking fraction goes on the rows below the top one, which is the row Transition may
        // repaint later.
        if (IsBalancedRibbingKind(m_choice.kind)) {
            OddMark(lower);
        }
    }
    PullBoardMarks(rows.first);
    return true;
}

void RibbingFill::PullBoardMarks(int bodyFirst) {
    // Up to four consecutive rows are marked, and at least two revolutions guarantee a body of
    // four rows or more for them.
    if (!m_choice.pullBoard || m_choice.revolutions <= 1) {
        return;
    }
    int markRow = bodyFirst - 1;
    const int expandHeight = Craft(CraftCxExpandHeight);
    // This must run after the body has taken its rows, because the limit is measured from m_rows.
    // A height of 0 or one too near the top falls back to the row just under the body. With m_rows
    // at 60, a height of 20 marks rows from 19 up, while 56 is no longer below 56 and falls back.
    if (expandHeight != 0 && expandHeight < m_rows - 4) {
        if (expandHeight < 0) {
            return;  // below the pattern
        }
        // The setting counts rows from 1, the row index from 0.
        markRow = expandHeight - 1;
    }
    Value({markRow, 1}, funcline::kExpansion, 1);
    Value({markRow + 1, 1}, funcline::kExpansion, 2);
    if (m_choice.system != 1 && !m_choice.twoBoardYarns) {
        Value({markRow + 2, 1}, funcline::kExpansion, 3);
        Value({markRow + 3, 1}, funcline::kExpansion, 4);
    }
}

bool RibbingFill::BodyStart() {
    if (m_choice.bodyRevolutions <= 0 || m_choice.bodyType == -1) {
        return true;
    }
    // Saved before Take, which moves m_rows to the top of the body.
    const int ribbingTop = m_rows - 1;
    Rows rows{};
    if (!Take(2 * std::int64_t{m_choice.bodyRevolutions}, rows)) {
        return false;
    }
    // Done after Take has succeeded, so a body that does not fit leaves the top ribbing row as it
    // was.
    Transition(ribbingTop);
    // These swapped codes are used by body type 2 for kinds other than kKindCycle; the other fills
    // use one colour a row.
    CodeRows knit = CodeRows::Of(m_choice.kind, m_choice.variant);
    knit.ForEach([](std::span<std::uint8_t> codes) { SwapKnitRibbingCodes(codes); });
    for (int k = 0; k < rows.count; ++k) {
        const Rows row{rows.first + k, 1};
        switch (m_choice.bodyType) {
            case 0:
                FillRectColor(m_knit, Needles(row), kFrontKnitCode);
                break;
            case 1:
                FillRectColor(m_knit, Needles(row), kKnitBack);
                break;
            case 2:
                if (m_choice.kind == kKindCycle) {
                    FillRectColor(m_knit, Needles(row), k % 2 == 0 ? kFrontKnitCode : kKnitBack);
                } else {
                    FillRectEdgePattern(m_knit, Needles(row), knit.Edge(m_edgeFlag));
                }
                break;
            // Another body type draws no stitches, but its rows are still taken and still get
            // their sections.
            default:
                break;
        }
        const bool upper = k % 2 != 0;
        // Rows go in pairs: the lower one takes yarn 5, the upper one yarn 3, except in system 1,
        // where both take yarn 5.
        const int yarn = upper && m_choice.system != 1 ? CraftCxYarn3 : CraftCxYarn5;
        Sections(row, Craft(CraftCxSectionBody), Craft(yarn));
    }
    const Rows bodyTop{m_rows - 1, 1};
    if (m_choice.pullBoard) {
        Value(bodyTop, funcline::kTakeOutSide, 2);
        Value(bodyTop, funcline::kCarrierMark, Craft(CraftCxYarn3));
        if (!m_choice.brandMode) {
            Value(bodyTop, funcline::kCarrierOut4, 2);
        }
        // The row under the top one belongs to the body too, since at least one revolution, and so
        // two rows, was taken.
        Value({m_rows - 2, 1}, funcline::kCarrierMark, Craft(CraftCxYarn5));
        constexpr int kLowestRelease = 100;
        // Rows count from 0, so a pattern of more than 100 rows is sure to contain both row 99 and
        // row 79.
        if (m_rows > kLowestRelease) {
            Value({m_choice.kind == kKindCycle ? 99 : 79, 1}, funcline::kTakeOutSide, 1);
        }
    }
    // The end mark is set with or without a pull board, on the highest row taken so far.
    Value(bodyTop, funcline::kEndMark, 1);
    return true;
}

void RibbingFill::Transition(int ribbingTop) {
    // No rows are taken here: a row that is already drawn is painted over, so this must follow the
    // step that drew it.
    const Rows top{ribbingTop, 1};
    if (m_choice.kind == kKindCycle) {
        constexpr std::uint8_t kBackTransition = 20;
        constexpr std::uint8_t kFrontTransition = 30;
        FillRectColor(m_knit, Needles(top),
                      m_choice.bodyType == 1 ? kBackTransition : kFrontTransition);
        // This branch rewrites the sections too; the other kinds keep those that the ribbing step
        // gave the row.
        Sections(top, Craft(CraftCxSectionTransitionYarn), Craft(CraftCxYarn5));
    } else {
        CodeRows knit = CodeRows::Of(m_choice.kind, m_choice.variant);
        knit.ForEach([](std::span<std::uint8_t> codes) { SwapKnitRibbingCodes(codes); });
        FillRectEdgePattern(m_knit, Needles(top), knit.Edge(m_edgeFlag));
    }
    // kKindOneByOne is the one kind whose transition row does not get this mark.
    if (m_choice.kind != kKindOneByOne) {
        Value(top, funcline::kSeparateTransition, 1);
    }
}

bool RibbingFill::Take(std::int64_t count, Rows& rows) {
    // The sum is formed in 64 bits and a negative count adds nothing. `fits` sees at most INT_MAX
    // and has to refuse that height, because the sum is narrowed to int right after it agrees.
    const std::int64_t needed = std::int64_t{m_rows} + std::max<std::int64_t>(count, 0);
    if (!m_fits(static_cast<int>(std::min<std::int64_t>(needed, INT_MAX)))) {
        return false;
    }
    // Reached once the rows fit: after a refusal both `rows` and m_rows are unchanged. With m_rows
    // at 10, taking 2 returns rows 10 and 11 and leaves m_rows at 12.
    rows = {m_rows, static_cast<int>(needed - m_rows)};
    m_rows = static_cast<int>(needed);
    return true;
}

Rect RibbingFill::Needles(Rows rows) const {
    return Needles(rows, m_choice.needles);
}

Rect RibbingFill::Needles(Rows rows, int width) const {
    // Rows count upwards while canvas lines count downwards. For rows 10 and 11 on a canvas of
    // height 500, the bottom edge is 490 and the top edge 488. A negative width, which
    // PullBoardWidth gives for very few needles, becomes an empty rectangle.
    const int bottom = m_knit.height - rows.first;
    const int first = m_choice.firstColumn;
    return {first, bottom - rows.count, first + std::max(width, 0), bottom};
}

void RibbingFill::Alternate(Rows rows, bool phase, int width) const {
    FillRectAlternate(m_knit, Needles(rows, width), phase, true, true);
}

void RibbingFill::Sections(Rows rows, int section, int yarn) const {
    // The same flip as in Needles, but against the function line's own height, so a row matches
    // its stitches by its distance from the bottom even if the two heights differ. The turn needle
    // section is written for every range.
    m_funcLine.SetFuncLineSections(m_funcHeight - rows.first - rows.count, rows.count,
                                   {.a = CellValue(section),
                                    .b = CellValue(Craft(CraftCxSectionTurnNeedle)),
                                    .c = CellValue(yarn)});
}

void RibbingFill::Value(Rows rows, funcline::ItemId item, int value) const {
    // A value that converts to 0 is skipped, so callers can pass a setting or a table result
    // without a test. It follows that this method cannot clear a cell.
    if (CellValue(value) != 0) {
        m_funcLine.SetFuncLineValue(m_funcHeight - rows.first - rows.count, rows.count, item,
                                    CellValue(value));
    }
}

void RibbingFill::OddMark(Rows rows) const {
    Value(rows, funcline::kRackingFraction, 1);
}

int RibbingFill::SecondStartYarn() const {
    // Asks the same question as StartRows, so that yarn 8 in the second row and the two further
    // cast-on rows appear together or not at all.
    return WithSecondCastOn() ? Craft(CraftCxYarn8) : Craft(CraftCxYarn1);
}

bool RibbingFill::WithSecondCastOn() const {
    const bool pullYarn8 = m_choice.pullBoard && Craft(CraftCxPullYarn8) != 0;
    // System 1 rules the second cast-on out. In other systems just a pull board combined with the
    // yarn 8 pull setting does so; the setting has no effect without the board.
    return m_choice.system != 1 && !pullYarn8;
}

}  // namespace velmar
