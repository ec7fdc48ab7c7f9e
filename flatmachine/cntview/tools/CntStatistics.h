#pragma once

#include "cntformat/CntRecords.h"

#include <cstddef>
#include <list>

// What the Stat command of the machine-file page counts over a CNT file's
// rows.
namespace velmar {

class CntRows;

struct tagCntYarnInfo {
    int carrier = 0;      // 1 to 8
    int startParity = 0;  // the number (from 1) of the first row using it, modulo 2

    friend bool operator==(const tagCntYarnInfo&, const tagCntYarnInfo&) = default;
};

struct tagCntStatData {
    int emptyRows = 0;  // rows in which no shown system is used
    int totalRows = 0;  // the row count less pullRows
    int pullRows = 0;   // always 0
    int yarnNumber = 0;
    int knitEfficiency = 0;           // percent
    int maxRackLeft = 0;              // the largest racking of a row racked to the left
    int maxRackRight = 0;             // the largest racking of the other rows
    std::list<int> emptyRowNumbers;   // from 1, ascending
    std::list<tagCntYarnInfo> yarns;  // one a carrier, in the order of first use
};

// How many of the systems 1..`systems` of `row` are used; the others are
// added to `emptySystems`.
int CountUsedSystems(const cntfile::tagPellokCntPage& row, int systems, int& emptySystems);

// Appends each carrier of `carrierWord` that `yarns` does not hold yet, with
// the parity of row number `rowNumber`.
void AddRowYarns(std::list<tagCntYarnInfo>& yarns, std::uint16_t carrierWord, int rowNumber);

// The statistics of `rows` shown with `shownSystems` systems on a machine of
// `machineSystems` (one stays one: on such a machine the second shown
// system of every row is left out of the efficiency).
tagCntStatData CollectCntStatistics(const CntRows& rows, int shownSystems, int machineSystems);

// The empty rows as a percentage of the total rows, 100 without rows.
int EmptyRowPercent(const tagCntStatData& data);

}  // namespace velmar
