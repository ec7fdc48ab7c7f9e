/*
 * Rearranges the two parts of a cut neck after they have been drawn, by moving rows upward in the
 * canvases and on the function line. Estimate and Draw build the same Frame from the side states
 * and take the first form that applies: one V, then the split, then the intarsia. The drawing
 * methods raise the blocks above the neck first, then shift the left and right parts by different
 * amounts through LiftPart, mostly from the top row down, because lifted rows land where higher
 * rows stood. Each form fills the row marks and returns the rows added, which Estimate has to
 * predict with the same arithmetic.
 */
#include "flatmachine/craft/generator/CraftCxNeckParts.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxNeckGeometry.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>

namespace velmar {
namespace {

// The pull board's rows on one system, or with a split and no Yarn2Position,
// and otherwise.
constexpr int kShortPullRows = 6;
constexpr int kNeckPullRows = 8;
// A split value of 0 or 2 cuts the neck into pairs of rows.
constexpr int kPairRows = 2;
constexpr int kIntarsiaCode = 91;
// The rows a v-neck intarsia adds with and without the v-neck narrowing.
constexpr int kNarrowedIntarsiaRows = 2;
constexpr int kIntarsiaRows = 4;
// Intarsia needs more than this many rows in its neck region.
constexpr int kLeastIntarsiaRows = 3;

}  // namespace

// The heights of the neck region and the blocks above it.
struct CraftCxNeckParts::Frame {
    int s = 0;   // the rows added
    int hc = 0;  // the cotton block
    int tb = 0;  // the top block's rows below T
    int h3 = 0;  // the top block
    int cotton = 0;
    int centre = 0;  // X0
    int leftBase = 0;
    int rightBase = 0;
    int w0Left = 0;
    int w0Right = 0;
    int rightWidth = 0;  // cR + RH - NO, the right part's columns
    bool narrowing = false;
    int neckBed = 0;  // the left part's bed at its neck start
    int topRow = 0;   // T
    // The cotton block: the hc rows under the top block's rows below T.
    int CottonTop() const { return topRow - tb - 1; }
    // Both ends belong to the block: with T 200, tb 1 and hc 14 it is rows 185 to 198, and the
    // neck region ends at row 184.
    int CottonBottom() const { return topRow - tb - hc; }
};

CraftCxNeckParts::CraftCxNeckParts(CraftCxRun& run, int top) : m_run(run), m_top(top) {}

int CraftCxNeckParts::Setting(int key) const {
    return m_run.Setting(key);
}

// One V wins over the split, so a split field has no effect on the form chosen while one V is set.
bool CraftCxNeckParts::Splits() const {
    return Setting(CraftCxOneV) == 0 && m_run.Fields().VNeckSplit != 0;
}

// Derives the heights and columns that all three forms share. It reads the side states, so it has
// to run before a drawing method moves a clip row or changes the split value.
CraftCxNeckParts::Frame CraftCxNeckParts::FrameOf(const tagCraftCxSideState& left,
                                                  const tagCraftCxSideState& right) const {
    const tagCraftCxFields& fields = m_run.Fields();
    const CraftCxTotals& totals = m_run.Totals();
    const CraftCxWorkingValues& v = m_run.Values();
    const CraftCxNeckGeometry geometry(m_run);
    Frame f;
    f.topRow = m_top;
    const bool pullBoard = fields.PullBoard != 0;
    // This tests the split field itself and not Splits, so the field shortens the pull rows even
    // when one V is chosen.
    const bool shortPull = m_run.IsOneSystem() || (fields.VNeckSplit != 0 && v.Yarn2Position == 0);
    const int pull = shortPull ? kShortPullRows : kNeckPullRows;
    f.tb = pullBoard ? pull + 1 : 1;
    f.h3 = pullBoard ? pull + 1 : totals.GetRubbishHeight() + 1;
    f.cotton = totals.GetCottonRows();
    f.hc = f.cotton + (pullBoard ? 2 : 4);
    f.centre = geometry.CentreColumn();
    f.leftBase = geometry.LeftBase(left);
    f.rightBase = geometry.RightBase(right);
    f.narrowing = totals.GetVNeckNarrowing() != 0;
    // The distance from the lower of the two neck bases up to the top block. With T 200, bases 150
    // and 148, tb 1 and no narrowing it is 51. With narrowing the cotton + 4 rows are left out
    // here, and the split puts them back later.
    f.s = m_top - std::min(f.leftBase, f.rightBase) - f.tb - (f.narrowing ? f.cotton + 4 : 0);
    // An odd count goes up by one, 51 to 52, because the split moves its cotton in pairs of rows.
    f.s += f.s % 2 != 0 ? 1 : 0;
    // A first data row without knitting rows only opens needles. Its needle count widens the gap
    // between the parts from the very first neck row; any other first row gives 0.
    const auto needlesOnly = [&](CraftCxPart part) {
        const auto first = m_run.Parts().Rows(totals.GridOf(part)).GetRowData(0);
        return first && first->RowsPerTime() == 0 ? first->Needle : 0;
    };
    f.w0Left = needlesOnly(PartLeftNeck);
    f.w0Right = needlesOnly(PartRightNeck);
    f.rightWidth = v.RightWidening + v.RightHalf - fields.NeckOffset;
    f.neckBed = left.NeckKnit;
    return f;
}

// The last choice, reached only when neither one V nor a split applies. A region of three rows or
// fewer is left as drawn.
bool CraftCxNeckParts::MakesIntarsia(const Frame& f) const {
    return Setting(CraftCxOneV) == 0 && m_run.Fields().VNeckSplit == 0 &&
           m_run.Fields().VNeckIntarsia != 0 && f.s > kLeastIntarsiaRows;
}

// Keeps the order of cases and the sums of Draw. A change to the rows a form adds has to be made
// in both, or the predicted height no longer matches the drawing.
int CraftCxNeckParts::Estimate(const tagCraftCxSideState& left,
                               const tagCraftCxSideState& right) const {
    const Frame f = FrameOf(left, right);
    if (Setting(CraftCxOneV) != 0) {
        return OneVRows(f);
    }
    if (Splits()) {
        // Equals what DrawSplit returns: with narrowing, s was reduced by cotton + 4 in the frame
        // and gets those rows back.
        return f.s + (f.narrowing ? f.cotton + 4 : 0);
    }
    if (MakesIntarsia(f)) {
        return f.narrowing ? kNarrowedIntarsiaRows : kIntarsiaRows;
    }
    return 0;
}

// Builds its own frame instead of taking one from Estimate, so the side states passed in must
// still hold the clip rows from before the rearrangement.
int CraftCxNeckParts::Draw(tagCraftCxSideState& left, tagCraftCxSideState& right,
                           tagCraftCxRowMarks& marks, int rows) const {
    const Frame f = FrameOf(left, right);
    if (Setting(CraftCxOneV) != 0) {
        return DrawOneV(f, left, right, marks, rows);
    }
    if (Splits()) {
        return DrawSplit(f, left, right, marks, rows);
    }
    if (MakesIntarsia(f)) {
        return DrawIntarsia(f, left, right, marks, rows);
    }
    return 0;
}

// Moves one part's columns in the pattern canvases but the full width of the function line. When
// both parts of a band are lifted, each lift copies the same function line rows to its own place.
// A negative `up` moves rows down.
void CraftCxNeckParts::LiftPart(int first, int last, int left, int right, int up,
                                int carrier) const {
    // An empty range or a zero lift ends here, so no carrier is written either; the lowest left
    // band of a split relies on this to stay where it is.
    if (last < first || right <= left || up == 0) {
        return;
    }
    const platform::Rect block = m_run.RowRect(first, last - first + 1, left, right - left);
    LiftPatternCells(m_run, block, up);
    const LockedCanvas& funcLine = m_run.FuncLine();
    // The source rows are kept, since the other part's lift of the same rows still has to read
    // them.
    MoveRect(funcLine, {0, block.top, funcLine.width, block.bottom}, QPoint(0, block.top - up),
             false, false);
    if (carrier != 0) {
        m_run.SetValue(first + up, funcline::kCarrier, carrier, last - first + 1);
    }
}

// Raises the top block first, then the cotton, then cuts the neck region into bands. The frame is
// copied because s changes on the way when the neck is narrowed.
int CraftCxNeckParts::DrawSplit(const Frame& frame, tagCraftCxSideState& left,
                                tagCraftCxSideState& right, tagCraftCxRowMarks& marks,
                                int rows) const {
    Frame f = frame;
    const CraftCxWorkingValues& v = m_run.Values();
    const int width = v.LeftWidening + v.RightWidening + 1 + m_run.StartNeedles();
    LiftBlock(m_run, m_run.RowRect(rows - f.h3, f.h3, 0, width), f.s, LiftedCanvases::KnitOnly);
    if (f.narrowing) {
        // The lift that sets the cotton block directly under the raised top block. Its top row T -
        // tb - 1 lands on rows - h3 + s - 1, one below the top block's new first row.
        const int l1 = f.s + (rows - f.h3) - (f.topRow - f.tb);
        LiftBlock(m_run,
                  m_run.RowRect(f.CottonBottom(), f.hc, 0,
                                v.BaseColumn + m_run.StartNeedles() + v.RightWidening),
                  l1, LiftedCanvases::KnitOnly);
    } else {
        // Without narrowing the cotton is not moved as one block but stacked in pairs, which
        // doubles its height to 2 * hc and leaves s - hc rows for the bands.
        InterleaveCotton(f);
        tagCraftCxFields& fields = m_run.Fields();
        // A band cannot be higher than the region: with s 52 and hc 14 a split value of 60 becomes
        // 38. This changes the run's own field, so later readers see the lowered value.
        fields.VNeckSplitValue = std::min(fields.VNeckSplitValue, f.s - f.hc);
    }
    if (f.narrowing) {
        // Added only after both blocks are lifted: their lifts use the smaller s, while the bands
        // and the returned count use the full one.
        f.s += f.cotton + 4;
    }
    const int added = f.s;
    const int n = m_run.Fields().VNeckSplitValue;
    const bool pairs = n == 0 || n == kPairRows;
    // The clips move by the same band height that the cut below uses, so pairs have to be passed
    // as 2 even when the split value is 0.
    MoveClipRows(f, left, right, pairs ? kPairRows : n);
    const int marked = pairs ? CutPairs(f) : CutBands(f, n);
    marks[tagCraftCxRowMarks::NeckPartRows] = added;
    marks[tagCraftCxRowMarks::NeckPartFirst] = m_run.LineOfRow(marked);
    marks[tagCraftCxRowMarks::NeckPartSecond] = m_run.LineOfRow(marked);
    return added;
}

// The cotton block's pairs of rows, from the top down, go up so that each
// right pair stands above its left pair.
void CraftCxNeckParts::InterleaveCotton(const Frame& f) const {
    const int yarn7 = Setting(CraftCxYarn7);
    for (int i = 0; i < f.hc / 2; ++i) {
        // Pair i counts from the top of the cotton. With s 52 the top pair goes up 50 on the left
        // and 52 on the right, the next pair 48 and 50, so the four pairs land without a gap or an
        // overlap. Working downward keeps a lower pair from landing on one that has not moved yet.
        const int first = f.CottonTop() - 1 - 2 * i;
        LiftPart(first, first + 1, 0, f.centre, f.s - 2 * i - 2);
        LiftPart(first, first + 1, f.centre, f.centre + f.rightWidth, f.s - 2 * i, yarn7);
    }
    if (m_run.Values().Yarn2Position == 0) {
        return;
    }
    // The row where the upper row of the highest right pair landed; that pair loses the cells up
    // to the base column, and its lower row takes the carrier of Yarn3.
    const int top = f.CottonTop() + f.s;
    m_run.SetValue(top - 1, funcline::kCarrier, Setting(CraftCxYarn3));
    for (const int row : {top, top - 1}) {
        FillRowBlank(m_run.Knit(), m_run.LineOfRow(row), m_run.Values().BaseColumn, false);
    }
}

// A clip row above its neck base follows the band it lies in: the left one
// to the top of the left band below it, the right one into its right band.
void CraftCxNeckParts::MoveClipRows(const Frame& f, tagCraftCxSideState& left,
                                    tagCraftCxSideState& right, int band) const {
    if (band <= 0) {
        return;
    }
    if (left.ClipRow > f.leftBase) {
        const int d = left.ClipRow - f.leftBase;
        // A clip exactly on a band's last row still belongs to that band. With band 10, 25 rows
        // above the base gives 20 and 20 rows gives 10, the lifts of the left bands those rows lie
        // in.
        const int below = d % band == 0 ? d - band : band * (d / band);
        left.ClipRow += below - 1;
    }
    if (right.ClipRow > f.rightBase) {
        const int d = right.ClipRow - f.rightBase;
        // The right part's lift is one band more than the left's, hence the rounding up: 25 rows
        // above the base with band 10 gives 30, less one row.
        right.ClipRow += band * ((d + band - 1) / band) - 1;
    }
}

// Cuts the region into bands counted from its bottom, with the remainder as a shorter band on top.
// With region 25 and band 10 the top 5 rows go up 20 on the left and 25 on the right, the next
// band 10 and 20, the lowest 0 and 10. The 25 rows of each part then fill 50 rows.
int CraftCxNeckParts::CutBands(const Frame& f, int band) const {
    const int region = f.s - f.hc;
    const int top = f.CottonBottom() - 1;
    const int mid = m_run.Fields().MiddleNeedles;
    const int half = (mid + 1) / 2;
    // The middle needles lie between the parts and are not lifted. With centre 100, five middle
    // needles and no needles-only row, the left part ends before column 97 and the right one
    // starts at 102.
    const int leftEnd = f.centre - half - f.w0Left;
    const int rightStart = mid + f.centre + f.w0Right - half;
    const int rightEnd = rightStart + f.rightWidth;
    const int yarn3 = Setting(CraftCxYarn3);
    const int u = region % band;
    int marked = top - u;
    // The remainder has to go first, because the full bands below it are lifted onto its old rows.
    if (u > 0) {
        LiftPart(top - u + 1, top, 0, leftEnd, region - u);
        LiftPart(top - u + 1, top, rightStart, rightEnd, region, yarn3);
    }
    const int bands = region / band;
    for (int b = 0; b < bands; ++b) {
        const int first = top - u - band * (b + 1) + 1;
        LiftPart(first, first + band - 1, 0, leftEnd, region - u - band * (b + 1));
        LiftPart(first, first + band - 1, rightStart, rightEnd, region - u - band * b, yarn3);
        // After the loop this is the top row of the lowest left band, which has not moved; without
        // a full band it stays at the row under the remainder.
        marked = first + band - 1;
    }
    MarkBelowBands(f, top - u - band * bands, rightStart);
    return marked;
}

// The bands of CutBands with a fixed height of two and no gap for middle needles. For region 6 the
// pairs go up 4, 2 and 0 on the left and 6, 4 and 2 on the right.
int CraftCxNeckParts::CutPairs(const Frame& f) const {
    const int region = f.s - f.hc;
    const int top = f.CottonBottom() - 1;
    const int leftEnd = f.centre - f.w0Left;
    const int rightStart = f.centre + f.w0Right;
    const int yarn3 = Setting(CraftCxYarn3);
    int marked = top;
    for (int l = 0; l < region / kPairRows; ++l) {
        const int first = top - 2 * l - 1;
        LiftPart(first, first + 1, 0, leftEnd, region - 2 - 2 * l);
        LiftPart(first, first + 1, rightStart, rightStart + f.rightWidth, region - 2 * l, yarn3);
        marked = first + 1;
    }
    MarkBelowBands(f, top - region / kPairRows * kPairRows, rightStart);
    return marked;
}

// The v-neck's mark under the lowest band, where the two parts part.
void CraftCxNeckParts::MarkBelowBands(const Frame& f, int row, int rightColumn) const {
    // With middle needles the parts do not meet at one column, so there is no single place for the
    // mark.
    if (Setting(CraftCxVNeckMark) == 0 || m_run.Fields().MiddleNeedles != 0) {
        return;
    }
    const int line = m_run.LineOfRow(row);
    const int bed = f.neckBed;
    // Both cells take the bed of the left part's neck start, one mark colour for each side of the
    // boundary.
    SetRowPixels(m_run.Knit(), line, rightColumn - 1, m_run.Colors().GetMarkColor(bed, true), 1,
                 false);
    SetRowPixels(m_run.Knit(), line, rightColumn, m_run.Colors().GetMarkColor(bed, false), 1,
                 false);
}

// Needs far less room than the split, because left and right are knitted in the same rows: the
// piece grows by two rows with narrowing and by four without.
int CraftCxNeckParts::DrawIntarsia(const Frame& f, tagCraftCxSideState& left,
                                   tagCraftCxSideState& right, tagCraftCxRowMarks& marks,
                                   int rows) const {
    const CraftCxWorkingValues& v = m_run.Values();
    const int width = v.LeftWidening + v.BaseColumn + v.RightWidening + m_run.StartNeedles();
    const int blockWidth = v.BaseColumn + m_run.StartNeedles() + v.RightWidening;
    const int below = f.topRow - f.tb;  // T - TB
    const int lift = f.narrowing ? kNarrowedIntarsiaRows : kIntarsiaRows;
    LiftBlock(m_run, m_run.RowRect(rows - f.h3, f.h3, 0, width), lift, LiftedCanvases::KnitOnly);
    int marked = below - f.hc + 2;
    if (f.narrowing) {
        // With narrowing the cotton block moves up in one piece and only the region under it is
        // opened.
        LiftBlock(m_run, m_run.RowRect(below - f.hc, f.hc, 0, blockWidth), lift);
        OpenIntarsiaRegion(f, f.hc);
    } else {
        // Two rows more than hc, so the block also takes the two topmost rows of the neck region
        // with it.
        const int m2 = f.cotton + (m_run.Fields().PullBoard != 0 ? 4 : 6);
        LiftBlock(m_run, m_run.RowRect(below - m2, m2, 0, blockWidth), lift);
        const int rightEnd = f.centre + f.rightWidth;
        // The left part has to move before the right one. Both moves carry whole function line
        // rows, and the right part lands on rows below - m2 + 4 to + 7, which are the left part's
        // source.
        LiftPart(below - m2 + 4, below - m2 + 7, 0, f.centre, -2);
        LiftPart(below - m2 + 6, below - m2 + 9, f.centre, rightEnd, -2);
        m_run.SetValue(below - m2 + 6, funcline::kCarrier, Setting(CraftCxYarn7), 2);
        // Only the cells come down by one row here; the function line of these rows is written by
        // FillIntarsia next.
        LiftPatternCells(m_run,
                         m_run.RowRect(below - m2 + 10, m2 - 6, f.centre, rightEnd - f.centre), -1);
        // Has to follow the moves, since the yarn is assigned by where knitted cells now stand.
        FillIntarsia(f, below - m2 + 9, below + 2, Setting(CraftCxYarn1), Setting(CraftCxYarn7));
        OpenIntarsiaRegion(f, m2);
        marked = below - m2 + 2;
    }
    FollowIntarsiaClips(left, right);
    // The narrowed variant adds the two rows it lifts the top block by.
    marks[tagCraftCxRowMarks::NeckPartRows] = lift;
    marks[tagCraftCxRowMarks::NeckPartFirst] = m_run.LineOfRow(marked);
    marks[tagCraftCxRowMarks::NeckPartSecond] = m_run.LineOfRow(marked);
    return lift;
}

// Staggers the parts at the bottom of the region. The right part's first two rows stay and take
// the carrier of Yarn3, the left part starts two rows higher, and from the fourth row on both
// share intarsia rows.
void CraftCxNeckParts::OpenIntarsiaRegion(const Frame& f, int above) const {
    const int top = f.topRow - f.tb - above;  // the first row above the region
    const int count = f.s - above;
    LiftPart(top - count, top - 1, 0, f.centre, 2);
    // Starts two rows up and rises by one, which leaves a single free row above the two that stay,
    // at the height where the left part now begins.
    LiftPart(top - count + 2, top - 1, f.centre, f.centre + f.rightWidth, 1);
    m_run.SetValue(top - count, funcline::kCarrier, Setting(CraftCxYarn3), 2);
    // Starts at the fourth row, above the two rows whose carrier was just set, because the fill
    // resets the carrier of its rows to 0.
    FillIntarsia(f, top - count + 3, top, Setting(CraftCxYarn5), Setting(CraftCxYarn3));
    if (Setting(CraftCxVNeckMark) != 0 && m_run.Fields().MiddleNeedles == 0) {
        const int line = m_run.LineOfRow(top - count + 2);
        SetRowPixels(m_run.Knit(), line, f.centre - 1, m_run.Colors().GetMarkColor(f.neckBed, true),
                     1, false);
        SetRowPixels(m_run.Knit(), line, f.centre, m_run.Colors().GetMarkColor(f.neckBed, false), 1,
                     false);
    }
}

void CraftCxNeckParts::FillIntarsia(const Frame& f, int first, int last, int leftYarn,
                                    int rightYarn) const {
    if (last < first) {
        return;
    }
    const LockedCanvas& knit = m_run.Knit();
    const LockedCanvas& intarsia = m_run.Intarsia();
    const int rightEnd = std::min(f.centre + f.rightWidth, knit.width);
    for (int row = first; row <= last; ++row) {
        const int line = m_run.LineOfRow(row);
        // Rows above or below the canvas are passed over, so the range may reach past its edge.
        if (!knit.HasLine(line)) {
            continue;
        }
        for (int column = 0; column < rightEnd; ++column) {
            const int yarn = column < f.centre ? leftYarn : rightYarn;
            // Empty knit cells clear the intarsia cell too, which removes yarn left from before
            // the move.
            intarsia.Line(line)[column] = knit.Line(line)[column] != 0 ? CellValue(yarn) : 0;
        }
    }
    const int count = last - first + 1;
    m_run.SetValue(first, funcline::kWeaveMode, kIntarsiaCode, count);
    m_run.SetValue(first, funcline::kWeaveMode2, 1, count);
    // The yarns come from the intarsia canvas in these rows, so the carrier that the lifted rows
    // brought along is removed.
    m_run.SetValue(first, funcline::kCarrier, 0, count);
}

// A clip above the neck start moves with the opened rows; the right one
// takes the direction that its new distance to the left clip gives.
void CraftCxNeckParts::FollowIntarsiaClips(tagCraftCxSideState& left,
                                           tagCraftCxSideState& right) const {
    // The flag is set while the neck is drawn, when a side's neck starts below its clip row;
    // without it the clips keep their rows.
    if (m_run.Values().NeckBelowClip == 0) {
        return;
    }
    if (left.ClipRow > 0) {
        left.ClipRow += 2;
    }
    if (right.ClipRow < 1) {
        return;
    }
    if (left.ClipRow > 0) {
        // The 2 takes back the left clip's raise, so the parity is that of the old rows. Clips at
        // 100 and 97 give 102 - 97 - 2 = 3, odd, and the right clip gets the opposite direction.
        // The right row may be raised only after this test.
        const bool even = (left.ClipRow - right.ClipRow - 2) % 2 == 0;
        right.ClipDir = even ? left.ClipDir : 1 - left.ClipDir;
    }
    right.ClipRow += 1;
}

// The deductions add up to hc in both cases, so this is s - hc: s 52 with 10 cotton rows and no
// pull board gives 38.
int CraftCxNeckParts::OneVRows(const Frame& f) const {
    const int pullBoard = m_run.Fields().PullBoard != 0 ? 0 : 2;
    return f.s - f.cotton - pullBoard - 2;
}

// Without middle needles the first data row's knitting rows are not counted, so they stay below
// with the left part.
int CraftCxNeckParts::RightNeckRows() const {
    const CraftCxTotals& totals = m_run.Totals();
    int rows = totals.GetPartRows(PartRightNeck, 0);
    if (m_run.Fields().MiddleNeedles == 0) {
        const auto first = m_run.Parts().Rows(totals.GridOf(PartRightNeck)).GetRowData(0);
        rows -= first ? first->RowsPerTime() : 0;
    }
    return rows;
}

// Lifts the cotton block and the right part by the same amount, so they stay together, while the
// left part stays below except for its top row.
int CraftCxNeckParts::DrawOneV(const Frame& f, const tagCraftCxSideState& left,
                               const tagCraftCxSideState& right, tagCraftCxRowMarks& marks,
                               int rows) const {
    const CraftCxWorkingValues& v = m_run.Values();
    const int s = OneVRows(f);
    const int nR = RightNeckRows();
    const int below = f.topRow - f.tb;  // T - TB
    const int l1 = s + (rows - f.h3) - below;
    const int width = v.LeftWidening + v.RightWidening + 1 + m_run.StartNeedles();
    LiftBlock(m_run, m_run.RowRect(rows - f.h3, f.h3, 0, width), s);
    LiftBlock(
        m_run,
        m_run.RowRect(below - f.hc, f.hc, 0, v.BaseColumn + m_run.StartNeedles() + v.RightWidening),
        l1);
    const int partTop = below - f.hc - 1;
    const int rightStart = f.centre + f.w0Right;
    LiftPart(partTop - nR + 1, partTop, rightStart, rightStart + f.rightWidth, l1);
    // The left part's top row only in the pattern canvases.
    LiftPatternCells(m_run, m_run.RowRect(partTop, 1, 0, f.centre - f.w0Left), l1);
    // The row passed is the left part's top row now that the one above it has gone up.
    JoinOneV(f, left, right, partTop - 1, nR);
    marks[tagCraftCxRowMarks::NeckPartRows] = s;
    marks[tagCraftCxRowMarks::NeckPartFirst] = m_run.LineOfRow(partTop);
    // Height less the lifted cotton block's new bottom row, s + rows - h3 - hc, and less the split
    // value.
    marks[tagCraftCxRowMarks::NeckPartSecond] =
        m_run.Height() + f.h3 + f.hc - rows - s - m_run.Fields().VNeckSplitValue;
    return s;
}

// Rewrites row q and the row rightRows + 1 above it so that the parts are joined across the neck.
// From p2 to p3 the needles alternate, from p3 to p4 the left part's stitch runs through, and from
// p4 the right part's.
void CraftCxNeckParts::JoinOneV(const Frame& f, const tagCraftCxSideState& left,
                                const tagCraftCxSideState& right, int q, int rightRows) const {
    const tagCraftCxFields& fields = m_run.Fields();
    const CraftCxTotals& totals = m_run.Totals();
    const int x0 = f.centre;
    const int qUpper = q + rightRows + 1;
    const int mid = fields.MiddleNeedles;
    int mL = m_run.Values().BaseColumn - totals.GetPartNeedles(PartLeftBody, false, false);
    // Keeps mL at least the cotton's width left of the centre column.
    mL = std::min(mL, x0 - left.CottonWidth);
    // With narrowing mL cancels out and p2 is the centre column itself.
    const int x = totals.GetVNeckNarrowing() == 0
                      ? left.CottonWidth - left.Width + fields.LeftNeedles
                      : x0 - mL;
    const auto first = m_run.Parts().Rows(totals.GridOf(PartRightNeck)).GetRowData(0);
    const int firstNeedle = mid == 0 && first ? first->Needle : 0;
    const int a = totals.GetPartNeedles(PartLeftNeck, true, false) + firstNeedle;
    const int adj = firstNeedle;
    const int p2 = mL + x;
    const int p3 = p2 + a;
    const int p4 = x0 + adj;
    const int leftNeckFinal = totals.GetPartNeedles(PartLeftNeck, false, false);
    // p4 cancels out, so the end is p3 + mid, less the needles of a negative left neck count: p3
    // 108, mid 4 and a count of -1 give 111.
    const int p4End = p4 + mid - (p4 - p3) + std::min(leftNeckFinal, 0);
    const int p5Width = totals.GetPartNeedles(PartRightNeck, false, false) - adj;
    const std::uint8_t kl = MirrorColorForBed(left.LastKnit, 1);
    const std::uint8_t kr = MirrorColorForBed(right.LastKnit, 1);
    const auto hide = CellValue(Setting(CraftCxHideColor));
    const LockedCanvas& knit = m_run.Knit();
    const auto pattern = [&](int row, int from, int count, std::uint8_t even, std::uint8_t odd) {
        for (int i = 0; i < count; ++i) {
            SetRowPixels(knit, m_run.LineOfRow(row), from + i, i % 2 == 0 ? even : odd, 1, false);
        }
    };
    // The two rows complement each other: row q hides the needles at even offsets and knits the
    // odd ones, the upper row does the reverse, so each needle is knitted once over the two.
    pattern(q, p2, a, hide, kl);
    pattern(qUpper, p2, a, kl, hide);
    for (const int row : {q, qUpper}) {
        SetRowPixels(knit, m_run.LineOfRow(row), p3, kl, p4 - p3, false);
        SetRowPixels(knit, m_run.LineOfRow(row), p4, kr, p4End - p4, false);
        if (fields.TakeMiddlePin != 0) {
            // Written after the solid stretches, which could otherwise cover the hidden needle
            // left of the centre.
            SetRowPixels(knit, m_run.LineOfRow(row), x0 - 1, hide, 1, false);
        }
    }
    pattern(qUpper, p4End, p5Width, kr, hide);
    SetRowPixels(knit, m_run.LineOfRow(q + 1), p4End - 1, kOutsideCode, 1, false);
    const auto body = CellValue(Setting(CraftCxSectionBody));
    m_run.SetSections(
        q, {body, CellValue(Setting(CraftCxSectionTurnNeedle)), CellValue(Setting(CraftCxYarn5))},
        2);
    const auto neck = CellValue(Setting(CraftCxSectionNeck));
    for (const funcline::ItemId item : {funcline::ItemId{10, 1}, {11, 1}, {12, 1}}) {
        // The count runs down the canvas from the line of row q + 1, so it covers that row and row
        // q.
        m_run.FuncLines().ReplaceFuncLineValue(m_run.LineOfRow(q + 1), 2, item, neck, body);
    }
}

}  // namespace velmar
