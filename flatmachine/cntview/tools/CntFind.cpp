/*
 * Picks the rows in which at least one system satisfies a condition that is itself given as a
 * system page. Bit sets are tested for containment and codes for equality. In both tests a zero in
 * the condition matches any value, so a condition of zeros picks every row.
 */
#include "flatmachine/cntview/tools/CntFind.h"

#include "flatmachine/cntview/CntRows.h"

namespace velmar {
namespace {

template <typename T>
bool Contains(T whole, T part) {
    // Part 0101 is contained in 0111, as the AND gives 0101 back, but not in 0011, where it gives
    // 0001.
    return (whole & part) == part;
}

template <typename T>
bool GivenAndEqual(T condition, T value) {
    return condition == 0 || condition == value;
}

}  // namespace

bool MeetsFindCondition(const cntfile::tagPellokSysPage& condition,
                        const cntfile::tagPellokSysPage& system) {
    return Contains(system.GetHighByte(), condition.GetHighByte()) &&
           GivenAndEqual(condition.frontPatLine, system.frontPatLine) &&
           GivenAndEqual(condition.backPatLine, system.backPatLine) &&
           GivenAndEqual(condition.frontActionCode, system.frontActionCode) &&
           GivenAndEqual(condition.backActionCode, system.backActionCode) &&
           Contains(system.frontSelectWord0, condition.frontSelectWord0) &&
           Contains(system.frontSelectWord1, condition.frontSelectWord1) &&
           Contains(system.backSelectWord0, condition.backSelectWord0) &&
           Contains(system.backSelectWord1, condition.backSelectWord1);
}

std::vector<int> FindCntRows(const CntRows& rows, const cntfile::tagPellokSysPage& condition) {
    std::vector<int> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cntfile::tagPellokCntPage row = rows.Row(i);
        for (int s = 1; s <= static_cast<int>(cntfile::tagPellokCntPage::SystemCount); ++s) {
            cntfile::tagPellokSysPage system;
            row.GetSysPage(s, system);
            if (MeetsFindCondition(condition, system)) {
                found.push_back(static_cast<int>(i) + 1);
                // One matching system is enough; going on could list the same row twice.
                break;
            }
        }
    }
    return found;
}

}  // namespace velmar
