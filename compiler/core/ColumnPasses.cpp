// The transfer passes of a plain row: the single transfers of colour-action
// column 0, the bed moves and racked transfers of columns 3 to 5, and the
// transfers back of column 7, each numbered into PAT lines and handed to the
// plan generator, its split form or the follow-up pass.

#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PassCodes.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/core/StitchCodes.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace compile {
namespace {

// Bit 15 of a select word selects no needle.
constexpr std::uint8_t SelectsNothing = 15;
constexpr std::uint8_t HighestAmount = 14;
constexpr std::uint8_t AutoTransferColor = 199;
constexpr std::uint8_t FrontToBackColor = 100;
constexpr std::uint8_t BackToFrontColor = 110;

// The end of the run of one colour at `from`, whose needles all take the
// colour's action; a run of one needle is not scanned for.
std::size_t ColourRunEnd(std::span<const std::uint8_t> colours, std::size_t from) {
    return from + 1 < colours.size() && colours[from + 1] == colours[from]
               ? platform::runEnd(colours, from)
               : from + 1;
}

// A needle of the first `width` has a colour that `holds`; the needles past
// `colours` hold colour 0, as WidthCopy gives them. Most rows move no loop,
// so the passes ask this before they make anything.
template <typename Holds>
bool AnyColourInWidth(std::span<const std::uint8_t> colours, std::uint32_t width, Holds holds) {
    const auto known = colours.first(std::min<std::size_t>(colours.size(), width));
    for (std::size_t needle = 0; needle < known.size(); needle = ColourRunEnd(known, needle)) {
        if (holds(known[needle])) {
            return true;
        }
    }
    return known.size() < width && holds(0);
}

// The colours whose action has a special class: single transfers.
auto OfSpecialClass(const CoreState& state) {
    return [&state](std::uint8_t colour) { return state.m_ColorActions[colour].specialClass != 0; };
}

// The code each colour was given, per table.
template <std::size_t Tables>
class CodeTables {
public:
    CodeTables() { Clear(); }
    std::uint8_t& At(std::size_t table, std::uint8_t colour) { return m_codes[table][colour]; }
    void Clear() {
        for (auto& table : m_codes) {
            table.fill(Unnumbered);
        }
    }

private:
    std::array<std::array<std::uint8_t, 256>, Tables> m_codes{};
};

// The free codes 4 to 10 in turn.
class FreeCodes {
public:
    std::optional<std::uint8_t> Take() {
        if (m_next > LastFreeCode) {
            return std::nullopt;
        }
        return m_next++;
    }
    void Restart(std::uint8_t next = FirstFreeCode) { m_next = next; }

private:
    std::uint8_t m_next = FirstFreeCode;
};

void ClearPlan(std::vector<std::uint8_t>& plan) {
    std::fill(plan.begin(), plan.end(), 0);
}

bool IsRunDirection(std::uint32_t direction) {
    return direction == DirectionDown || direction == DirectionUp;
}

// Visits the needles of a run that starts at `start`: up to the last needle,
// or from the last needle down to `start` for a move toward lower needles.
template <typename Visit>
void WalkRun(std::uint32_t direction, std::uint32_t start, std::uint32_t width, Visit&& visit) {
    if (direction == DirectionDown) {
        for (std::uint32_t needle = width; needle-- > start;) {
            visit(needle);
        }
    } else {
        for (std::uint32_t needle = start; needle < width; ++needle) {
            visit(needle);
        }
    }
}

// Visits the needles of the run from `start` that `continues` takes, each
// with whether its place along the run is odd, and marks them done; a needle
// it does not take counts the places from the start again.
template <typename Continues, typename Visit>
void WalkRunPlaces(std::uint32_t direction, std::uint32_t start, std::vector<bool>& done,
                   Continues&& continues, Visit&& visit) {
    std::uint32_t position = 0;
    WalkRun(direction, start, static_cast<std::uint32_t>(done.size()), [&](std::uint32_t at) {
        if (!continues(at)) {
            position = 0;
            return;
        }
        visit(at, position++ % 2 != 0);
        done[at] = true;
    });
}

// The code that neighbouring members of a move run alternate when the free
// codes are used up: 11 and 13 for a front bed move, 12 and 14 otherwise.
std::uint8_t SharedRunCode(std::uint32_t moveClass, bool odd) {
    if (moveClass == FrontBed) {
        return odd ? 13 : 11;
    }
    return odd ? 14 : 12;
}

// The code of a transfer back: 4 front, 5 back; 13 and 14 at odd places.
std::uint8_t TransferBackCode(std::uint32_t secondMoveClass, bool odd) {
    if (secondMoveClass == FrontBed) {
        return odd ? 13 : 4;
    }
    return odd ? 14 : 5;
}

bool IsTransferBackClass(std::uint32_t secondMoveClass) {
    return secondMoveClass == FrontBed || secondMoveClass == BackBed;
}

// The needles of the first `width` of `colours` that hold a colour and move
// by 1 to HighestAmount, the highest amount first, each amount's needles from
// the left.
std::vector<std::uint32_t> NeedlesByAmount(std::span<const std::uint8_t> colours,
                                           std::span<const std::uint8_t> amounts,
                                           std::uint32_t width) {
    const auto moves = [&](std::uint32_t needle) {
        return colours[needle] != 0 && amounts[needle] >= 1 && amounts[needle] <= HighestAmount;
    };
    std::array<std::size_t, HighestAmount + 1> starts{};
    for (std::uint32_t needle = 0; needle < width; ++needle) {
        if (moves(needle)) {
            ++starts[amounts[needle]];
        }
    }
    std::size_t total = 0;
    for (std::size_t amount = HighestAmount; amount >= 1; --amount) {
        total += std::exchange(starts[amount], total);
    }
    std::vector<std::uint32_t> needles(total);
    for (std::uint32_t needle = 0; needle < width; ++needle) {
        if (moves(needle)) {
            needles[starts[amounts[needle]]++] = needle;
        }
    }
    return needles;
}

}  // namespace

bool StitchPasses::HasAdjacentColumn0Pair(std::span<const std::uint8_t> colours) const {
    return m_planner.HasAdjacentPair(colours, &tagColorAction::specialClass);
}

bool StitchPasses::HasAdjacentColumn7Pair(std::span<const std::uint8_t> colours) const {
    return m_planner.HasAdjacentPair(colours, &tagColorAction::secondMoveClass);
}

// A pass without a colour that moves or a coloured needle with a move
// amount codes nothing.
bool StitchPasses::AnyNeedleMoves(std::span<const std::uint8_t> pass) const {
    if (platform::entriesOr(pass, m_state.m_BedMoveColours) != 0) {
        return true;
    }
    if (!platform::anyNonZero(m_needleAmounts)) {
        return false;
    }
    const std::size_t needles = std::min(pass.size(), m_needleAmounts.size());
    std::uint8_t moved = 0;
    for (std::size_t needle = 0; needle < needles; ++needle) {
        // Without a branch, so that the needles are taken many at a time.
        moved |= static_cast<std::uint8_t>(m_needleAmounts[needle] * (pass[needle] != 0 ? 1 : 0));
    }
    return moved != 0;
}

std::vector<std::uint8_t> StitchPasses::WidthCopy(std::span<const std::uint8_t> colours) const {
    const auto known = colours.first(std::min<std::size_t>(colours.size(), m_state.m_nWidth));
    std::vector<std::uint8_t> copy(known.begin(), known.end());
    copy.resize(m_state.m_nWidth, 0);
    return copy;
}

std::uint16_t StitchPasses::AppendPassPlan(const std::vector<std::uint8_t>& plan) {
    m_planner.EmitPlanCopy(plan.data());
    return static_cast<std::uint16_t>(m_pages.m_PatLines.size());
}

void StitchPasses::ResolveAutoTransferColors(std::span<std::uint8_t> colours) const {
    if (m_state.GetFuncLine(funcline::kMicroEndRow) != 0 ||
        !AnyColourInWidth(colours, static_cast<std::uint32_t>(colours.size()),
                          OfSpecialClass(m_state))) {
        return;
    }
    // The beds the next row knits from; both (3) and 12 count as neither.
    std::vector<std::uint8_t> nextBeds(colours.size(), 0);
    BuildBedPlan(nextBeds, m_pNextColors, false);
    for (std::size_t needle = 0; needle < colours.size(); ++needle) {
        if (colours[needle] != AutoTransferColor) {
            continue;
        }
        const std::uint32_t nextBed = nextBeds[needle];
        if (m_pages.m_FrontNeedles.State(needle) != 0 && nextBed == BackBed) {
            colours[needle] = FrontToBackColor;
        } else if (m_pages.m_BackNeedles.State(needle) != 0 && nextBed == FrontBed) {
            colours[needle] = BackToFrontColor;
        }
    }
}

// --- Column 0 ----------------------------------------------------------------

void StitchPasses::GenerateColumn0Pass(std::span<const std::uint8_t> colours) {
    RunCatchingFaults([&] {
        if (KnitRowPlanner::IsKnownSplitMode(m_planner.SplitMode) &&
            HasAdjacentColumn0Pair(colours)) {
            GenerateColumn0PassSplit(colours);
            return;
        }
        // Without a colour of a special class no colour resolves to one.
        if (!AnyColourInWidth(colours, m_state.m_nWidth, OfSpecialClass(m_state))) {
            return;
        }
        std::vector<std::uint8_t> resolved = WidthCopy(colours);
        ResolveAutoTransferColors(resolved);
        std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
        CodeTables<1> codes;
        FreeCodes free;
        for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
            const std::uint8_t colour = resolved[needle];
            if (m_state.m_ColorActions[colour].specialClass == 0) {
                needle = static_cast<std::uint32_t>(ColourRunEnd(resolved, needle) - 1);
                continue;
            }
            std::uint8_t& code = codes.At(0, colour);
            if (code == Unnumbered) {
                code = *free.Take();  // six colours have a special class
            }
            SetNeedleCode(plan, needle, code);
        }
        if (HoldsCode(plan)) {
            m_planner.GeneratePlanActions(PlanKindColumn0, resolved, plan, AppendPassPlan(plan),
                                          nullptr);
        }
    });
}

// The odd needles go on counting after the even ones; past code 10 a new
// odd colour would get code 15, whose needles no select word can take, so
// its transfers would be lost: the compile stops instead.
void StitchPasses::GenerateColumn0PassSplit(std::span<const std::uint8_t> colours) {
    RunCatchingFaults([&] {
        std::vector<std::uint8_t> resolved = WidthCopy(colours);
        ResolveAutoTransferColors(resolved);
        std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
        NumberSplitTransfers(resolved, plan);
        if (HoldsCode(plan)) {
            m_planner.GenerateSplitPlanActions(PlanKindColumn0, resolved, plan,
                                               AppendPassPlan(plan));
        }
    });
}

void StitchPasses::NumberSplitTransfers(std::span<const std::uint8_t> colours,
                                        std::vector<std::uint8_t>& plan) const {
    CodeTables<2> codes;
    std::uint8_t next = FirstFreeCode;
    const auto codeOf = [&](std::uint32_t parity, std::uint8_t colour) {
        std::uint8_t& code = codes.At(parity, colour);
        if (code != Unnumbered) {
            return code;
        }
        if (next >= SelectsNothing) {
            throw CCompileException(kErrorTransfer, {m_state.CurrentUserRow()});
        }
        code = next++;
        if (parity == 1 && next > LastFreeCode) {
            next = SelectsNothing;
        }
        return code;
    };
    for (const std::uint32_t parity : {0U, 1U}) {
        for (std::uint32_t needle = parity; needle < m_state.m_nWidth; needle += 2) {
            const std::uint8_t colour = colours[needle];
            if (m_state.m_ColorActions[colour].specialClass != 0) {
                SetNeedleCode(plan, needle, codeOf(parity, colour));
            }
        }
    }
}

// --- Column 3 ----------------------------------------------------------------

// The bed-move line numbers every colour from needle group 0's table; the
// follow-up lines keep counting from group 0 into group 1, so group 1's line
// still carries group 0's codes, which its colours (0 there) leave unplaced.
void StitchPasses::GenerateColumn3Pass(std::span<const std::uint8_t> coloursBefore,
                                       std::span<const std::uint8_t> colours) {
    RunCatchingFaults([&] {
        if (m_planner.SplitMode != 0 && (m_planner.HasAdjacentColumn4Pair(colours) ||
                                         m_planner.HasAdjacentColumn3Pair(colours))) {
            GenerateColumn3PassSplit(coloursBefore, colours);
            return;
        }
        RefreshBoneSlots(coloursBefore);
        const std::vector<std::uint8_t> pass = WidthCopy(colours);
        if (!AnyNeedleMoves(pass)) {
            return;
        }
        std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
        bool coded = NumberBedMoves(pass, plan);
        if (HoldsCode(plan)) {
            m_planner.GeneratePlanActions(PlanKindMove, pass, plan, AppendPassPlan(plan), nullptr);
            ClearPlan(plan);
        }
        CodeTables<2> codes;
        FreeCodes free;

        std::vector<std::uint8_t> group(m_state.m_nWidth, 0);
        const auto handOn = [&] {
            GenerateFollowUpPass(coloursBefore, group, plan, AppendPassPlan(plan), false);
        };
        // A colour past the free codes hands the line on and starts the next.
        const auto rackedCode = [&](std::uint8_t g, std::uint8_t colour) {
            std::uint8_t& code = codes.At(g, colour);
            if (code != Unnumbered) {
                return code;
            }
            if (const std::optional<std::uint8_t> taken = free.Take()) {
                code = *taken;
                return code;
            }
            handOn();
            ClearPlan(plan);
            codes.Clear();
            free.Restart(FirstFreeCode + 1);
            code = FirstFreeCode;
            return code;
        };
        for (const std::uint8_t g : {std::uint8_t{0}, std::uint8_t{1}}) {
            SelectPlanColors(pass, group, g);
            for (const std::uint32_t needle :
                 NeedlesByAmount(group, m_needleAmounts, m_state.m_nWidth)) {
                coded = true;
                SetNeedleCode(plan, needle, rackedCode(g, group[needle]));
            }
            if (coded) {
                handOn();
            }
        }
    });
}

// Per needle group and run parity, the free codes in turn and then the
// shared run code of the colour's move.
class StitchPasses::SplitMoveCodes {
public:
    explicit SplitMoveCodes(const ColorActionTable& actions) : m_actions(actions) {}
    std::uint8_t Of(std::uint8_t group, std::uint8_t colour, bool odd) {
        std::uint8_t& code = m_codes.At(2U * group + (odd ? 1U : 0U), colour);
        if (code == Unnumbered) {
            code = m_free.Take().value_or(SharedRunCode(m_actions[colour].moveClass, odd));
        }
        return code;
    }
    void Restart() {
        m_codes.Clear();
        m_free.Restart();
    }

private:
    const ColorActionTable& m_actions;
    CodeTables<4> m_codes;
    FreeCodes m_free;
};

bool StitchPasses::NumberBedMoves(std::span<const std::uint8_t> pass,
                                  std::vector<std::uint8_t>& plan) const {
    CodeTables<1> codes;
    FreeCodes free;
    bool coded = false;
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        const std::uint8_t colour = pass[needle];
        const std::uint32_t moveClass = m_state.m_ColorActions[colour].moveClass;
        if (colour == 0 || moveClass == 0) {
            continue;
        }
        coded = true;
        std::uint8_t& code = codes.At(0, colour);
        if (code == Unnumbered) {
            code = free.Take().value_or(Unnumbered);
        }
        const std::uint8_t shared = moveClass == FrontBed ? 13 : 14;
        SetNeedleCode(plan, needle, code != Unnumbered ? code : shared);
    }
    return coded;
}

// Each amount of each needle group is a line of its own. Along a run of one
// move the codes alternate by the run position, counted from the end the
// move starts from, so that neighbours land in different halves.
void StitchPasses::GenerateColumn3PassSplit(std::span<const std::uint8_t> coloursBefore,
                                            std::span<const std::uint8_t> colours) {
    RunCatchingFaults([&] {
        RefreshBoneSlots(coloursBefore);
        const std::vector<std::uint8_t> pass = WidthCopy(colours);
        std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
        if (NumberSplitBedMoves(pass, plan)) {
            m_planner.GenerateSplitPlanActions(PlanKindMove, pass, plan, AppendPassPlan(plan));
            ClearPlan(plan);
        }
        SplitMoveCodes codes(m_state.m_ColorActions);
        std::vector<std::uint8_t> group(m_state.m_nWidth, 0);
        for (const std::uint8_t g : {std::uint8_t{0}, std::uint8_t{1}}) {
            SelectPlanColors(pass, group, g);
            for (std::uint8_t amount = HighestAmount; amount >= 1; --amount) {
                GenerateSplitMoveLevel(coloursBefore, group, g, amount, codes, plan);
            }
        }
    });
}

bool StitchPasses::NumberSplitBedMoves(std::span<const std::uint8_t> pass,
                                       std::vector<std::uint8_t>& plan) const {
    std::vector<bool> done(m_state.m_nWidth, false);
    bool coded = false;
    for (std::uint32_t start = 0; start < m_state.m_nWidth; ++start) {
        const std::uint8_t colour = pass[start];
        const std::uint32_t moveClass = m_state.m_ColorActions[colour].moveClass;
        if (done[start] || colour == 0 || moveClass == 0) {
            continue;
        }
        coded = true;
        WalkRunPlaces(
            m_state.m_ColorActions[colour].moveDirection, start, done,
            [&](std::uint32_t at) { return m_planner.IsSameColumn3Move(pass[at], colour); },
            [&](std::uint32_t at, bool odd) {
                SetNeedleCode(plan, at, SharedRunCode(moveClass, odd));
            });
    }
    return coded;
}

void StitchPasses::GenerateSplitMoveLevel(std::span<const std::uint8_t> coloursBefore,
                                          std::span<const std::uint8_t> group, std::uint8_t g,
                                          std::uint8_t amount, SplitMoveCodes& codes,
                                          std::vector<std::uint8_t>& plan) {
    std::vector<bool> done(m_state.m_nWidth, false);
    bool coded = false;
    const auto sameMove = [&](std::uint32_t at, std::uint8_t colour) {
        return m_needleAmounts[at] == amount && m_planner.IsSameColumn4Move(group[at], colour);
    };
    for (std::uint32_t start = 0; start < m_state.m_nWidth; ++start) {
        const std::uint8_t colour = group[start];
        if (done[start] || colour == 0 || m_needleAmounts[start] != amount) {
            continue;
        }
        coded = true;
        const std::uint32_t direction = m_state.m_ColorActions[colour].moveDirection;
        if (!IsRunDirection(direction)) {
            SetNeedleCode(plan, start, codes.Of(g, colour, start % 2 != 0));
            done[start] = true;
            continue;
        }
        WalkRunPlaces(
            direction, start, done, [&](std::uint32_t at) { return sameMove(at, colour); },
            [&](std::uint32_t at, bool odd) { SetNeedleCode(plan, at, codes.Of(g, colour, odd)); });
    }
    if (!coded) {
        return;
    }
    GenerateFollowUpPass(coloursBefore, group, plan, AppendPassPlan(plan), true);
    ClearPlan(plan);
    codes.Restart();
}

// --- Column 7 ----------------------------------------------------------------

void StitchPasses::GenerateColumn7Pass(std::span<const std::uint8_t> colours) {
    RunCatchingFaults([&] {
        if (m_planner.SplitMode != 0 && HasAdjacentColumn7Pair(colours)) {
            GenerateColumn7PassSplit(colours);
            return;
        }
        if (!AnyColourInWidth(colours, m_state.m_nWidth, [this](std::uint8_t colour) {
                return IsTransferBackClass(m_state.m_ColorActions[colour].secondMoveClass);
            })) {
            return;
        }
        const std::vector<std::uint8_t> pass = WidthCopy(colours);
        std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
        bool coded = false;
        for (std::uint32_t source = 0; source < m_state.m_nWidth; ++source) {
            const std::uint32_t secondClass = m_state.m_ColorActions[pass[source]].secondMoveClass;
            if (!IsTransferBackClass(secondClass)) {
                source = static_cast<std::uint32_t>(ColourRunEnd(pass, source) - 1);
                continue;
            }
            const std::int64_t target =
                std::int64_t{source} + m_planner.GetColumn7RackOffset(pass[source]);
            if (m_state.IsNeedleInWidth(static_cast<std::int32_t>(target))) {
                SetNeedleCode(plan, static_cast<std::size_t>(target),
                              TransferBackCode(secondClass, false));
                coded = true;
            }
        }
        if (coded) {
            m_planner.GeneratePlanActions(PlanKindColumn7, pass, plan, AppendPassPlan(plan),
                                          nullptr);
        }
    });
}

// Along a run of one colour the targets alternate by the run position; a
// colour that moves in no direction alternates by its target's parity.
void StitchPasses::GenerateColumn7PassSplit(std::span<const std::uint8_t> colours) {
    RunCatchingFaults([&] {
        const std::vector<std::uint8_t> pass = WidthCopy(colours);
        std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
        std::vector<bool> done(m_state.m_nWidth, false);
        bool coded = false;
        const auto codeTarget = [&](std::uint32_t source, std::uint32_t secondClass,
                                    std::optional<bool> odd) {
            const std::int64_t target =
                std::int64_t{source} + m_planner.GetColumn7RackOffset(pass[source]);
            if (!m_state.IsNeedleInWidth(static_cast<std::int32_t>(target))) {
                return;
            }
            const bool oddPlace = odd.value_or(target % 2 != 0);
            SetNeedleCode(plan, static_cast<std::size_t>(target),
                          TransferBackCode(secondClass, oddPlace));
            coded = true;
        };
        for (std::uint32_t start = 0; start < m_state.m_nWidth; ++start) {
            const std::uint8_t colour = pass[start];
            const std::uint32_t secondClass = m_state.m_ColorActions[colour].secondMoveClass;
            if (done[start] || !IsTransferBackClass(secondClass)) {
                continue;
            }
            const std::uint32_t direction = m_state.m_ColorActions[colour].moveDirection;
            if (!IsRunDirection(direction)) {
                codeTarget(start, secondClass, std::nullopt);
                done[start] = true;
                continue;
            }
            WalkRunPlaces(
                direction, start, done, [&](std::uint32_t at) { return pass[at] == colour; },
                [&](std::uint32_t at, bool odd) { codeTarget(at, secondClass, odd); });
        }
        if (coded) {
            m_planner.GenerateSplitPlanActions(PlanKindColumn7, pass, plan, AppendPassPlan(plan));
        }
    });
}

}  // namespace compile
