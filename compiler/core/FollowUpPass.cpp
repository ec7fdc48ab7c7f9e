// The follow-up pass: the racked transfers of a row pass, one sub-plan per
// racking amount, each code a transfer from its colour's source bed on one
// system of a page racked for that amount.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PlanCodes.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/core/StitchPasses.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace compile {
namespace {

constexpr std::uint8_t kHighestAmount = 14;
// Source beds of a transfer colour (colour-action column 4).
constexpr std::uint32_t kNoSourceBed = 0;
constexpr std::uint32_t kFrontSourceBed = 1;
constexpr std::uint32_t kBackSourceBed = 2;
// The action kind of a transfer on its source bed.

constexpr std::uint32_t kTowardLower = 1;
constexpr std::uint32_t kTowardHigher = 2;

// The sub-plan's codes of a byte on the needles the first half left free.
std::uint8_t SecondHalfPair(std::uint8_t subPlanPair, std::uint8_t firstHalfPair) {
    std::uint8_t pair = 0;
    for (const std::uint8_t nibble : {std::uint8_t{0xF0}, std::uint8_t{0x0F}}) {
        if ((firstHalfPair & nibble) == 0) {
            pair = static_cast<std::uint8_t>(pair | (subPlanPair & nibble));
        }
    }
    return pair;
}

// An amount of 1 to the highest, as 0 or 1 and without a branch.
constexpr std::uint8_t IsMoveAmount(std::uint8_t amount) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(amount - 1) < kHighestAmount);
}

// Whether any of the first `needles` needles moves by an amount: one with a
// colour, a code in the plan and an amount of 1 to the highest. Most rows
// have none, and a scan without branches finds that at once.
bool AnyNeedleOfAmount(std::span<const std::uint8_t> amounts, std::span<const std::uint8_t> colours,
                       std::span<const std::uint8_t> plan, std::size_t needles) {
    // The amounts alone first: on most rows no needle has one.
    std::uint8_t anyAmount = 0;
    for (std::size_t needle = 0; needle < needles; ++needle) {
        anyAmount |= IsMoveAmount(amounts[needle]);
    }
    if (anyAmount == 0) {
        return false;
    }
    const auto moves = [&](std::size_t needle, std::uint8_t code) {
        return static_cast<std::uint8_t>(IsMoveAmount(amounts[needle]) &
                                         static_cast<std::uint8_t>(colours[needle] != 0) &
                                         static_cast<std::uint8_t>(code != 0));
    };
    std::uint8_t any = 0;
    for (std::size_t pair = 0; pair < needles / 2; ++pair) {
        any |= moves(2 * pair, PairCode(plan[pair], 0));
        any |= moves(2 * pair + 1, PairCode(plan[pair], 1));
    }
    if (needles % 2 != 0) {
        any |= moves(needles - 1, GetNeedleCode(plan, needles - 1));
    }
    return any != 0;
}

// The needles of each code of a plan, in order, as one chain a code.
class CodeChains {
public:
    explicit CodeChains(std::size_t needles) : m_next(needles, kEnd) {
        m_first.fill(kEnd);
        m_last.fill(kEnd);
    }

    // Needles are added from left to right.
    void Add(std::uint8_t code, std::uint32_t needle) {
        if (m_first[code] == kEnd) {
            m_first[code] = needle;
        } else {
            m_next[m_last[code]] = needle;
        }
        m_last[code] = needle;
    }

    template <typename Visit>
    void ForEach(std::uint8_t code, Visit&& visit) const {
        for (std::uint32_t needle = m_first[code]; needle != kEnd; needle = m_next[needle]) {
            visit(needle);
        }
    }

private:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFF;
    std::vector<std::uint32_t> m_next;
    std::array<std::uint32_t, 16> m_first{};
    std::array<std::uint32_t, 16> m_last{};
};

// The sub-plan gathered for one amount and source bed, and the codes that
// an earlier one took already.
class FollowUpLine {
public:
    FollowUpLine(std::size_t planBytes, std::size_t width)
        : m_plan(planBytes, 0), m_colours(width, 0) {}

    // Takes each code of `plan` at one of `needles` that no line took yet
    // and whose needle `takes`, with every needle of that code and its
    // colour; whether it took any.
    template <typename Takes>
    bool Take(std::span<const std::uint32_t> needles, std::span<const std::uint8_t> plan,
              std::span<const std::uint8_t> colours, const CodeChains& needlesOfCode,
              Takes&& takes) {
        bool took = false;
        for (const std::uint32_t needle : needles) {
            const std::uint8_t code = GetNeedleCode(plan, needle);
            if (m_taken[code] || !takes(needle)) {
                continue;
            }
            needlesOfCode.ForEach(code, [&](std::uint32_t member) {
                SetNeedleCode(m_plan, member, code);
                m_colours[member] = colours[member];
            });
            m_taken[code] = true;
            took = true;
        }
        return took;
    }
    std::span<const std::uint8_t> Plan() const { return m_plan; }
    std::span<const std::uint8_t> Colours() const { return m_colours; }
    // Empties the sub-plan; the codes stay taken.
    void Clear() {
        std::fill(m_plan.begin(), m_plan.end(), 0);
        std::fill(m_colours.begin(), m_colours.end(), 0);
    }

private:
    std::vector<std::uint8_t> m_plan;
    std::vector<std::uint8_t> m_colours;
    std::array<bool, 16> m_taken{};
};

}  // namespace

// The needles are sorted by amount once, so that each amount costs only
// the needles that carry it.
void StitchPasses::GenerateFollowUpPass(std::span<const std::uint8_t> coloursBefore,
                                        std::span<const std::uint8_t> colours,
                                        std::span<const std::uint8_t> plan, std::uint16_t patLine,
                                        bool split) {
    RunCatchingFaults([&] {
        RefreshBoneSlots(coloursBefore);
        const std::size_t needles =
            std::min({std::size_t{m_state.m_nWidth}, colours.size(), 2 * plan.size()});
        if (!AnyNeedleOfAmount(m_needleAmounts, colours, plan, needles)) {
            return;
        }
        std::array<std::vector<std::uint32_t>, kHighestAmount + 1> needlesOfAmount;
        bool anyAmount = false;
        for (std::size_t needle = 0; needle < needles; ++needle) {
            const std::uint8_t amount = m_needleAmounts[needle];
            if (IsMoveAmount(amount) != 0 && colours[needle] != 0 &&
                GetNeedleCode(plan, needle) != 0) {
                needlesOfAmount[amount].push_back(static_cast<std::uint32_t>(needle));
                anyAmount = true;
            }
        }
        if (!anyAmount) {
            return;
        }
        CodeChains needlesOfCode(needles);
        for (std::size_t needle = 0; needle < needles; ++needle) {
            if (const std::uint8_t code = GetNeedleCode(plan, needle); code != 0) {
                needlesOfCode.Add(code, static_cast<std::uint32_t>(needle));
            }
        }
        const bool bySourceBed = m_state.IsOptionSet(OptionFBTransfer);
        const bool splitHalves = split && m_planner.SplitMode != 0;
        FollowUpLine line(m_state.m_nPlanBytes, m_state.m_nWidth);
        // Without source beds one line takes every bed's codes.
        static constexpr std::array<std::uint32_t, 3> kBeds{kNoSourceBed, kFrontSourceBed,
                                                            kBackSourceBed};
        const std::span<const std::uint32_t> beds =
            bySourceBed ? std::span(kBeds) : std::span(kBeds).first(1);
        const auto handOn = [&](std::uint8_t amount, std::uint32_t bed) {
            const auto fromBed = [&](std::uint32_t needle) {
                return !bySourceBed || m_state.m_ColorActions[colours[needle]].moveSide == bed;
            };
            if (!line.Take(needlesOfAmount[amount], plan, colours, needlesOfCode, fromBed)) {
                return;
            }
            if (splitHalves) {
                GenerateSplitFollowUpActions(line.Colours(), line.Plan(), patLine);
            } else {
                GenerateFollowUpActions(line.Colours(), line.Plan(), patLine, nullptr);
            }
            line.Clear();
        };
        for (std::uint8_t amount = kHighestAmount; amount >= 1; --amount) {
            if (needlesOfAmount[amount].empty()) {
                continue;
            }
            for (const std::uint32_t bed : beds) {
                handOn(amount, bed);
            }
        }
    });
}

int StitchPasses::GenerateFollowUpActions(std::span<const std::uint8_t> colours,
                                          std::span<const std::uint8_t> subPlan,
                                          std::uint16_t patLine, int* system) {
    FollowUpPlacement placement;
    placement.patLine = patLine;
    placement.requestedSystem = system != nullptr ? *system : 0;
    int last = 0;
    RunCatchingFaults([&] { last = PlaceFollowUpCodes(colours, subPlan, placement); });
    if (last != 0 && system != nullptr) {
        *system = last;
    }
    return last;
}

int StitchPasses::PlaceFollowUpCodes(std::span<const std::uint8_t> colours,
                                     std::span<const std::uint8_t> subPlan,
                                     FollowUpPlacement& placement) {
    std::uint8_t used = 0;
    int last = 0;
    for (const PlanCode& entry : PlanCodes(subPlan, m_state.m_nWidth, colours)) {
        const tagColorAction& action = m_state.m_ColorActions[entry.colour];
        const FollowUpMove move{
            .code = entry.code,
            .amount = static_cast<std::uint16_t>(action.moveAmount),
            .sourceBed = action.moveSide,
        };
        placement.systems = m_state.KnitSystemCount();
        int taker = 0;
        for (int candidate = 1; candidate <= placement.systems && taker == 0; ++candidate) {
            if (AcceptsFollowUpMove(candidate, move, placement)) {
                taker = candidate;
            }
        }
        if (taker == 0) {
            m_planner.AssembleSystems(used);
            used = 0;
            m_emitter.EmitPage(false);
            taker = 1;
        }
        PlaceFollowUpMove(taker, move, placement.patLine);
        used = static_cast<std::uint8_t>(used | 1U << (taker - 1));
        last = taker;
    }
    m_planner.AssembleSystems(used);
    return last;
}

// The tests differ by the machine's system count: two systems only keep
// the second from knitting under the first, three and four keep every
// page to one amount and the higher systems to one bed.
bool StitchPasses::AcceptsFollowUpMove(int system, const FollowUpMove& move,
                                       const FollowUpPlacement& placement) const {
    const int systems = placement.systems;
    if (systems >= 2) {
        if (!m_planner.AreSystemsSameRowClass(system)) {
            return false;
        }
        if ((systems >= 3 || system >= 2) &&
            !m_planner.CanShareLine8SystemsEx(system, false, true)) {
            return false;
        }
        if (system >= 2 && !m_planner.AreSystemsFreeUpTo(system - 1, move.amount)) {
            return false;
        }
        for (int lower = 1; lower < system; ++lower) {
            if (!IsSystemSettled(lower)) {
                return false;
            }
        }
        for (int higher = system + 1; higher <= systems; ++higher) {
            if (m_pages.m_CurPage.GetPatLine(higher, false) != 0 ||
                (systems >= 3 && !HasIdleBed(higher))) {
                return false;
            }
        }
        if (systems >= 3 && !IsPageFreeForAmount(move.amount, systems)) {
            return false;
        }
        if (systems == 2 && system == 2 && KnitsBothBedsOnOneNeedle(1)) {
            return false;
        }
    }
    const std::uint16_t backLine = m_pages.m_CurPage.GetPatLine(system, false);
    const bool ownLineFree =
        backLine == 0 ||
        (m_pages.m_CurPage.GetSystemAuxA(system) == move.amount && backLine == placement.patLine);
    if (!ownLineFree || !IsFollowUpSystemRequested(system, placement.requestedSystem) ||
        !m_planner.IsSystemMergeAllowed(system, move.sourceBed == kFrontSourceBed)) {
        return false;
    }
    return systems == 1 || m_planner.IsSystemFreeForAction(system, true);
}

bool StitchPasses::IsFollowUpSystemRequested(int system, int requested) const {
    if (system == 1) {
        return m_planner.IsSystemInRange() || requested == 0 || requested == 1;
    }
    return !m_planner.IsSystemInRange() && (requested == 0 || requested == system);
}

// Both beds of the system work through one PAT line, or its back bed idles.
bool StitchPasses::IsSystemSettled(int system) const {
    return m_pages.m_CurPage.GetPatLine(system, true) ==
               m_pages.m_CurPage.GetPatLine(system, false) ||
           (m_pages.m_CurPage.GetActionKind(system, false) == 0 &&
            m_pages.m_CurPage.GetCamCode(system, false) == 0);
}

bool StitchPasses::HasIdleBed(int system) const {
    for (const bool front : {true, false}) {
        if (m_pages.m_CurPage.GetSelectWord(system, front, 0) == 0 &&
            m_pages.m_CurPage.GetSelectWord(system, front, 1) == 0) {
            return true;
        }
    }
    return false;
}

// The page is racked for `amount` already, or for nothing and transfers
// nothing yet.
bool StitchPasses::IsPageFreeForAmount(std::uint16_t amount, int systems) const {
    const std::uint16_t pageAmount = m_pages.m_CurPage.GetWord(CntWord::FollowUpCode);
    if (pageAmount == amount) {
        return true;
    }
    if (pageAmount != 0) {
        return false;
    }
    for (int system = 1; system <= systems; ++system) {
        for (const bool front : {true, false}) {
            if (m_pages.m_CurPage.GetActionKind(system, front) >= kTransferKind) {
                return false;
            }
        }
    }
    return true;
}

// Knits on both beds with a code that both beds select.
bool StitchPasses::KnitsBothBedsOnOneNeedle(int system) const {
    return m_pages.m_CurPage.IsActionKind1or3(system, true) &&
           m_pages.m_CurPage.IsActionKind1or3(system, false) &&
           (m_pages.m_CurPage.GetSelectWord(system, true, 1) &
            m_pages.m_CurPage.GetSelectWord(system, false, 1)) != 0;
}

void StitchPasses::PlaceFollowUpMove(int system, const FollowUpMove& move, std::uint16_t patLine) {
    if (move.sourceBed != kFrontSourceBed && move.sourceBed != kBackSourceBed) {
        return;
    }
    const bool front = move.sourceBed == kFrontSourceBed;
    m_pages.m_CurPage.SetActionKind(system, front, kTransferKind);
    m_pages.m_CurPage.SetPatLine(system, false, patLine);
    m_pages.m_CurPage.SetPatLine(system, true, patLine);
    m_pages.m_CurPage.OrSelectWord(system, front, 1, static_cast<std::uint16_t>(1U << move.code));
    m_pages.m_CurPage.SetWord(CntWord::FollowUpCode, move.amount);
    m_pages.m_CurPage.SetSystemAuxA(system, move.amount);
    SetSystemRowNumbers(system);
}

void StitchPasses::GenerateSplitFollowUpActions(std::span<const std::uint8_t> colours,
                                                std::span<const std::uint8_t> subPlan,
                                                std::uint16_t patLine) {
    RunCatchingFaults([&] {
        int requested = 0;
        std::vector<std::uint8_t> half(subPlan.begin(), subPlan.end());
        if (!m_planner.HasAdjacentCodes(subPlan)) {
            if (HoldsCode(half)) {
                GenerateFollowUpActions(colours, half, patLine, &requested);
            }
            return;
        }
        FirstFollowUpHalf(colours, subPlan, patLine, half);
        if (HoldsCode(half)) {
            const int placed = GenerateFollowUpActions(colours, half, patLine, &requested);
            const int systems = m_state.KnitSystemCount();
            if (requested != 0) {
                requested = requested % systems + 1;
            }
            if ((m_planner.IsSystemInRange() || systems == 1) && placed != 0) {
                m_emitter.EmitPage(false);
            }
        }
        for (std::size_t pair = 0; pair < half.size(); ++pair) {
            half[pair] = m_planner.SplitMode == 1 ? SecondHalfPair(subPlan[pair], half[pair])
                                                  : subPlan[pair];
        }
        if (HoldsCode(half)) {
            GenerateFollowUpActions(colours, half, patLine, &requested);
        }
    });
}

// The codes of each move run that match the code at the run's start: its
// highest needle for moves toward lower needles, its lowest toward higher
// ones, and by the parity of the page foreseen for the plan otherwise.
void StitchPasses::FirstFollowUpHalf(std::span<const std::uint8_t> colours,
                                     std::span<const std::uint8_t> subPlan, std::uint16_t patLine,
                                     std::vector<std::uint8_t>& half) {
    const std::size_t needles =
        std::min({std::size_t{m_state.m_nWidth}, colours.size(), 2 * subPlan.size()});
    std::vector<std::uint8_t> unserved(colours.begin(),
                                       colours.begin() + static_cast<std::ptrdiff_t>(needles));
    std::fill(half.begin(), half.end(), 0);
    std::optional<bool> evenPage;
    const auto isEvenPage = [&] {
        if (!evenPage) {
            evenPage = m_planner.PredictPlanPage(patLine, 0) % 2 == 0;
        }
        return *evenPage;
    };
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t colour = unserved[needle];
        if (colour == 0 || GetNeedleCode(subPlan, needle) == 0) {
            continue;
        }
        const auto sameMove = [&](std::size_t other) {
            return m_planner.IsSameColumn4Move(unserved[other], colour);
        };
        const std::uint32_t direction = m_state.m_ColorActions[colour].moveDirection;
        const bool fromHighest =
            direction == kTowardLower || (direction != kTowardHigher && isEvenPage());
        // One past the last needle of the walk.
        std::size_t end = needles;
        if (fromHighest) {
            while (end > needle && !sameMove(end - 1)) {
                --end;
            }
            if (end == needle) {
                continue;
            }
        }
        const std::uint8_t code = GetNeedleCode(subPlan, fromHighest ? end - 1 : needle);
        for (std::size_t member = needle; member < end; ++member) {
            if (!sameMove(member)) {
                continue;
            }
            if (GetNeedleCode(subPlan, member) == code) {
                SetNeedleCode(half, member, code);
            } else {
                unserved[member] = 0;
            }
        }
    }
}

}  // namespace compile
