#pragma once

#include "cntformat/CntRecords.h"

#include <vector>

// The rows of a CNT file that the Find dialog's condition picks.
namespace velmar {

class CntRows;

// Whether `system` meets `condition`: it carries at least the condition's
// carriers and sets at least its select bits, and each PAT line and action
// code that the condition gives (non-zero) is the system's.
bool MeetsFindCondition(const cntfile::tagPellokSysPage& condition,
                        const cntfile::tagPellokSysPage& system);

// The numbers (from 1) of the rows in which some system of the four meets
// `condition`, in file order.
std::vector<int> FindCntRows(const CntRows& rows, const cntfile::tagPellokSysPage& condition);

}  // namespace velmar
