/*
 * Works out the needle and row totals of a piece, the rubbish and cotton rows and the figures for
 * checking it. Most totals come from Walk, which rebuilds a grid's expanded order and passes its
 * rows to a visitor until that answers false. Methods that take a part number go through GridOf
 * first, so a symmetric right side is read from the left grid, while those that take a grid use it
 * as given. Since the rebuild writes to the part's shared order, even these const methods alter
 * what its readers see.
 */
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include "flatmachine/craft/draw/RibbingTable.h"
#include "settings/groups/CraftBillSettings.h"

#include <algorithm>

namespace velmar {

// Expects a valid part number, as the value is cast unchecked; callers test it beforehand.
CraftCxPart CraftCxTotals::GridOf(int part) const {
    if (part == PartRightBody && m_fields.SymmetryBody != 0)
        return PartLeftBody;
    if (part == PartRightNeck && m_fields.SymmetryNeck != 0)
        return PartLeftNeck;
    return static_cast<CraftCxPart>(part);
}

// The order is rebuilt once: a visit changes no row, so every rebuild
// during the walk would give the same order.
template <typename Visit>
void CraftCxTotals::Walk(CraftCxPart grid, Visit visit) const {
    CraftCxExpandOrder& order = m_parts.Order(grid);
    order.GetExpandRowCount(m_parts.Cycles());
    order.VisitRows([&](const tagCraftCx10DataRow& row, int) { return visit(row); });
}

int CraftCxTotals::GetPartNeedles(int part, bool maximum, bool stopAtClip) const {
    if (!IsPart(part) || (part >= PartLeftNeck && m_fields.IsNoNeck()))
        return 0;
    const NeedleSums sums = Needles(GridOf(part), stopAtClip);
    return maximum ? sums.greatest : sums.total;
}

// Collects rows and peak in one walk, so the order is rebuilt once for both. Rows below the clip
// and above it all count.
CraftCxTotals::BodyReach CraftCxTotals::GetBodyReach(int part) const {
    if (part != PartLeftBody && part != PartRightBody)
        return {};
    BodyReach reach;
    NeedleSums sums;
    Walk(GridOf(part), [&](const tagCraftCx10DataRow& row) {
        reach.rows += row.Rows();
        sums.Add(row);
        return true;
    });
    reach.peak = sums.greatest;
    return reach;
}

int CraftCxTotals::GetPartRows(int part, int other) const {
    return IsPart(part) ? GetGridRows(GridOf(part), other) : 0;
}

// The row of the wanted kind is itself counted. With steps of 10, 6 (clip) and 8 rows, OtherClip
// gives 16 and kind 0 gives 24; a kind that does not occur gives 0, not the full height.
int CraftCxTotals::GetGridRows(CraftCxPart grid, int other) const {
    int rows = 0;
    bool found = false;
    Walk(grid, [&](const tagCraftCx10DataRow& row) {
        rows += row.Rows();
        found = other != 0 && row.Other == other;
        return !found;
    });
    return other == 0 || found ? rows : 0;
}

int CraftCxTotals::GetPartNeedlesBefore(int part, int other) const {
    if (!IsPart(part))
        return 0;
    int total = 0;
    bool found = false;
    Walk(GridOf(part), [&](const tagCraftCx10DataRow& row) {
        // Here the row found is left out of the sum, unlike in GetGridRows, because the result is
        // the width change before it.
        found = other != 0 && row.Other == other;
        if (!found)
            total += GetCraftRowNeedles(row) * row.Times;
        return !found;
    });
    return other == 0 || found ? total : 0;
}

bool CraftCxTotals::PartHasOther(int part, int other) const {
    if (part != PartLeftBody && part != PartRightBody)
        return false;
    return GridHasOther(GridOf(part), other);
}

bool CraftCxTotals::GridHasOther(CraftCxPart grid, int other) const {
    // Kind 0 stands for no particular kind and is answered without a walk, even for an empty grid.
    if (other == 0)
        return true;
    bool found = false;
    Walk(grid, [&](const tagCraftCx10DataRow& row) {
        found = row.Other == other;
        return !found;
    });
    return found;
}

int CraftCxTotals::GetNeckStartRows(int part) const {
    if (part != PartLeftNeck && part != PartRightNeck)
        return 0;
    // Reads the first grid row directly, without cycles, and counts a single repetition of it.
    const auto first = m_parts.Rows(GridOf(part)).GetRowData(0);
    if (!first || m_fields.MiddleNeedles > 0 || m_settings[CraftCxVNeckMark] != 0)
        return 0;
    return first->RowsPerTime();
}

bool CraftCxTotals::IsRibbingKnit(int knit) const {
    return m_fields.RibbingKind != 0 && knit == KnitRibbing;
}

int CraftCxTotals::GetVNeckNarrowing() const {
    return m_fields.IsSidePiece() ? 0 : m_settings[CraftCxVNeckNarrowing];
}

int CraftCxTotals::GetRubbishRows() const {
    const int rows = m_fields.Rubbishs;
    // Outside system code 1 an odd count is rounded up to the next even one: 5 becomes 6, and 4
    // stays 4.
    return m_machine.systemCode == 1 ? rows : (rows + 1) / 2 * 2;
}

// The two additions need different modes, so at most one applies. In mode 2 with the section
// switched on, 5 rubbish rows rounded up to 6 give a height of 13; the mode 0 case gives 1.
int CraftCxTotals::GetRubbishHeight() const {
    const int mode = m_settings[CraftCxRubbishMode];
    int height = 0;
    if (m_settings[CraftCxSectionBuildRubbish] != 0 && mode == 2)
        height = 2 * GetRubbishRows() + 1;
    if (m_machine.systemCode != 1 && m_fields.HasNeckParts() && GetVNeckNarrowing() == 0 &&
        m_machine.yarn2Position == 0 && m_settings[CraftCxYarn7] == m_settings[CraftCxYarn8] &&
        mode == 0)
        ++height;
    return height;
}

int CraftCxTotals::GetCottonRows() const {
    const int cottons = m_settings[CraftCxCottons];
    // The two extra rows need all four conditions, so 5 cotton rows can become 7 while 4 stay 4.
    const bool extra = m_settings[CraftCxYarn5Out] != 0 && m_fields.PullBoard != 0 && cottons > 4 &&
                       m_fields.IsWholePiece();
    return extra ? cottons + 2 : cottons;
}

tagCraftCxCheckFigures CraftCxTotals::GetCheckFigures(int& leftHalf, int& rightHalf) const {
    tagCraftCxCheckFigures f;
    f.LeftBodyRows = GetGridRows(PartLeftBody, 0);
    // This is 0 when the left body has no clip row, and the rows above the clip then equal the
    // full height.
    f.LeftRowsToClip = GetGridRows(PartLeftBody, OtherClip);
    f.LeftRowsAboveClip = f.LeftBodyRows - f.LeftRowsToClip;
    if (m_fields.SymmetryBody == 0) {
        f.RightBodyRows = GetGridRows(PartRightBody, 0);
        f.RightRowsToClip = GetGridRows(PartRightBody, OtherClip);
        f.RightRowsAboveClip = f.RightBodyRows - f.RightRowsToClip;
    }
    const int start = m_fields.StartNeedles;
    // An odd start width gives its extra needle to the left: 101 splits into 51 and 50 at offset
    // 0. Taking the right half as the remainder keeps the sum at `start` for any offset.
    leftHalf = (start + 1) / 2 + m_fields.NeedlesOffset;
    rightHalf = start - leftHalf;

    const CraftCxPart rightBody = GridOf(PartRightBody);
    const CraftCxPart rightNeck = GridOf(PartRightNeck);
    const int leftBody = GridNeedles(PartLeftBody, false);
    const int rightBodyNeedles = GridNeedles(rightBody, false);
    const int middle = m_fields.MiddleNeedles;
    // Each arm is the body's final half width less its half of the middle and the neck's needle
    // change. A middle of 7 takes 4 needles from the left and 3 from the right; NeckOffset shifts
    // needles between the arms without changing their sum.
    f.LeftArmNeedles = leftBody + leftHalf + m_fields.NeckOffset - (middle + 1) / 2 -
                       GridNeedles(PartLeftNeck, false);
    f.RightArmNeedles = rightBodyNeedles + rightHalf - (middle - (middle + 1) / 2) -
                        GridNeedles(rightNeck, false) - m_fields.NeckOffset;
    // A body without a clip row enters this sum with its full needle change, as the walk then runs
    // to the end.
    f.ClipNeedles = GridNeedles(PartLeftBody, true) + start + GridNeedles(rightBody, true);
    f.TopNeedles = leftBody + start + rightBodyNeedles;

    int left = 0;
    int cycle = 1;
    int right = 0;
    GetRibbingCycle(m_fields.RibbingKind, m_fields.RibbingSide, left, cycle, right);
    // The needles left between the two edges must fill whole cycles: 100 with edges of 1 and 1 and
    // a cycle of 2 leaves 98, which fits. The test for 0 comes first because a remainder by 0 is
    // undefined.
    f.RibbingFits = cycle != 0 && (start - left - right) % cycle == 0 ? 1 : 0;

    f.LeftNeckRows = GetGridRows(PartLeftNeck, 0);
    if (m_fields.SymmetryNeck == 0)
        f.RightNeckRows = GetGridRows(PartRightNeck, 0);
    f.LeftBodyOffset = leftBody;
    f.RightBodyOffset = rightBodyNeedles;
    return f;
}

CraftCxTotals::NeedleSums CraftCxTotals::Needles(CraftCxPart grid, bool stopAtClip) const {
    NeedleSums sums;
    Walk(grid, [&](const tagCraftCx10DataRow& row) {
        // Stops before the clip row is added, so its own needle change does not count.
        if (stopAtClip && row.Other == OtherClip)
            return false;
        sums.Add(row);
        return true;
    });
    return sums;
}

// The peak is taken after each whole step: changes of +5, -3 and +1 end at a total of 3 with a
// greatest of 5.
void CraftCxTotals::NeedleSums::Add(const tagCraftCx10DataRow& row) {
    total += GetCraftRowNeedles(row) * row.Times;
    greatest = std::max(greatest, total);
}

int CraftCxTotals::GridNeedles(CraftCxPart grid, bool stopAtClip) const {
    return Needles(grid, stopAtClip).total;
}

double ConvertDensity(double density, bool toDialog, int densityMode) {
    if (densityMode != 0)
        return density;
    // The two factors are reciprocal, so a value taken to the dialog and back is the same apart
    // from rounding.
    return toDialog ? density * 10.0 / kCentimetresPerInch : density * kCentimetresPerInch / 10.0;
}

}  // namespace velmar
