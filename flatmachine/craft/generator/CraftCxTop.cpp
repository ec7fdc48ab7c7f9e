/*
 * Draws the top of the piece above the body, one half at a time: transition rows in a final
 * generation, then the cotton rows, then the top end that closes them. Both halves start from the
 * higher of the two body ends, which the body stage must have filled in before. LeftCotton and
 * RightCotton work out the cotton rectangle, and the height methods use the same rectangle to tell
 * the rows needed without drawing. The drawing methods return the first row above what they drew,
 * so each row count here must agree with the rows really drawn.
 */
#include "flatmachine/craft/generator/CraftCxTop.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>

namespace velmar {
namespace {

// As a yarn key this makes Sections write carrier 0 instead of looking up a setting.
constexpr int kNoYarn = 0;
constexpr int kTransitionRows = 2;
// TopEndRows reports this count and the wide one below, so they must change together with the rows
// GetTopEndBitmap and WideTopEnd draw.
constexpr int kTopEndRows = 3;
constexpr int kWideTopEndRows = 28;
constexpr int kFallRows = 8;
constexpr int kShortFallRows = 6;
// The mark kind "Hole" (else "Tuck") and the cotton rows of the middle mark.
constexpr int kHoleMark = 1;
constexpr int kMiddleMarkMinCottons = 3;
// CNeckMode "Rubbish Fall".
constexpr int kRubbishFall = 2;
constexpr std::uint8_t kFullNeedle = 10;

std::uint8_t M(int knit, std::uint8_t code) {
    return MirrorColorForBed(knit, code);
}

}  // namespace

int CraftCxTop::BodyTop() const {
    return std::max(m_left.EndRow, m_right.EndRow);
}

// The first column right of the centre line. With BaseColumn 13 and a left half of 51 it is 64,
// and the left half ends at column 63.
int CraftCxTop::Centre() const {
    const CraftCxWorkingValues& v = m_run.Values();
    return v.BaseColumn + v.LeftHalf;
}

bool CraftCxTop::HasNeckParts() const {
    return m_run.Fields().HasNeckParts();
}

bool CraftCxTop::IsOn(int key) const {
    return m_run.Setting(key) != 0;
}

int CraftCxTop::LeftTransitionRows() const {
    if (!m_run.IsFinal()) {
        return 0;
    }
    // LeftTransition draws only two rows. The other two leave room for the pair that
    // RightTransition puts above them with Yarn7, so that the cotton starts over both.
    const bool more = HasNeckParts() && m_run.Totals().GetVNeckNarrowing() == 0 &&
                      m_run.Fields().VNeckSplit == 0 && !IsOn(CraftCxOneV);
    return more ? 2 * kTransitionRows : kTransitionRows;
}

int CraftCxTop::RightTransitionRows() const {
    if (!m_run.IsFinal()) {
        return 0;
    }
    if (!HasNeckParts()) {
        return kTransitionRows;
    }
    const int narrowing = m_run.Totals().GetVNeckNarrowing();
    // Reaches the left half's count by another way: the left pair takes two rows and the right
    // pair two more, except that with a v-neck split and no narrowing both pairs share the same
    // two rows. The halves' cotton rows then start level.
    int rows = m_run.Fields().VNeckSplit == 0 || narrowing != 0 ? kTransitionRows : 0;
    if (narrowing == 0 && !IsOn(CraftCxOneV)) {
        rows += kTransitionRows;
    }
    return rows;
}

CraftCxTop::Cotton CraftCxTop::LeftCotton() const {
    // The outer edge is fixed by the cotton width and a neck cut moves only the inner one. With
    // the centre at 64, a cotton width and side width of 40 and LeftNeedles 25, the cotton takes
    // columns 24 to 48 and leaves 49 to 63 out; `right` is one past the last column.
    const int edge = Centre() - m_left.CottonWidth;
    int width = m_left.CottonWidth;
    if (m_run.Fields().IsNeckCut() && m_run.Totals().GetVNeckNarrowing() == 0) {
        width += m_run.Fields().LeftNeedles - m_left.Width;
    }
    return {.left = edge,
            .right = edge + width,
            .row = BodyTop() + LeftTransitionRows(),
            .rows = m_run.Totals().GetCottonRows()};
}

CraftCxTop::Cotton CraftCxTop::RightCotton() const {
    int left = Centre();
    int width = m_right.CottonWidth;
    // The start moves by as much as the width shrinks, so the outer edge stays put. With the
    // centre at 64, both widths 40 and RightNeedles 25, the cotton runs from 79 up to but not
    // including 104, which is still 64 + 40.
    if (m_run.Fields().IsNeckCut() && m_run.Totals().GetVNeckNarrowing() == 0) {
        left += m_right.Width - m_run.Fields().RightNeedles;
        width += m_run.Fields().RightNeedles - m_right.Width;
    }
    return {.left = left,
            .right = left + width,
            .row = BodyTop() + RightTransitionRows(),
            .rows = m_run.Totals().GetCottonRows()};
}

int CraftCxTop::LeftHeight() const {
    // The rows from BodyTop to the row GetLeftTopBitmap returns. Overhang moves only the inner
    // edge of the cotton, so the test for a wide top gives the same answer here as while drawing.
    const Cotton cotton = LeftCotton();
    return cotton.row + cotton.rows + TopEndRows(cotton, true) - BodyTop();
}

int CraftCxTop::RightHeight() const {
    const Cotton cotton = RightCotton();
    return cotton.row + cotton.rows + TopEndRows(cotton, false) - BodyTop();
}

int CraftCxTop::GetLeftTopBitmap() const {
    if (m_run.IsFinal()) {
        LeftTransition(BodyTop());
    }
    Cotton cotton = LeftCotton();
    const int knit = m_left.LastKnit;
    // The plain cotton must be down first: the steps after it recode or clear some of its cells,
    // and the size marks look at the codes they find.
    Fill(cotton.row, cotton.rows, cotton.left, cotton.right - 1, M(knit, 8));
    IntarsiaBottomRow(cotton);
    Overhang(cotton, true);
    Sections(cotton.row, CraftCxSectionCotton, CraftCxYarn1, cotton.rows);
    MainYarnOut(cotton, true);
    const int v = m_run.Fields().MiddleMarkValue;
    MiddleMark(cotton, cotton.right - (v + 1) / 2 - 1);
    // The lower of the third cotton row and the middle of the cotton rows.
    const int middle = cotton.row + (cotton.rows - 1) / 2;
    // With 4 cotton rows the mark goes on the second of them, with 5 or more on the third. Only
    // the left half sets size marks.
    SetSizeMarks(m_run.LineOfRow(std::min(cotton.row + 2, middle)), cotton.left);
    return GetTopEndBitmap(cotton, cotton.row + cotton.rows, m_left, true);
}

int CraftCxTop::GetRightTopBitmap() const {
    if (m_run.IsFinal()) {
        RightTransition(BodyTop());
    }
    Cotton cotton = RightCotton();
    const tagCraftCxFields& f = m_run.Fields();
    Fill(cotton.row, cotton.rows, cotton.left, cotton.right - 1, M(m_right.LastKnit, 8));
    IntarsiaBottomRow(cotton);
    Overhang(cotton, false);
    // On a whole piece the left half writes the function lines of these same rows, so the right
    // half leaves them alone.
    if (f.IsRightSide()) {
        Sections(cotton.row, CraftCxSectionCotton, CraftCxYarn1, cotton.rows);
    }
    MainYarnOut(cotton, false);
    const int v = f.MiddleMarkValue;
    // Where the halves meet, MiddleMarkValue is the number of needles between the two marks: with
    // 5 and the centre at 64 the left mark is at 60 and this one at 66. With 0 they would stand
    // side by side, so the right one is left out below.
    const int column = cotton.left + v - (v + 1) / 2;
    // Middle needles of 6 or 10 qualify, 8 does not. A tuck middle mark is drawn afterwards and
    // takes over the second of these two cells.
    if (f.NeckKind == tagCraftCxFields::DummyShift && f.MiddleNeedles % 4 == 2) {
        Cell(cotton.row, column - 1, kOutsideCode);
        Cell(cotton.row + 1, column, kOutsideCode);
    }
    if (v != 0) {
        MiddleMark(cotton, column);
    }
    return GetTopEndBitmap(cotton, cotton.row + cotton.rows, m_right, false);
}

void CraftCxTop::LeftTransition(int top) const {
    const tagCraftCxFields& f = m_run.Fields();
    int first = kTransitionRows;
    if (f.CNeckSplit != 0 && m_run.Setting(CraftCxCNeckMode) == kRubbishFall) {
        // The row at which the neck's start rows are done. Its first used column is read back from
        // the knit canvas, so those rows must already be drawn.
        const int neckRow = m_left.EndRow - m_run.Totals().GetPartRows(PartLeftNeck, 0) +
                            m_run.Totals().GetNeckStartRows(PartLeftNeck);
        const int used = GetFirstUsedColumn(m_run.Knit(), m_run.LineOfRow(neckRow));
        first = used > kTransitionRows ? used : first;
    }
    const int edge = Centre() - m_left.CottonWidth;
    TransitionPair(top, first - 1, edge, edge - 1, edge + 1, m_left.LastKnit);
    Sections(top, CraftCxSectionCotton, CraftCxYarn1, kTransitionRows);
}

void CraftCxTop::RightTransition(int top) const {
    const tagCraftCxFields& f = m_run.Fields();
    const CraftCxWorkingValues& v = m_run.Values();
    const int knit = m_right.LastKnit;
    if (HasNeckParts()) {
        const int narrowing = m_run.Totals().GetVNeckNarrowing();
        // The right pair goes above the left one unless a split without narrowing lets them share
        // rows. RightTransitionRows makes the same choices and must be kept in step.
        const int row = f.VNeckSplit == 0 || narrowing != 0 ? top + kTransitionRows : top;
        if (narrowing != 0 || IsOn(CraftCxOneV)) {
            return;
        }
        // The mirror image of the left pair: the outside cells run from c - 1 to the end of the
        // widening room, and the tucks lie to the left of them.
        const int c = Centre() + std::max(m_right.CottonWidth, m_right.Width);
        const int end = v.BaseColumn + m_run.StartNeedles() + v.RightWidening;
        TransitionPair(row, c - 1, end - 1, c, c - 2, knit);
        // With a split the pair lies on the left pair's rows, whose function lines LeftTransition
        // has already written.
        if (f.VNeckSplit == 0) {
            Sections(row, CraftCxSectionCotton, CraftCxYarn7, kTransitionRows);
        }
        return;
    }
    if (!f.IsRightSide()) {
        return;
    }
    const int c = v.BaseColumn + m_right.Width + f.NeckOffset - f.RightNeedles;
    TransitionPair(top, 1, c, c - 1, c + 1, knit);
    Sections(top, CraftCxSectionCotton, CraftCxYarn1, kTransitionRows);
}

// Row `top` outside the piece from `first` to `last` with a tuck at
// `tuckColumn`; the row above outside at `edge` with a tuck one column
// inwards of that.
// Column 0 lies left of every piece and stays empty.
void CraftCxTop::TransitionPair(int top, int first, int last, int edge, int tuckColumn,
                                int knit) const {
    const std::uint8_t tuck = m_run.Colors().GetTuckColor(knit, false);
    Fill(top, 1, std::max(first, 1), last, kOutsideCode);
    Cell(top, tuckColumn, tuck);
    // The tuck moves one column outwards from the first row to the second. For a left cotton edge
    // at 24 the first row is outside up to 24 with the tuck at 25, the second is outside at 23
    // with the tuck at 24.
    const int inwards = tuckColumn > edge ? 1 : -1;
    // A cotton edge at column 1 gives an edge of 0 here; only the outside cell is dropped and the
    // tuck at column 1 is still drawn.
    if (edge >= 1) {
        Cell(top + 1, edge, kOutsideCode);
    }
    Cell(top + 1, edge + inwards, tuck);
}

// A double-side intarsia piece that keeps its intarsia marks the first
// cotton row with the intarsia code of the right half's bed.
void CraftCxTop::IntarsiaBottomRow(const Cotton& cotton) const {
    if (m_run.Fields().KeepsDoubleSideIntarsia()) {
        Fill(cotton.row, 1, cotton.left, cotton.right - 1, M(m_right.LastKnit, 70));
    }
}

// With one v-neck yarn, the neck's widest opening beside the cotton rows
// knits every other needle in turns, and the rest up to the centre line
// knits on; a pull board carries the cotton rows to the centre line.
void CraftCxTop::Overhang(Cotton& cotton, bool left) const {
    // The cotton is taken by reference because the pull board case at the end widens it for the
    // caller's later steps, the marks and the top end.
    if (!IsOn(CraftCxOneV) || !HasNeckParts()) {
        return;
    }
    const CraftCxPart neck = left ? PartLeftNeck : PartRightNeck;
    const int g = m_run.Totals().GetPartNeedles(neck, true, false);
    const int knit = (left ? m_left : m_right).LastKnit;
    const std::uint8_t plain = M(knit, 8);
    const auto hide = CellValue(m_run.Setting(CraftCxHideColor));
    if (g > 0) {
        const int first = left ? cotton.right : cotton.left - g;
        // The highest cotton row is plain right across, which is why the loop below stops one row
        // short.
        Fill(cotton.row + cotton.rows - 1, 1, first, first + g - 1, plain);
        // Bottom up, two patterns in turns; the right half starts by the
        // middle needles and the parity of the width.
        bool hideFirst = left || m_run.Fields().MiddleNeedles != 0;
        // Flipping on an even width ties the pattern to the column beside the cotton, i = g - 1.
        // With middle needles its lowest cell is hidden for a width of 4 as well as 5, matching
        // the left half, where that column is i = 0.
        if (!left && g % 2 == 0) {
            hideFirst = !hideFirst;
        }
        for (int k = 0; k < cotton.rows - 1; ++k) {
            // For a width of 4 on the left, the lowest row reads hide, plain, hide, plain and the
            // next plain, hide, plain, hide.
            const bool hideEven = (k % 2 == 0) == hideFirst;
            for (int i = 0; i < g; ++i) {
                Cell(cotton.row + k, first + i, (i % 2 == 0) == hideEven ? hide : plain);
            }
        }
        const int centre = Centre();
        // Nothing is drawn here when the overhang already reaches the centre line, since Fill
        // ignores an empty range.
        if (left) {
            Fill(cotton.row, cotton.rows, first + g, centre - 1, plain);
        } else {
            Fill(cotton.row, cotton.rows, centre, first - 1, plain);
        }
    }
    if (m_run.Fields().PullBoard != 0) {
        (left ? cotton.right : cotton.left) = Centre();
    }
}

// Where the main yarn leaves through the cotton rows on a pull board: two of
// them are cleared, and the half that brings the yarn out marks them.
void CraftCxTop::MainYarnOut(const Cotton& cotton, bool left) const {
    const tagCraftCxFields& f = m_run.Fields();
    if (!IsOn(CraftCxYarn5Out) || f.PullBoard == 0 || m_run.Setting(CraftCxCottons) <= 4 ||
        !f.IsWholePiece()) {
        return;
    }
    // Counted from 1 at the lowest cotton row: rows 5 and 6, or 6 and 7.
    const int lower = cotton.row + (m_run.IsOneSystem() ? 4 : 5);
    Fill(lower, 2, cotton.left, cotton.right - 1, kEmptyCode);
    // Both halves clear their part of the two rows, but on a whole piece only the left one goes on
    // to the marks and the carrier.
    if (!left && !f.IsRightSide()) {
        return;
    }
    const int o = m_run.Values().BaseColumn;
    // Two knitted cells with an empty one between them, under three outside cells in the row
    // above. They must follow the clearing, which would wipe them out.
    Cell(lower, cotton.left, M(m_left.LastKnit, 8));
    Cell(lower, cotton.left + 2, M(m_left.LastKnit, 8));
    Fill(lower + 1, 1, cotton.left, cotton.left + 2, kOutsideCode);
    if (o < cotton.left) {
        FillRowBlank(m_run.Knit(), m_run.LineOfRow(lower + 1), o, false);
    }
    const int yarn5 = m_run.Setting(CraftCxYarn5);
    m_run.SetValue(lower, funcline::kCarrier, yarn5, 2);
    m_run.SetValue(lower + 1, funcline::kCarrierMark, yarn5);
}

void CraftCxTop::MiddleMark(const Cotton& cotton, int column) const {
    const tagCraftCxFields& f = m_run.Fields();
    // The marks use the second and third cotton rows, so at least 4 rows are needed to keep a
    // plain one above them. The knit kind is the left side's for both halves, so both marks get
    // the same code.
    if (f.MiddleMark == 0 || cotton.rows <= kMiddleMarkMinCottons) {
        return;
    }
    const int knit = m_left.LastKnit;
    if (f.MarkKind == kHoleMark) {
        Cell(cotton.row + 2, column, GetWideningColor(knit));
        return;
    }
    const std::uint8_t tuck = m_run.Colors().GetTuckColor(knit, true);
    Cell(cotton.row + 1, column, tuck);
    Cell(cotton.row + 2, column, tuck);
}

void CraftCxTop::SetSizeMarks(int line, int column) const {
    const tagCraftCxFields& f = m_run.Fields();
    const bool hole = f.MarkKind == kHoleMark;
    const bool tuckOff = m_run.Colors().IsTuckOff();
    // Only plain front and back codes are recoded; a cell holding another code is left as it is.
    // The hole is chosen before the tuck-off test, so a machine without tucks still gets holes and
    // only its tucks become outside cells.
    const auto recode = [&](int at, int x, bool asHole) {
        const std::uint8_t code = GetPixel(m_run.Knit(), at, x);
        const bool front = code == 1 || code == 8;
        const bool back = code == 2 || code == 9;
        if (!front && !back) {
            return;
        }
        std::uint8_t mark = front ? 4 : 5;
        if (asHole) {
            mark = front ? 61 : 81;
        } else if (tuckOff) {
            mark = kOutsideCode;
        }
        SetRowPixels(m_run.Knit(), at, x, mark, 1, false);
    };
    for (int i = 0; i < f.MarkSize; ++i) {
        // Every fourth needle from the fourth on: with the edge at 24 and a size of 3 the marks
        // fall at 27, 31 and 35. A tuck also takes line + 1, which is the knitting row below.
        const int x = column + 4 * i + 3;
        recode(line, x, hole);
        if (!hole) {
            recode(line + 1, x, false);
        }
    }
}

int CraftCxTop::PullBoardRows() const {
    const bool shortFall = m_run.IsOneSystem() ||
                           (m_run.Fields().VNeckSplit != 0 && m_run.Values().Yarn2Position == 0);
    return shortFall ? kShortFallRows : kFallRows;
}

bool CraftCxTop::IsWiderThanStart(const Cotton& cotton, bool left) const {
    if (m_run.Fields().IsSidePiece()) {
        // A side piece never takes the wide top. For others, with L0 at 13 and 101 start needles,
        // a left edge of 12 is too wide and 13 is not; on the right an end of 114 still fits and
        // 115 does not.
        return false;
    }
    const int o = m_run.Values().BaseColumn;
    return left ? cotton.left < o : cotton.right > o + m_run.StartNeedles();
}

int CraftCxTop::TopEndRows(const Cotton& cotton, bool left) const {
    // The tests must come in the same order as in GetTopEndBitmap, the pull board first, or the
    // reported height would differ from the rows drawn. The added row is the one left undrawn
    // below the fall.
    if (m_run.Fields().PullBoard != 0) {
        return PullBoardRows() + 1;
    }
    return IsWiderThanStart(cotton, left) ? kWideTopEndRows : kTopEndRows;
}

int CraftCxTop::GetTopEndBitmap(Cotton cotton, int row, const tagCraftCxSideState& side,
                                bool left) const {
    const int knit = side.LastKnit;
    if (m_run.Fields().PullBoard != 0) {
        const int k = PullBoardRows();
        // The fall starts one row above `row`. The second Sections call overwrites the first from
        // the third fall row on: of 8 rows two keep CraftCxSectionFall and six get
        // CraftCxSectionFall2.
        Fill(row + 1, k, cotton.left, cotton.right - 1, M(knit, 15));
        Sections(row + 1, CraftCxSectionFall, kNoYarn, k);
        Sections(row + 3, CraftCxSectionFall2, kNoYarn, k - 2);
        return row + k + 1;
    }
    if (IsWiderThanStart(cotton, left)) {
        WideTopEnd(cotton, row, knit, left);
        return row + kWideTopEndRows;
    }
    // The top end reaches the centre line even where the cotton does not. The cotton is a copy
    // here, so the caller's rectangle keeps its edge.
    if (IsOn(CraftCxOneV) && HasNeckParts()) {
        (left ? cotton.right : cotton.left) = Centre();
    }
    Fill(row, 1, cotton.left, cotton.right - 1, kFullNeedle);
    Sections(row, CraftCxSectionFullNeedle, CraftCxYarn1);
    Fill(row + 1, 1, cotton.left, cotton.right - 1, M(knit, 8));
    Sections(row + 1, CraftCxSectionSplitYarn, CraftCxYarn1);
    Fill(row + 2, 1, cotton.left, cotton.right - 1, M(knit, 17));
    Sections(row + 2, CraftCxSectionSplitYarn, kNoYarn);
    if (m_run.IsFinal()) {
        // Extends the middle one of the three rows, which Yarn1 knits.
        ExtendSplitRow(cotton, row + 1, knit, left);
    }
    return row + kTopEndRows;
}

// The split row carried out to the piece's edge where the waste or the
// second yarn leaves from there.
void CraftCxTop::ExtendSplitRow(const Cotton& cotton, int row, int knit, bool left) const {
    const tagCraftCxFields& f = m_run.Fields();
    const int o = m_run.Values().BaseColumn;
    const int rubbish = m_run.Setting(CraftCxRubbishMode);
    if ((left || f.IsRightSide()) && rubbish == 0) {
        // Runs outwards from the cotton and ends on L0. With the cotton at 18 and L0 at 13,
        // columns 17, 15 and 13 become outside cells and 16 and 14 knit.
        for (int column = cotton.left - 1, k = 0; column >= o; --column, ++k) {
            Cell(row, column, k % 2 == 0 ? kOutsideCode : M(knit, 8));
        }
        return;
    }
    if (left || f.IsSidePiece() || !HasNeckParts() || (f.VNeckSplit == 0 && f.VNeckIntarsia == 0) ||
        m_run.Values().Yarn2Position != 0) {
        return;
    }
    const bool sameYarns = m_run.Setting(CraftCxYarn7) == m_run.Setting(CraftCxYarn8);
    if (!m_run.IsOneSystem() && sameYarns && f.PullBoard == 0 && rubbish != 0) {
        return;
    }
    // The start needles right of the cotton. Here the order is the other way round, a knitted cell
    // first: with 114 as the end and the cotton ending before 110, columns 110 and 112 knit and
    // 111 and 113 are outside.
    const int count = o + m_run.StartNeedles() - cotton.right;
    for (int k = 0; k < count; ++k) {
        Cell(row, cotton.right + k, k % 2 == 0 ? 8 : kOutsideCode);
    }
}

// The 28 rows of a top wider than the start: each half knits its overhang
// apart, the right first, then both close over the whole top.
void CraftCxTop::WideTopEnd(const Cotton& cotton, int row, int knit, bool left) const {
    const int o = m_run.Values().BaseColumn;
    const int end = o + m_run.StartNeedles();
    const int edge = left ? o : end;
    const std::uint8_t mark = m_run.Colors().GetMarkColor(knit, true);
    const std::uint8_t markRight = m_run.Colors().GetMarkColor(knit, false);
    // Seen from `row`, the right overhang has rows 1 to 12, the left one rows 13 to 26, and row 27
    // closes. The blocks do not overlap, so neither half overwrites the other's function lines
    // there.
    Fill(row, 1, cotton.left, cotton.right - 1, M(knit, 8));
    // The two marks stand on either side of the border between the start needles and the overhang.
    Cell(row, edge - 1, mark);
    Cell(row, edge, markRight);
    Sections(row, CraftCxSectionFullNeedle, CraftCxYarn8);
    if (left) {
        Fill(row + 13, 9, cotton.left, o - 1, M(knit, 8));
        Sections(row + 13, CraftCxSectionFullNeedle, CraftCxYarn1, 9);
        // These two rows replace the carrier the nine-row call has just written, so they must come
        // after it. Rows 24 to 26 then give each of the three carriers one row of its own at the
        // border.
        Sections(row + 15, CraftCxSectionFullNeedle, CraftCxYarn5);
        Sections(row + 16, CraftCxSectionFullNeedle, CraftCxYarn3);
        Fill(row + 22, 2, cotton.left, o - 1, M(knit, 15));
        Sections(row + 22, CraftCxSectionSplitYarn, kNoYarn, 2);
        Fill(row + 24, 3, o - 1, o, kOutsideCode);
        Sections(row + 24, CraftCxSectionCotton, CraftCxYarn5);
        Sections(row + 25, CraftCxSectionCotton, CraftCxYarn3);
        Sections(row + 26, CraftCxSectionCotton, CraftCxYarn1);
        // The closing row leaves the overhang out: it begins at L0 here and stops at the last
        // start needle on the right.
        Fill(row + 27, 1, o, cotton.right - 1, M(knit, 8));
    } else {
        Fill(row + 1, 9, end, cotton.right - 1, M(knit, 8));
        Sections(row + 1, CraftCxSectionFullNeedle, CraftCxYarn8, 9);
        Fill(row + 10, 2, end, cotton.right - 1, M(knit, 15));
        Sections(row + 10, CraftCxSectionSplitYarn, kNoYarn, 2);
        Fill(row + 12, 1, end - 1, end, kOutsideCode);
        Sections(row + 12, CraftCxSectionCotton, CraftCxYarn8);
        Fill(row + 27, 1, cotton.left, end - 1, M(knit, 8));
    }
    Sections(row + 27, CraftCxSectionFullNeedle, CraftCxYarn8);
}

void CraftCxTop::Fill(int row, int count, int first, int last, std::uint8_t code) const {
    // `last` is inclusive, and a range that ends before it starts draws nothing. Callers rely on
    // this for gaps that may be empty.
    if (last < first || count <= 0) {
        return;
    }
    FillRectColor(m_run.Knit(), m_run.RowRect(row, count, first, last - first + 1), code);
}

void CraftCxTop::Cell(int row, int column, std::uint8_t code) const {
    Fill(row, 1, column, column, code);
}

void CraftCxTop::Sections(int row, int sectionKey, int yarnKey, int count) const {
    // Both arguments are setting keys, not values; the section and the carrier are looked up here.
    const int yarn = yarnKey == kNoYarn ? 0 : m_run.Setting(yarnKey);
    m_run.SetRowSections(row, m_run.Setting(sectionKey), yarn, count);
}

}  // namespace velmar
