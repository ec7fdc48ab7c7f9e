/*
 * Opens rows at the neck base of the two halves and fills them with codes that close the middle
 * neck needles. The public calls measure a Shape from the side states, the settings and the row
 * under the base, and RowsOf turns it into the number of rows to insert. DrawCNeckSplit sends
 * modes 1 and 2 to DrawFallBand and any other mode to DrawClosingDiagonal. Both lift the drawn
 * rows out of the way, write cells and row sections into the gap, and draw the flag rows last. The
 * Shape is read from the canvas, so the row count has to be asked for before drawing.
 */
#include "flatmachine/craft/generator/CraftCxCNeckSplit.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxNeckGeometry.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>

namespace velmar {
namespace {

// The CNeckMode techniques.
enum CNeckTechnique {
    // A mode outside 1 to 8 falls to the defaults of RowsOf and DrawDiagonal, a diagonal of
    // narrowing codes. Mode 8 shares that row count but has its own pattern.
    CNeckMainFall = 1,
    CNeckRubbishFall = 2,
    CNeckSingle1 = 3,
    CNeckSingle2 = 4,
    CNeckSingle3 = 5,
    CNeckDouble1 = 6,
    CNeckDouble2 = 7,
    CNeckSkip = 8,
};

// The right part's shoulder wider than its neck by more than this takes
// two flag rows.
constexpr int kFlagWidening = 3;
// DrawFlagRows draws exactly two rows and Shape::flag carries this number into the row counts, so
// they must change together.
constexpr int kFlagRows = 2;
// Fourteen ribbing rows and the two fall rows above them.
constexpr int kCNeckMainFallRows = 16;
// The kBandRows rows of the band and the two fall rows.
constexpr int kRubbishFallRows = 14;
// The band is drawn in pairs of rows, so this has to stay even.
constexpr int kBandRows = 12;

// These codes pass through a bed mirror when written: kTuck for the bed opposite the neck's, the
// others through Cells::K for the neck's own bed.
constexpr std::uint8_t kFall = 15;
constexpr std::uint8_t kRubbishFallCode = 17;
constexpr std::uint8_t kTuck = 5;
constexpr std::uint8_t kRight1 = 21;
constexpr std::uint8_t kRight2 = 41;
constexpr std::uint8_t kRight3 = 61;
constexpr std::uint8_t kRight4 = 81;

}  // namespace

// Measured once per call, before anything is lifted, and handed on unchanged. The bed and the
// first used column could not be read again later, because drawing changes the row they come from.
struct CraftCxCNeckSplit::Shape {
    bool valid = false;
    int base = 0;       // NB
    int centre = 0;     // X0
    int middle = 0;     // Mid
    int first = 0;      // the neck's first column, X0 - hM
    int width = 0;      // W
    int flag = 0;       // F
    int lower = 0;      // k: the rows the fall band leaves under it
    int bed = 0;        // b
    int firstUsed = 0;  // Q
    int mode = 0;
    int rightNeckWidth = 0;
    int rightYarn3Width = 0;
    int Last() const { return first + middle - 1; }
};

// The cells of the mode, turned to the neck's bed, with the highest row
// written.
class CraftCxCNeckSplit::Cells {
public:
    Cells(const CraftCxRun& run, int bed) : m_run(run), m_bed(bed) {}

    // kOutsideCode and kEmptyCode are written without this mirroring.
    std::uint8_t K(std::uint8_t code) const { return MirrorColorForBed(m_bed, code); }
    // Also records the row, whatever the code, since DrawClosingDiagonal derives the height of its
    // sections and the place of the flag rows from Top.
    void Put(int row, int column, std::uint8_t code) const {
        SetRowPixels(m_run.Knit(), m_run.LineOfRow(row), column, code, 1, false);
        m_top = std::max(m_top, row);
    }
    void Span(int row, int first, int count, std::uint8_t code) const {
        for (int column = first; column < first + count; ++column) {
            Put(row, column, code);
        }
    }
    // `code` and 0 in turn from `first`, starting with 0 when `gapFirst`.
    void Alternate(int row, int first, int count, std::uint8_t code, bool gapFirst) const {
        // With five cells this gives code, 0, code, 0, code, or 0, code, 0, code, 0 when the gap
        // comes first. The gaps are written too, so they replace what stood there.
        for (int i = 0; i < count; ++i) {
            Put(row, first + i, (i % 2 == 0) != gapFirst ? code : kEmptyCode);
        }
    }
    int Top() const { return m_top; }

private:
    const CraftCxRun& m_run;
    int m_bed;
    // Mutable because the drawing methods share one const object; -1 means that nothing has been
    // written.
    mutable int m_top = -1;
};

CraftCxCNeckSplit::CraftCxCNeckSplit(const CraftCxRun& run, int widening)
    : m_run(run), m_widening(widening) {}

CraftCxCNeckSplit::Shape CraftCxCNeckSplit::ShapeOf(const tagCraftCxSideState& left,
                                                    const tagCraftCxSideState& right) const {
    const CraftCxNeckGeometry geometry(m_run);
    Shape s;
    s.base = geometry.LeftBase(left);
    // Differing bases make the shape invalid, and RowsOf then answers 0.
    s.valid = geometry.RightBase(right) == s.base;
    s.centre = geometry.CentreColumn();
    s.middle = m_run.Fields().MiddleNeedles;
    // An odd count puts the extra needle left of the centre: 5 needles around centre 50 cover
    // columns 47 to 51.
    s.first = s.centre - (s.middle + 1) / 2;
    s.width = m_widening + 1 + m_run.StartNeedles();
    // Only the right half counts. A Yarn3Width of 15 against a NeckWidth of 10 gives two flag
    // rows; 13 against 10 gives none, as the limit itself does not count.
    s.flag = right.Yarn3Width - right.NeckWidth > kFlagWidening ? kFlagRows : 0;
    s.lower = m_run.Fields().VNeckSplit != 0 ? 4 : 2;
    s.mode = m_run.Setting(CraftCxCNeckMode);
    const bool diagonal = s.mode < CNeckMainFall || s.mode > CNeckSkip;
    const int line = m_run.LineOfRow(s.base - 1);
    // For a narrowing diagonal the cell read is the left one of the two that DrawClosingDiagonal
    // leaves standing under the neck.
    const int tested = diagonal ? s.first + s.middle - 2 : s.first;
    s.bed = GetPixel(m_run.Knit(), line, tested) == kBackKnitCode ? kBackBed : 0;
    s.firstUsed = GetFirstUsedColumn(m_run.Knit(), line);
    s.rightNeckWidth = right.NeckWidth;
    s.rightYarn3Width = right.Yarn3Width;
    return s;
}

// Has to agree with what the drawing methods fill. For a diagonal that is the rows from the base
// to its top, one row for the lifted left part of the row under the base, and the flag rows.
int CraftCxCNeckSplit::RowsOf(const Shape& s) const {
    if (!s.valid) {
        return 0;
    }
    const int mid = s.middle;
    switch (s.mode) {
        case CNeckMainFall:
            return s.flag + kCNeckMainFallRows;
        case CNeckRubbishFall:
            // The two extra rows lie under the band and take the outside marks that
            // DrawRubbishBand sets left of the first used column.
            return s.flag + kRubbishFallRows + (s.firstUsed > 1 ? 2 : 0);
        case CNeckSingle1:
            // Without flag rows, 5 needles give 9 rows: the diagonal fills 8, the last only
            // because the count is odd, and the lifted line takes the ninth.
            return mid + s.flag + 3 + mid % 2;
        case CNeckSingle2:
        case CNeckDouble2:
            return 2 * mid + s.flag + 3;
        case CNeckSingle3:
        case CNeckDouble1:
            return 2 * mid + s.flag + 2;
        default:
            // The correction keeps the number even: 4 needles and 5 needles both give 6 rows.
            return mid + s.flag + 1 + (mid % 2 == 0 ? 1 : 0);
    }
}

int CraftCxCNeckSplit::GetCNeckSplitRows(const tagCraftCxSideState& left,
                                         const tagCraftCxSideState& right) const {
    return RowsOf(ShapeOf(left, right));
}

int CraftCxCNeckSplit::DrawCNeckSplit(tagCraftCxSideState& left, tagCraftCxSideState& right,
                                      tagCraftCxRowMarks& marks, int rows) const {
    const Shape s = ShapeOf(left, right);
    const int n = RowsOf(s);
    // Nothing has been touched at this point, so differing bases leave canvas, states and marks as
    // they were.
    if (n == 0) {
        return 0;
    }
    const bool fallBand = s.mode == CNeckMainFall || s.mode == CNeckRubbishFall;
    const int position = fallBand ? DrawFallBand(s, rows) : DrawClosingDiagonal(s, rows);
    for (tagCraftCxSideState* side : {&left, &right}) {
        // The comparison is strict: a clip row equal to the base keeps its value.
        if (side->ClipRow > s.base) {
            side->ClipRow += n;
        }
    }
    marks.Shift(position, n);
    marks[tagCraftCxRowMarks::SplitRows] = n;
    marks[tagCraftCxRowMarks::SplitRow] = m_run.LineOfRow(position);
    return n;
}

void CraftCxCNeckSplit::LiftRows(int first, int last, int left, int right, int up) const {
    // An empty range is allowed, as when no drawn rows remain above the part that stays under the
    // fall rows.
    if (last < first) {
        return;
    }
    LiftBlock(m_run, m_run.RowRect(first, last - first + 1, left, right - left), up);
}

void CraftCxCNeckSplit::LiftLeftOfBase(const Shape& s, int up) const {
    // Takes columns 0 to first - 1. The callers set the sections of the target row themselves.
    LiftPatternCells(m_run, m_run.RowRect(s.base - 1, 1, 0, s.first), up);
}

// With base 100, 16 rows and lower 2, the rows from 102 up move to 118, rows 100 and 101 move to
// 114 and 115, the fall rows take 116 and 117, and rows 100 to 113 are open for the band.
int CraftCxCNeckSplit::DrawFallBand(const Shape& s, int rows) const {
    const int n = RowsOf(s);
    const int nb = s.base;
    const Cells cells(m_run, s.bed);
    // The upper part has to move first, because the rows below it are lifted into the space it
    // leaves.
    LiftRows(nb + s.lower, rows - 1, 0, s.width, n);
    const int fall = nb + s.lower + n - 2;
    for (const int row : {fall, fall + 1}) {
        cells.Span(row, s.first, s.middle, cells.K(kFall));
        // Mode 2 also lets the needles from the first used column up to the neck fall.
        if (s.mode == CNeckRubbishFall) {
            cells.Span(row, s.firstUsed, s.first - s.firstUsed, cells.K(kRubbishFallCode));
        }
    }
    m_run.SetSections(fall,
                      {CellValue(m_run.Setting(CraftCxSectionFall)),
                       CellValue(m_run.Setting(CraftCxSectionTurnNeedle))},
                      2);
    LiftRows(nb, nb + s.lower - 1, 0, s.width, n - 2);
    const int open = n - 2;  // rows nb .. nb + n - 3
    if (s.mode == CNeckMainFall) {
        const int turn = m_run.Setting(CraftCxSectionTurnNeedle);
        m_run.SetSections(nb,
                          {CellValue(m_run.Setting(CraftCxSectionAutoInsert)), CellValue(turn),
                           CellValue(m_run.Setting(CraftCxYarn5))},
                          open);
        m_run.SetValue(nb, funcline::kDensity, m_run.Setting(CraftCxSectionBody), open);
        m_run.SetValue(nb, funcline::kSecondDensity, turn, open);
        // The highest open row. Counting down from it come six full rows, four staggered and four
        // full, so the lowest, top - 13, is the first row above the flag rows.
        const int top = nb + n - 3;
        for (int row = top - 5; row <= top; ++row) {
            cells.Span(row, s.first, s.middle, cells.K(kFrontRibbing));
        }
        // Neighbouring staggered rows start on opposite cells, so each column is filled in two of
        // the four rows.
        cells.Alternate(top - 6, s.first, s.middle, cells.K(kFrontRibbing), false);
        cells.Alternate(top - 8, s.first, s.middle, cells.K(kFrontRibbing), false);
        cells.Alternate(top - 7, s.first, s.middle, cells.K(kFrontRibbing), true);
        cells.Alternate(top - 9, s.first, s.middle, cells.K(kFrontRibbing), true);
        for (int row = top - 13; row <= top - 10; ++row) {
            cells.Span(row, s.first, s.middle, cells.K(kFrontRibbing));
        }
        // Lifting by the open rows brings the left part level with the band's top row, directly
        // under the rows lifted before.
        LiftLeftOfBase(s, open);
        // Comes after the band's sections because it replaces them on the two lowest open rows.
        DrawFlagRows(s, nb, true);
        return nb - 1;
    }
    DrawRubbishBand(s, cells);
    DrawFlagRows(s, nb, true);
    // The row just under the band, whose lowest row is nb + n - 14. With 14 rows this is nb - 1;
    // flag rows and the extra outside rows raise it.
    return nb + n - 15;
}

void CraftCxCNeckSplit::DrawRubbishBand(const Shape& s, const Cells& cells) const {
    const int n = RowsOf(s);
    const int nb = s.base;
    const int q = s.firstUsed;
    const int top = nb + n - 3;
    if (q > 1) {
        // Above the flag rows and below the band: the first row marks columns 1 to q, the second
        // only q - 1 and q.
        cells.Span(nb + s.flag, 1, q, kOutsideCode);
        cells.Span(nb + s.flag + 1, q - 1, 2, kOutsideCode);
        const CraftCxTotals& totals = m_run.Totals();
        if (totals.PartHasOther(PartLeftBody, OtherCottonYarn)) {
            // Capped at q so that the count stays positive. With q 12 and g 9 columns 8 to 11 are
            // marked; with g equal to q only column 11, as in the other branch.
            const int g =
                std::min(q, m_run.Values().BaseColumn -
                                totals.GetPartNeedlesBefore(PartLeftBody, OtherCottonYarn));
            cells.Span(top, g - 1, q - g + 1, kOutsideCode);
        } else {
            cells.Put(top, q - 1, kOutsideCode);
        }
    }
    const int cNeck = m_run.Setting(CraftCxSectionCNeck);
    const int turn = m_run.Setting(CraftCxSectionTurnNeedle);
    m_run.SetSections(
        nb, {CellValue(cNeck), CellValue(turn), CellValue(m_run.Setting(CraftCxYarn1))}, n - 2);
    m_run.SetValue(nb, funcline::kDensity, cNeck, n - 2);
    m_run.SetValue(nb, funcline::kSecondDensity, turn, n - 2);
    // Pairs count down from the top: 0 and 1 are full, 2 and 3 staggered, 4 and 5 full again.
    for (int pair = 0; pair < kBandRows / 2; ++pair) {
        const int upper = top - 2 * pair;
        if (pair == 2 || pair == 3) {
            cells.Alternate(upper, s.first, s.middle, cells.K(kFrontRibbing), true);
            cells.Alternate(upper - 1, s.first, s.middle, cells.K(kFrontRibbing), false);
        } else {
            cells.Span(upper, s.first, s.middle, cells.K(kFrontRibbing));
            cells.Span(upper - 1, s.first, s.middle, cells.K(kFrontRibbing));
        }
    }
    // Tucks on the other bed hold the band to the shoulder left of the neck.
    const int lowest = top - kBandRows + 1;
    const int otherBed = s.bed == kBackBed ? 0 : kBackBed;
    bool tuck = true;
    // Tuck and ribbing codes take turns every fourth column. With the neck starting at 47 and q
    // 36, the lowest row gets columns 44, 40 and 36, and the top row the column to the right of
    // each.
    for (int x = s.first - 3; x >= q; x -= 4) {
        const std::uint8_t code = MirrorColorForBed(otherBed, tuck ? kTuck : kFrontRibbing);
        cells.Put(lowest, x, code);
        cells.Put(top, x + 1, code);
        tuck = !tuck;
    }
}

int CraftCxCNeckSplit::DrawClosingDiagonal(const Shape& s, int rows) const {
    const int n = RowsOf(s);
    const int nb = s.base;
    const Cells cells(m_run, s.bed);
    LiftRows(nb, rows - 1, 0, s.width, n);
    LiftLeftOfBase(s, n);
    // The lifted left part brought only its cells, so its new row is given body sections and Yarn5
    // here.
    m_run.SetRowSections(nb - 1 + n, m_run.Setting(CraftCxSectionBody),
                         m_run.Setting(CraftCxYarn5));
    const bool narrowing = s.mode < CNeckMainFall || s.mode > CNeckSkip;
    // Clears the neck except where the diagonal starts: with columns 47 to 51, a narrowing keeps
    // 50 and 51, the other modes keep only 51.
    SetRowPixels(m_run.Knit(), m_run.LineOfRow(nb - 1), s.first, kEmptyCode,
                 s.middle - (narrowing ? 2 : 1), false);
    const int top = DrawDiagonal(s, cells);
    const int autoInsert = m_run.Setting(CraftCxSectionAutoInsert);
    // Needs the diagonal drawn first, since its top row sets the height of these sections.
    m_run.SetSections(
        nb, {CellValue(autoInsert), CellValue(autoInsert), CellValue(m_run.Setting(CraftCxYarn5))},
        top - nb + 1);
    const bool above = narrowing || s.mode == CNeckSingle3 || s.mode == CNeckDouble1;
    // Has to follow SetSections: where the flag rows start on the diagonal's top row, that row
    // must end up with Yarn3.
    DrawFlagRows(s, above ? top + 1 : top, false);
    return nb - 1;
}

// Each mode works from the last neck column to the first while the rows go up. Mode 8,
// CNeckSingle1 and the default spend one row on a column, the others two.
int CraftCxCNeckSplit::DrawDiagonal(const Shape& s, const Cells& c) const {
    const int nb = s.base;
    const int mid = s.middle;
    const int last = s.Last();
    switch (s.mode) {
        case CNeckSingle1:
            c.Put(nb, last, kOutsideCode);
            for (int column = last - 1; column >= s.first; column -= 2) {
                c.Put(nb + 1, column, c.K(kBackMaskCode));
            }
            for (int i = 0; i < mid; ++i) {
                // An odd count ends on an even step, which takes kRight3: 5 needles give kRight1,
                // kRight2, kRight1, kRight2, kRight3, while 4 end on kRight2.
                const bool lastEven = i == mid - 1 && i % 2 == 0;
                c.Put(nb + 2 + i, last - i,
                      c.K(lastEven     ? kRight3
                          : i % 2 == 0 ? kRight1
                                       : kRight2));
            }
            if (mid % 2 != 0) {
                c.Put(nb + 2 + mid, s.first, kOutsideCode);
            }
            break;
        case CNeckSingle2:
            c.Put(nb, last, kOutsideCode);
            c.Span(nb + 1, s.first, mid, c.K(kBackMaskCode));
            for (int m = 0; m < mid; ++m) {
                c.Put(nb + 2 + 2 * m, last - m, c.K(m == mid - 1 ? kRight2 : kRight4));
                c.Put(nb + 3 + 2 * m, last - m, kOutsideCode);
            }
            break;
        case CNeckSingle3:
        case CNeckDouble1: {
            // CNeckDouble1 works two cells at a time, so its last step also writes the column just
            // left of the neck.
            const int cells = s.mode == CNeckDouble1 ? 2 : 1;
            c.Put(nb, last, kOutsideCode);
            for (int l = 0; l < mid; ++l) {
                c.Span(nb + 1 + 2 * l, last - l - (cells - 1), cells, c.K(kRight3));
                c.Span(nb + 2 + 2 * l, last - l - (cells - 1), cells, kOutsideCode);
            }
            break;
        }
        case CNeckDouble2:
            c.Put(nb, last, kOutsideCode);
            c.Span(nb + 1, s.first, mid - 1, c.K(kBackMaskCode));
            for (int j = 0; j < mid; ++j) {
                c.Put(nb + 2 + 2 * j, last - j, c.K(kRight3));
                // The partner cell runs one column ahead to the left, and in the last step lies
                // outside the neck.
                c.Put(nb + 2 + 2 * j, last - j - 1, c.K(kBackKnitCode));
                c.Put(nb + 3 + 2 * j, last - j, kOutsideCode);
                c.Put(nb + 3 + 2 * j, last - j - 1, c.K(kFrontMaskCode));
            }
            break;
        case CNeckSkip:
            for (int i = 0; i < mid; ++i) {
                // The five cells are placed so that kRight3 stands on column Last() - i. The
                // pattern therefore reaches one column past the neck on the right at the start and
                // three on the left at the end.
                const int from = s.first + mid - 4 - i;
                c.Put(nb + i, from, kOutsideCode);
                c.Put(nb + i, from + 1, c.K(kFrontRibbing));
                c.Put(nb + i, from + 2, kOutsideCode);
                c.Put(nb + i, from + 3, c.K(kRight3));
                c.Put(nb + i, from + 4, kOutsideCode);
            }
            if (mid % 2 == 0) {
                c.Span(nb + mid, s.first - 2, 3, kOutsideCode);
            }
            break;
        default: {
            // The bed goes into the choice of the code, so K is not applied to it again.
            const std::uint8_t code = m_run.Colors().GetNarrowingColor(s.bed, 0, true, false, 1);
            for (int i = 0; i < mid; ++i) {
                c.Span(nb + i, s.first + mid - 2 - i, 2, code);
            }
            if (mid % 2 == 0) {
                c.Span(nb + mid, s.first - 1, 2, kOutsideCode);
            }
            break;
        }
    }
    return c.Top();
}

void CraftCxCNeckSplit::DrawFlagRows(const Shape& s, int lower, bool fallBand) const {
    if (s.flag == 0) {
        return;
    }
    // With centre 50, neck width 10 and Yarn3 width 15, the lower row marks columns 59 to 64 and
    // the upper row 59 and 60.
    const int column = s.centre + s.rightNeckWidth - 1;
    SetRowPixels(m_run.Knit(), m_run.LineOfRow(lower), column, kOutsideCode,
                 s.rightYarn3Width - s.rightNeckWidth + 1, false);
    SetRowPixels(m_run.Knit(), m_run.LineOfRow(lower + 1), column, kOutsideCode, 2, false);
    const int autoInsert = m_run.Setting(CraftCxSectionAutoInsert);
    const int second = fallBand ? m_run.Setting(CraftCxSectionTurnNeedle) : autoInsert;
    m_run.SetSections(
        lower, {CellValue(autoInsert), CellValue(second), CellValue(m_run.Setting(CraftCxYarn3))},
        kFlagRows);
}

}  // namespace velmar
