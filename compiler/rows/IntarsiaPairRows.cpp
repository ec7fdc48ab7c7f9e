// Intarsia rows knitted in one pass (weave mode 182): every area of the row
// on the first free system of the page, each yarn with the partner the
// row's yarn-pair table gives it.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/rows/CarrierRecords.h"
#include "compiler/rows/IntarsiaRows.h"

#include <algorithm>

namespace compile {
void IntarsiaRows::CompileRow182() {
    const std::vector<std::uint8_t> intarsia = CanvasRow(IntarsiaImageSlot, m_state.m_nRow);
    KnitYarnAreaPass(kErrorRowYarn, true,
                     [&](std::vector<std::uint8_t>&) { KnitPairedAreas(intarsia); });
}

void IntarsiaRows::KnitPairedAreas(std::span<const std::uint8_t> intarsia) {
    int system = FirstFreeSystem();
    m_yarns.LoadYarnSwapTable();
    CollectIntarsiaYarns(true);
    CheckIntarsiaYarns(true);
    if (m_nIntarsiaYarnCount != 0 &&
        !m_yarns.AreYarnsOnSide(m_IntarsiaYarns[0], 0, m_pages.m_nPageNo)) {
        m_emitter.EmitPage(false);
        system = 1;
    }
    const bool fromLeft =
        m_nIntarsiaYarnCount == 0 || m_yarns.m_yarnTable[m_IntarsiaYarns[0] - 1U] == 1;
    if (!fromLeft) {
        ReverseIntarsiaYarns();
    }
    std::vector<tagIntarsiaTick> records;
    for (const std::uint8_t yarn : IntarsiaYarnList()) {
        AppendAreaRecords(intarsia, yarn, system, fromLeft, records);
    }
    m_colorPasses.GenerateYarnPlanPass(m_planner.m_pPassColors, records, IntarsiaYarnList(),
                                       m_yarns.YarnSwapTable);
}

// The first system of the page without a front PAT line; a new page's
// first when none is free, or when a row of the page holds its system.
int IntarsiaRows::FirstFreeSystem() {
    for (int system = 1; system <= m_state.KnitSystemCount(); ++system) {
        if (m_pages.m_CurPage.GetPatLine(system, true) != 0) {
            continue;
        }
        if (system != 1 && m_pages.GetPageFixedSystem() != 0) {
            break;
        }
        return system;
    }
    m_emitter.EmitPage(false);
    return 1;
}

// An area of the yarn runs from a needle of its colour over needles of its
// colour or none up to the last of its colour before another yarn's; its
// carrier enters at the end the carriage meets first.
void IntarsiaRows::AppendAreaRecords(std::span<const std::uint8_t> intarsia, std::uint8_t yarn,
                                     int system, bool fromLeft,
                                     std::vector<tagIntarsiaTick>& records) const {
    const std::uint8_t colour = CCompileAssist::Yarn2ColorNo(yarn);
    const auto append = [&](bool entry, std::size_t needle) {
        if (records.size() == MaxCarrierRecords) {
            throw CCompileException(kErrorIntarsiaTick, {m_state.CurrentUserRow()});
        }
        records.push_back(CarrierRecord(yarn, system, entry, static_cast<std::int64_t>(needle)));
    };
    auto next = std::find(intarsia.begin(), intarsia.end(), colour);
    while (next != intarsia.end()) {
        const auto start = static_cast<std::size_t>(next - intarsia.begin());
        std::size_t end = start;
        for (std::size_t needle = start; needle < intarsia.size(); ++needle) {
            if (intarsia[needle] == colour) {
                end = needle;
            } else if (intarsia[needle] != 0) {
                break;
            }
        }
        append(true, fromLeft ? start : end);
        append(false, fromLeft ? end : start);
        next = std::find(intarsia.begin() + static_cast<std::ptrdiff_t>(end) + 1, intarsia.end(),
                         colour);
    }
}

}  // namespace compile
