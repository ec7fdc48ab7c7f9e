/*
 * Gives the neck's centre column and the row each side's neck is measured from, computed anew from
 * the run at each call.
 */
#include "flatmachine/craft/generator/CraftCxNeckGeometry.h"

#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "settings/groups/CraftBillSettings.h"

namespace velmar {

CraftCxNeckGeometry::CraftCxNeckGeometry(const CraftCxRun& run) : m_run(run) {}

int CraftCxNeckGeometry::CentreColumn() const {
    const CraftCxWorkingValues& v = m_run.Values();
    return v.BaseColumn + v.LeftHalf + m_run.Fields().NeckOffset;
}

// Both bases use this lift, taken from the left neck's first entry alone; a neck without entries
// gives 0.
int CraftCxNeckGeometry::FirstRowLift() const {
    if (m_run.Fields().MiddleNeedles > 0 || m_run.Setting(CraftCxVNeckMark) != 0) {
        return 0;
    }
    const auto first = m_run.Parts().Rows(PartLeftNeck).GetRowData(0);
    return first ? first->RowsPerTime() : 0;
}

// An end row of 300, a neck of 60 rows and a lift of 2 give 242.
int CraftCxNeckGeometry::LeftBase(const tagCraftCxSideState& left) const {
    return left.EndRow - m_run.Totals().GetPartRows(PartLeftNeck, 0) + FirstRowLift();
}

int CraftCxNeckGeometry::RightBase(const tagCraftCxSideState& right) const {
    return right.EndRow - m_run.Totals().GetPartRows(PartRightNeck, 0) + FirstRowLift();
}

}  // namespace velmar
