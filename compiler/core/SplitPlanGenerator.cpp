// Plans whose neighbouring needles both move are placed in two halves, so
// that no two adjacent needles transfer in one carriage pass: the needles of
// one parity, or the members of each move group that carry the code of the
// group's first member, go first, and the rest after them on the next system.

#include "compiler/core/CompileCore.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/OtherSystems.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PassCodes.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace compile {
int KnitRowPlanner::GetColumn7RackOffset(std::uint8_t colour) const {
    const tagColorAction& action = m_state.m_ColorActions[colour];
    if (action.secondMoveClass != 1 && action.secondMoveClass != 2) {
        return 0;
    }
    const int needles = (16 - static_cast<int>(action.moveAmount)) / 2;
    if (action.moveDirection == DirectionDown) {
        return -needles;
    }
    return action.moveDirection == DirectionUp ? needles : 0;
}

bool KnitRowPlanner::IsSameMoveForKind(PlanKind kind, std::uint8_t candidate,
                                       std::uint8_t reference) const {
    switch (kind) {
        case PlanKindMove:
            return IsSameColumn3Move(candidate, reference);
        case PlanKindColumn7:
            return IsSameColumn7Class(candidate, reference);
        default:
            return false;
    }
}

// A system that knits both beds through one selection stands in the way of
// every other system; the prediction reads only the front bed.
bool KnitRowPlanner::IsSystemBlockedForPlan(int system) const {
    const tagCntDataPage& page = m_pages.m_CurPage;
    return page.GetActionKind(system, true) != 0 && page.GetActionKind(system, false) != 0 &&
           (page.GetSelectWord(system, true, 1) & page.GetSelectWord(system, false, 1)) != 0;
}

bool KnitRowPlanner::DoesPlanFitSystem(int system, std::uint16_t patLine) const {
    const std::uint16_t line = m_pages.m_CurPage.GetPatLine(system, true);
    return m_pages.m_CurPage.GetWord(CntWord::FollowUpCode) == 0 &&
           m_pages.m_CurPage.GetYarnMask(system) == 0 && (line == 0 || line == patLine);
}

int KnitRowPlanner::PredictPlanPage(std::uint16_t patLine, int requestedSystem) const {
    const int systems = m_state.KnitSystemCount();
    const int page = m_pages.m_nPageNo;
    if (systems == 1) {
        return DoesPlanFitSystem(1, patLine) ? page : page + 1;
    }
    const bool fixed = IsSystemInRange();
    const auto othersFree = [&](int system) {
        return !AnyOtherSystem(system, systems,
                               [&](int other) { return IsSystemBlockedForPlan(other); });
    };
    for (int system = 1; system <= systems; ++system) {
        if (system > 1 && fixed) {
            break;
        }
        const bool requested =
            requestedSystem == 0 || requestedSystem == system || (system == 1 && fixed);
        if (requested && othersFree(system) && DoesPlanFitSystem(system, patLine)) {
            return page;
        }
    }
    return page + 1;
}

bool KnitRowPlanner::GenerateSplitPlanActions(PlanKind kind, std::span<const std::uint8_t> colours,
                                              std::span<const std::uint8_t> plan,
                                              std::uint16_t patLine) {
    try {
        SplitPlan split(kind, colours, plan, patLine, m_state.m_nPlanBytes, m_state.m_nWidth);
        if (!HasAdjacentCodes(split.plan)) {
            PlaceHalf(split);
            return true;
        }
        if (kind == PlanKindColumn0 || kind == PlanKindConnect) {
            PlaceParityHalves(split);
        } else if (kind == PlanKindMove || kind == PlanKindColumn7) {
            PlaceGroupHalves(split);
        }
    } catch (const CCompileException&) {
        throw;
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
    return true;
}

KnitRowPlanner::SplitPlan::SplitPlan(PlanKind planKind, std::span<const std::uint8_t> passColours,
                                     std::span<const std::uint8_t> wholePlan, std::uint16_t line,
                                     std::size_t planBytes, std::uint32_t width)
    : kind(planKind), patLine(line), colours(passColours) {
    const auto known = passColours.first(std::min<std::size_t>(passColours.size(), width));
    unserved.assign(known.begin(), known.end());
    unserved.resize(width, 0);
    const auto codes = wholePlan.first(std::min(wholePlan.size(), planBytes));
    plan.assign(codes.begin(), codes.end());
    plan.resize(planBytes, 0);
    half = plan;
}

bool KnitRowPlanner::HasAdjacentCodes(std::span<const std::uint8_t> plan) const {
    for (std::uint32_t needle = 1; needle < m_state.m_nWidth; ++needle) {
        if (GetNeedleCode(plan, needle - 1) != 0 && GetNeedleCode(plan, needle) != 0) {
            return true;
        }
    }
    return false;
}

// Gives what the plan generator placed; the requested system becomes the
// last system it used.
int KnitRowPlanner::PlaceHalf(SplitPlan& split) {
    if (!HoldsCode(split.half)) {
        return 0;
    }
    return GeneratePlanActions(split.kind, split.colours, split.half, split.patLine,
                               &split.requestedSystem);
}

// The second half asks for the system after the one the first used. On a
// machine of one system, or for a row on a fixed system, it goes to the
// next page. `freeAfterSystemOne` lets it choose its system when it would
// be asked onto system 1.
void KnitRowPlanner::PlaceFirstHalf(SplitPlan& split, bool freeAfterSystemOne) {
    const int placed = PlaceHalf(split);
    if (placed == 0) {
        return;
    }
    const int systems = m_state.KnitSystemCount();
    if (split.requestedSystem != 0) {
        split.requestedSystem = split.requestedSystem % systems + 1;
    }
    if (freeAfterSystemOne && split.requestedSystem == 1 && m_state.IsOptionSet(OptionFBTransfer)) {
        split.requestedSystem = 0;
    }
    if (IsSystemInRange() || systems == 1) {
        m_emitter.EmitPage(false);
    }
}

// With split mode 1 the second half is what the first left out; any other
// mode places the whole plan once more.
void KnitRowPlanner::PlaceSecondHalf(SplitPlan& split) {
    if (SplitMode == 1) {
        for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
            const bool inFirst = GetNeedleCode(split.half, needle) != 0;
            SetNeedleCode(split.half, needle, inFirst ? 0 : GetNeedleCode(split.plan, needle));
        }
    } else {
        split.half = split.plan;
    }
    PlaceHalf(split);
}

// The carriage starts from the right on an even page: the first half holds
// the needles of the parity of the coded needle it meets first.
void KnitRowPlanner::PlaceParityHalves(SplitPlan& split) {
    const bool fromRight = PredictPlanPage(split.patLine, split.requestedSystem) % 2 == 0;
    std::optional<std::uint32_t> start;
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        if (GetNeedleCode(split.plan, needle) != 0 && (fromRight || !start)) {
            start = needle;
        }
    }
    const std::uint32_t parity = start.value_or(0) % 2;
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        if (needle % 2 != parity) {
            SetNeedleCode(split.half, needle, 0);
        }
    }
    PlaceFirstHalf(split, false);
    PlaceSecondHalf(split);
}

void KnitRowPlanner::PlaceGroupHalves(SplitPlan& split) {
    std::fill(split.half.begin(), split.half.end(), 0);
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        if (split.unserved[needle] != 0) {
            TakeMoveGroup(split, needle);
        }
    }
    PlaceFirstHalf(split, true);
    PlaceSecondHalf(split);
}

// The needle a member acts on: its own, or for column-7 colours the one its
// racking reaches; none outside the needles.
std::optional<std::uint32_t> KnitRowPlanner::GroupTarget(const SplitPlan& split,
                                                         std::uint32_t member) const {
    const int offset =
        split.kind == PlanKindColumn7 ? GetColumn7RackOffset(split.unserved[member]) : 0;
    const std::int64_t target = std::int64_t(member) + offset;
    if (target < 0 || target >= std::int64_t(m_state.m_nWidth)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(target);
}

// The group of the move colour at `needle`: the needles to its right whose
// colour makes the same move, from the rightmost of them for moves toward
// lower needles. The code at the group's first member decides which members
// go first; every member is served, so that it starts no group of its own.
void KnitRowPlanner::TakeMoveGroup(SplitPlan& split, std::uint32_t needle) {
    const std::uint8_t reference = split.unserved[needle];
    const bool column7 = split.kind == PlanKindColumn7;
    if (column7 && m_state.m_ColorActions[reference].secondMoveClass == 0) {
        return;
    }
    const std::optional<std::uint32_t> own = GroupTarget(split, needle);
    if (!own || GetNeedleCode(split.plan, *own) == 0) {
        return;
    }
    const std::uint32_t direction = m_state.m_ColorActions[reference].moveDirection;
    const auto isMember = [&](std::uint32_t member) {
        const std::uint8_t colour = split.unserved[member];
        return IsSameMoveForKind(split.kind, colour, reference) &&
               (!column7 || m_state.m_ColorActions[colour].moveDirection == direction);
    };
    std::vector<std::uint32_t> members;
    if (direction == DirectionDown) {
        for (std::uint32_t member = m_state.m_nWidth; member-- > needle;) {
            if (isMember(member)) {
                members.push_back(member);
            }
        }
    } else {
        for (std::uint32_t member = needle; member < m_state.m_nWidth; ++member) {
            if (member == needle || isMember(member)) {
                members.push_back(member);
            }
        }
    }
    if (members.empty()) {
        return;
    }
    const std::optional<std::uint32_t> first = GroupTarget(split, members.front());
    if (!first) {
        return;
    }
    const std::uint8_t code = GetNeedleCode(split.plan, *first);
    for (const std::uint32_t member : members) {
        const std::optional<std::uint32_t> target = GroupTarget(split, member);
        if (!target) {
            continue;
        }
        split.unserved[member] = 0;
        if (GetNeedleCode(split.plan, *target) == code) {
            SetNeedleCode(split.half, *target, code);
        }
    }
}

}  // namespace compile
