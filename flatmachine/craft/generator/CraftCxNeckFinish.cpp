/*
 * Writes the last knit cells around a cut neck, working from the end rows of the finished sides.
 * The edge fills and the needle marks both go to the knit canvas, and the piece's kind (left side,
 * right side or whole) decides which of them apply. The neck must be drawn before, since a mark's
 * colour depends on the stitch already there.
 */
#include "flatmachine/craft/generator/CraftCxNeckFinish.h"

#include "flatmachine/craft/draw/CanvasFills.h"
#include "flatmachine/craft/draw/StitchColors.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>

namespace velmar {
namespace {

// The second key of a neck colour run follows the first.
constexpr int kSecondStep = 1;

}  // namespace

void CraftCxNeckFinish::Finish(const tagCraftCxSideState& left,
                               const tagCraftCxSideState& right) const {
    CloseSideEdges(left, right);
    MarkMiddleNeedles(left, right);
}

void CraftCxNeckFinish::CloseSideEdges(const tagCraftCxSideState& left,
                                       const tagCraftCxSideState& right) const {
    const tagCraftCxFields& f = m_run.Fields();
    const CraftCxWorkingValues& v = m_run.Values();
    const LockedCanvas& knit = m_run.Knit();
    // A right side closes its last row, EndRow - 1, and also its Yarn3Row when Yarn2Position is
    // set. A left side closes only its Yarn3Row, and only when Yarn2Position is 0. A whole piece
    // has no open edge and gets no fill.
    if (f.IsRightSide()) {
        FillRowBlank(knit, m_run.LineOfRow(right.EndRow - 1), v.BaseColumn, false);
        if (v.Yarn2Position != 0 && !m_run.IsOneSystem()) {
            FillRowBlank(knit, m_run.LineOfRow(right.Yarn3Row), v.BaseColumn, false);
        }
    } else if (f.IsLeftSide() && v.Yarn2Position == 0 && !m_run.IsOneSystem()) {
        FillRowBlank(knit, m_run.LineOfRow(left.Yarn3Row),
                     v.BaseColumn + v.RightMargin + m_run.StartNeedles(), true);
    }
}

void CraftCxNeckFinish::MarkNeedles(int line, int column, int count, int tested, int foreKey,
                                    int backKey) const {
    // Read before the write, because the tested cell lies in the run it colours. One test decides
    // for the whole run, and anything but front knit, a blank included, takes the back key.
    const std::uint8_t cell = GetPixel(m_run.Knit(), line, tested);
    const int key = cell == kFrontKnitCode ? foreKey : backKey;
    SetRowPixels(m_run.Knit(), line, column, CellValue(m_run.Setting(key)), count, false);
}

void CraftCxNeckFinish::MarkMiddleNeedles(const tagCraftCxSideState& left,
                                          const tagCraftCxSideState& right) const {
    const tagCraftCxFields& f = m_run.Fields();
    const CraftCxWorkingValues& v = m_run.Values();
    const CraftCxTotals& totals = m_run.Totals();
    const int middle = f.MiddleNeedles;
    const int x = v.BaseColumn + v.LeftHalf + f.NeckOffset;
    // With an end row of 300 and a neck of 60 rows this is row 239. A whole piece measures from
    // its left side.
    const int line = f.IsRightSide()
                         ? m_run.LineOfRow(right.EndRow - totals.GetPartRows(PartRightNeck, 0) - 1)
                         : m_run.LineOfRow(left.EndRow - totals.GetPartRows(PartLeftNeck, 0) - 1);
    if (f.IsLeftSide()) {
        // The left side takes the odd needle: 3 middle needles without an offset give 2 here and 1
        // on the right side. The neck offset moves x and this share together. A share of 0 or
        // less, or above 2, gets no mark.
        const int k = std::min(middle, (middle + 1) / 2 + f.NeckOffset);
        if (k == 1 || k == 2) {
            const int step = k == 2 ? kSecondStep : 0;
            MarkNeedles(line, x - k, k, x - k, CraftCxForeLeftNeck1 + step,
                        CraftCxBackLeftNeck1 + step);
        }
    } else if (f.IsRightSide()) {
        const int k = std::min(middle, middle - (middle + 1) / 2 - f.NeckOffset);
        if (k == 1 || k == 2) {
            const int step = k == 2 ? kSecondStep : 0;
            MarkNeedles(line, x, k, x, CraftCxForeRightNeck1 + step, CraftCxBackRightNeck1 + step);
        }
    } else if (middle == 1 || middle == 2) {
        // On a whole piece each needle is a run of one with the first key of its own side, so two
        // needles may differ in front and back.
        MarkNeedles(line, x - 1, 1, x - 1, CraftCxForeLeftNeck1, CraftCxBackLeftNeck1);
        if (middle == 2) {
            MarkNeedles(line, x, 1, x, CraftCxForeRightNeck1, CraftCxBackRightNeck1);
        }
    }
}

}  // namespace velmar
