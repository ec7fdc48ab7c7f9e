/*
 * Walks once over the rows and gathers the empty rows, the largest racking to each side, the
 * carriers in use and the knit efficiency. CountUsedSystems decides whether a row is empty and
 * also adds to a running total of empty systems, from which the efficiency is worked out after the
 * loop. AddRowYarns notes a carrier at its first use, so the rows must be visited in file order.
 */
#include "flatmachine/cntview/tools/CntStatistics.h"

#include "flatmachine/cntview/CntRows.h"

#include <algorithm>

namespace velmar {
namespace {

constexpr int kCarrierMaskBits = 8;
constexpr std::uint8_t kRackedLeftFlag = 1;

// 100 less the share of the machine's systems that stayed empty.
int KnitEfficiency(int emptySystems, int totalRows, int machineSystems) {
    // Without rows the division below would be by zero.
    if (totalRows == 0) {
        return 100;
    }
    // On a one-system machine this takes one empty system off for each row, which fits rows
    // counted with two shown systems. With 10 rows and 14 empty systems, 4 of 10 remain and the
    // result is 60.
    const int uncounted = machineSystems == 1 ? totalRows : 0;
    return 100 - (emptySystems - uncounted) * 100 / (machineSystems * totalRows);
}

}  // namespace

int CountUsedSystems(const cntfile::tagPellokCntPage& row, int systems, int& emptySystems) {
    int used = 0;
    for (int s = 1; s <= systems; ++s) {
        cntfile::tagPellokSysPage page;
        row.GetSysPage(s, page);
        if (page.IsUsed()) {
            ++used;
        } else {
            // Added to the caller's total and never reset here, so the caller must start it at 0.
            ++emptySystems;
        }
    }
    return used;
}

void AddRowYarns(std::list<tagCntYarnInfo>& yarns, std::uint16_t carrierWord, int rowNumber) {
    // The carriers are the high byte, bit 0 being carrier 1: the word 0x0500 gives mask 5, which
    // means carriers 1 and 3.
    const int mask = carrierWord >> 8;
    for (int bit = 0; bit < kCarrierMaskBits; ++bit) {
        if ((mask >> bit & 1) == 0) {
            continue;
        }
        const int carrier = bit + 1;
        if (std::none_of(yarns.begin(), yarns.end(), [carrier](const tagCntYarnInfo& yarn) {
                return yarn.carrier == carrier;
            })) {
            yarns.push_back({.carrier = carrier, .startParity = rowNumber % 2});
        }
    }
}

tagCntStatData CollectCntStatistics(const CntRows& rows, int shownSystems, int machineSystems) {
    tagCntStatData data;
    int emptySystems = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const cntfile::tagPellokCntPage row = rows.Row(i);
        // Chosen before the check for an empty row, so the racking of empty rows counts too.
        int& maxRack =
            row.GetRackDirection() == kRackedLeftFlag ? data.maxRackLeft : data.maxRackRight;
        maxRack = std::max<int>(maxRack, row.racking);
        if (CountUsedSystems(row, shownSystems, emptySystems) == 0) {
            ++data.emptyRows;
            data.emptyRowNumbers.push_back(number);
            // Carriers named in an empty row do not count as used.
            continue;
        }
        for (const std::uint16_t carrierWord : row.carrierWord) {
            AddRowYarns(data.yarns, carrierWord, number);
        }
    }
    data.totalRows = static_cast<int>(rows.size()) - data.pullRows;
    data.yarnNumber = static_cast<int>(data.yarns.size());
    data.knitEfficiency = KnitEfficiency(emptySystems, data.totalRows, machineSystems);
    return data;
}

int EmptyRowPercent(const tagCntStatData& data) {
    // Integer division rounds down: 3 empty rows of 8 give 37.
    return data.totalRows == 0 ? 100 : data.emptyRows * 100 / data.totalRows;
}

}  // namespace velmar
