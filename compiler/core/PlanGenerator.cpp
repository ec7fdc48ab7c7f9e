// The placement engine that the pass dispatchers share: the needle codes of
// one PAT line go, each to one bed of one knitting system of the current
// page, and the page is emitted when no system may take a code.

#include "compiler/core/CompileCore.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PlanCodes.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

// The colour actions number their classes the same way, so their values are compared with these
// directly; other values place nothing.
constexpr std::uint32_t FrontClass = 1;
constexpr std::uint32_t BackClass = 2;
// The action kind a placed code gets on its bed.
constexpr std::uint16_t PlanActionKind = 2;

}  // namespace

// True when the row asks for a fixed system that the machine has. With 3 systems a fixed 3 counts,
// while 0 and 4 do not.
bool KnitRowPlanner::IsSystemInRange() const {
    const std::uint32_t systems = m_state.m_pMachineInfo->knittingSystems;
    const int fixed = m_pages.GetRowFixedSystem(m_state.m_nRow);
    return systems >= 2 && systems <= CntMaxSystems && fixed != 0 &&
           static_cast<std::uint32_t>(fixed) <= systems;
}

// `system` works both ways: it brings in the wanted system, 0 for a free choice, and takes back
// the last one used. It keeps its value when no code was placed, and the result is then 0.
int KnitRowPlanner::GeneratePlanActions(PlanKind kind, std::span<const std::uint8_t> colours,
                                        std::span<const std::uint8_t> plan, std::uint16_t patLine,
                                        int* system) {
    PlanPlacement placement;
    placement.kind = kind;
    placement.patLine = patLine;
    placement.requestedSystem = system != nullptr ? *system : 0;
    int last = 0;
    try {
        last = PlacePlanCodes(colours, plan, placement);
    } catch (const CCompileException&) {
        throw;
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
    if (last != 0 && system != nullptr) {
        *system = last;
    }
    return last;
}

int KnitRowPlanner::PlacePlanCodes(std::span<const std::uint8_t> colours,
                                   std::span<const std::uint8_t> plan, PlanPlacement& placement) {
    // One bit for each system that got a code on the current page: systems 1 and 3 make 1 + 4 = 5.
    std::uint8_t used = 0;
    int last = 0;
    for (const PlanCode& entry : PlanCodes(plan, m_state.m_nWidth, colours)) {
        const std::uint32_t bedClass = PlanCodeClass(placement.kind, entry.code, entry.colour);
        if (bedClass != FrontClass && bedClass != BackClass) {
            continue;
        }
        placement.systems = m_state.KnitSystemCount();
        const bool front = bedClass == FrontClass;
        int taker = FindPlanSystem(front, placement);
        if (taker == 0) {
            // The row actions belong to the page that is about to go out, so they are assembled
            // before it is emitted, and the mask starts again for the next page. The code then
            // goes to system 1 without another search.
            AssembleSystems(used);
            used = 0;
            m_emitter.EmitPage(false);
            taker = 1;
        }
        PlacePlanCode(taker, front, entry.code, placement);
        used = static_cast<std::uint8_t>(used | 1U << (taker - 1));
        last = taker;
    }
    // Completes the systems of the last page, which stays open so that later passes can still add
    // to it.
    AssembleSystems(used);
    return last;
}

// Two kinds take the bed from the colour's action and ignore the code; the other two take it from
// the code and ignore the colour.
std::uint32_t KnitRowPlanner::PlanCodeClass(PlanKind kind, std::uint8_t code,
                                            std::uint8_t colour) const {
    switch (kind) {
        case PlanKindColumn0:
            return m_state.m_ColorActions[colour].specialClass;
        case PlanKindMove:
            return m_state.m_ColorActions[colour].moveClass;
        case PlanKindColumn7:
        case PlanKindConnect:
            if (code == 4 || code == 13) {
                return FrontClass;
            }
            return code == 5 || code == 14 ? BackClass : 0;
    }
    return 0;
}

// A row that asks for a fixed system is placed on system 1, which the page
// emitter exchanges with the fixed one.
int KnitRowPlanner::FindPlanSystem(bool front, const PlanPlacement& placement) const {
    const int tried = IsSystemInRange() ? 1 : placement.systems;
    for (int system = 1; system <= tried; ++system) {
        if (AcceptsPlanCode(system, front, placement)) {
            return system;
        }
    }
    return 0;
}

// All tests must pass, and none of them alters the page. Systems from 2 up must also be able to
// merge with the ones before them, and some tests apply only when several systems knit.
bool KnitRowPlanner::AcceptsPlanCode(int system, bool front, const PlanPlacement& placement) const {
    const bool lower = system >= 2;
    const bool several = placement.systems >= 2;
    const bool connect = placement.kind == PlanKindConnect;
    if (lower && (!CanMergeIntoSystems(system) || !CanShareLine8SystemsEx(system, connect, true))) {
        return false;
    }
    if (several && !IsBedFreeAbove(system, front, placement.systems)) {
        return false;
    }
    if (lower && connect && !CanShareLine8Systems(system)) {
        return false;
    }
    if (several && !AreSystemsSameRowClass(system)) {
        return false;
    }
    if (m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) != 0 ||
        m_pages.m_CurPage.GetYarnMask(system) != 0) {
        return false;
    }
    // A system carries one PAT line at a time: 0 is free, and further codes of the same line may
    // join it.
    const std::uint16_t line = m_pages.m_CurPage.GetPatLine(system, front);
    if (line != 0 && line != placement.patLine) {
        return false;
    }
    // System 1 stands in for a requested system when the row has a fixed one, since only system 1
    // is tried then.
    const int requested = placement.requestedSystem;
    if (requested != 0 && requested != system && !(system == 1 && IsSystemInRange())) {
        return false;
    }
    if (!IsSystemMergeAllowed(system, front)) {
        return false;
    }
    return !several || IsSystemFreeForAction(system, true);
}

// No higher system has a PAT line on the bed.
bool KnitRowPlanner::IsBedFreeAbove(int system, bool front, int systems) const {
    for (int higher = system + 1; higher <= systems; ++higher) {
        if (m_pages.m_CurPage.GetPatLine(higher, front) != 0) {
            return false;
        }
    }
    return true;
}

void KnitRowPlanner::PlacePlanCode(int system, bool front, std::uint8_t code,
                                   const PlanPlacement& placement) {
    // Each code has its own bit, so code 4 adds 16, and the OR keeps codes already placed on this
    // bed.
    m_pages.m_CurPage.OrSelectWord(system, front, 1, static_cast<std::uint16_t>(1U << code));
    // Both beds get the line although only one gets the action. IsBedFreeAbove therefore finds
    // this system taken for either bed, which keeps later codes from going to a lower system.
    m_pages.m_CurPage.SetPatLine(system, true, placement.patLine);
    m_pages.m_CurPage.SetPatLine(system, false, placement.patLine);
    m_pages.m_CurPage.SetActionKind(system, front, PlanActionKind);
    // The row number leaves out skipped rows while the source row keeps them: row 100 with 3
    // skipped is stored as 97 and 100.
    m_pages.m_CurPage.SetRowNo(
        system, static_cast<std::uint16_t>(m_state.m_nRow - m_state.m_nSkippedRows), true);
    m_pages.m_CurPage.SetSourceRow(system, static_cast<std::uint16_t>(m_state.m_nRow), true);
    m_pages.m_CurPage.SetSystemAuxB(system, placement.kind == PlanKindConnect ? 1 : 0);
}

// Goes through the systems in rising order, so a mask of 5 assembles system 1 and then 3; an empty
// mask does nothing.
void KnitRowPlanner::AssembleSystems(std::uint8_t systems) {
    for (int system = 1; system <= CntMaxSystems; ++system) {
        if ((systems & 1U << (system - 1)) != 0) {
            m_rowActions.AssembleRowActions(system);
        }
    }
}

}  // namespace compile
