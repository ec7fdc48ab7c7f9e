/*
 * Inserts two knit rows under the block at the top of the piece and gives them their yarns. Draw
 * works out the block's lowest row from the count of rows drawn so far, lifts the block on the
 * knit canvas and fills the gap, first the band under the right part and then, through
 * DrawLeftSide, the columns up to that band. Draw does not advance the run itself: the caller
 * learns of the extra rows from the return value and the row marks.
 */
#include "flatmachine/craft/generator/CraftCxVNeckIntarsia.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

namespace velmar {
namespace {

constexpr int kInsertedRows = 2;
// The pull board's rows at the top, on one system and on several.
constexpr int kOneSystemPullRows = 7;
constexpr int kVNeckPullRows = 9;

}  // namespace

CraftCxVNeckIntarsia::CraftCxVNeckIntarsia(const CraftCxRun& run, int widening)
    : m_run(run), m_widening(widening) {}

// Draw subtracts this height to find the block's lowest row. With 200 rows and a pull board on one
// system it is 7, so the new rows become 193 and 194.
int CraftCxVNeckIntarsia::TopBlockRows() const {
    if (m_run.Fields().PullBoard != 0) {
        return m_run.IsOneSystem() ? kOneSystemPullRows : kVNeckPullRows;
    }
    return m_run.Totals().GetRubbishHeight() + 1;
}

int CraftCxVNeckIntarsia::Draw(const tagCraftCxSideState& right, tagCraftCxRowMarks& marks,
                               int rows) const {
    marks[tagCraftCxRowMarks::VNeckIntarsiaRows] = kInsertedRows;
    const int lower = rows - TopBlockRows();
    const int width = m_widening + m_run.StartNeedles() + 1;
    // The lift must come before any drawing, since rows `lower` and `lower + 1` hold the block's
    // own stitches until then.
    LiftBlock(m_run, m_run.RowRect(lower, rows - lower, 0, width), kInsertedRows,
              LiftedCanvases::KnitOnly);

    const int middle = m_run.Values().BaseColumn + m_run.Values().LeftHalf;
    const int bandLeft = middle + right.Width - m_run.Fields().RightNeedles;
    // The right end is exclusive: it is used only to get the band's pixel count.
    const int bandRight = middle + right.CottonWidth;
    const std::uint8_t band = MirrorColorForBed(right.LastKnit, kFrontRibbing);
    for (const int row : {lower, lower + 1}) {
        SetRowPixels(m_run.Knit(), m_run.LineOfRow(row), bandLeft, band, bandRight - bandLeft,
                     false);
    }
    DrawLeftSide(lower, bandLeft, right.LastKnit);
    return kInsertedRows;
}

void CraftCxVNeckIntarsia::DrawLeftSide(int lower, int bandLeft, int bed) const {
    const int base = m_run.Values().BaseColumn;
    const bool pullBoard = m_run.Fields().PullBoard != 0;
    if (pullBoard) {
        for (const int row : {lower, lower + 1}) {
            FillRowBlank(m_run.Knit(), m_run.LineOfRow(row), base, false);
        }
    } else {
        // A 1x1 band whose phase follows the canvas column, turned on the
        // upper row.
        const std::uint8_t band = MirrorColorForBed(bed, kFrontRibbing);
        // With a base column of 10, column 10 gets the band code on the lower row and column 11 on
        // the upper.
        for (int column = base; column < bandLeft; ++column) {
            const bool even = column % 2 == 0;
            SetRowPixels(m_run.Knit(), m_run.LineOfRow(lower), column, even ? band : kOutsideCode,
                         1, false);
            SetRowPixels(m_run.Knit(), m_run.LineOfRow(lower + 1), column,
                         even ? kOutsideCode : band, 1, false);
        }
    }
    const int yarn3 = m_run.Setting(CraftCxYarn3);
    const int yarn7 = m_run.Setting(CraftCxYarn7);
    const auto sections = [&](int row, int yarn) {
        m_run.SetSections(row,
                          {CellValue(m_run.Setting(CraftCxSectionSplitYarn)),
                           CellValue(m_run.Setting(CraftCxSectionTurnNeedle)), CellValue(yarn)});
    };
    // Both yarns get one row each; the pull board only swaps their order.
    sections(lower, pullBoard ? yarn7 : yarn3);
    sections(lower + 1, pullBoard ? yarn3 : yarn7);
}

}  // namespace velmar
