// The stitch pass: the colours of a row pass numbered into the needle codes
// of one PAT line, then handed to the stitch generator, the plan generator
// and the follow-up pass; and the pass of the special colours that is knitted
// before the rest of a row pass.

#include "compiler/core/CompileCore.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PassCodes.h"
#include "compiler/core/RowKinds.h"
#include "compiler/core/StitchCodes.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>

namespace compile {
namespace {

// Colours below it stand for the same stitch on every needle.
constexpr std::uint8_t FirstPlainMoveColor = 18;

bool HasStitchOrAmount(const tagColorAction& action) {
    return HasStitch(action) || action.moveAmount != 0;
}

// The code of each (needle group, colour) pair of a pass.
class StitchCodeTable {
public:
    StitchCodeTable() {
        m_codes[0] = FixedStitchCodes();
        m_codes[1].fill(Unnumbered);
    }

    std::uint8_t& At(std::uint8_t group, std::uint8_t colour) { return m_codes[group][colour]; }

private:
    std::array<std::array<std::uint8_t, 256>, 2> m_codes{};
};

// The split numbering keeps a table for even and one for odd needles (or
// run positions); a new code of a colour below 18 may hold in both.
class SplitStitchCodes {
public:
    SplitStitchCodes(const ColorActionTable& actions, int userRow)
        : m_actions(actions), m_counter(actions, userRow) {}

    std::uint8_t Code(bool odd, std::uint8_t group, std::uint8_t colour, bool evenShared,
                      bool shareBelow18) {
        std::uint8_t& code = m_tables[odd ? 1 : 0].At(group, colour);
        if (code != Unnumbered) {
            return code;
        }
        code = m_counter.Next(colour, SharedCode(m_actions[colour], evenShared));
        if (shareBelow18 && colour < FirstPlainMoveColor) {
            m_tables[odd ? 0 : 1].At(group, colour) = code;
        }
        return code;
    }

    bool Overflowed() const { return m_counter.Overflowed(); }

private:
    const ColorActionTable& m_actions;
    StitchCodeCounter m_counter;
    std::array<StitchCodeTable, 2> m_tables;
};

bool IsAllZero(std::span<const std::uint8_t> bytes) {
    return !platform::anyNonZero(bytes);
}

// The loop bits of a needle's flags that a special stitch colour keeps: 15
// and 250 drop the front loop, 17 and 251 the back loop, 249 both.
std::uint8_t KeptLoops(std::uint8_t colour) {
    constexpr std::uint8_t FrontLoop = 1;
    constexpr std::uint8_t BackLoop = 2;
    switch (colour) {
        case 15:
        case 250:
            return static_cast<std::uint8_t>(~FrontLoop);
        case 17:
        case 251:
            return static_cast<std::uint8_t>(~BackLoop);
        case 249:
            return 0;
        default:
            return 0xFF;
    }
}

}  // namespace

bool StitchPasses::GenerateStitchPass(std::span<const std::uint8_t> sourceColours,
                                      std::span<const std::uint8_t> colours, bool* deferredMoves,
                                      const tagYarnArrayEntry* yarnEntry, int auxC,
                                      std::uint16_t auxD, std::uint16_t auxE, bool runStitch,
                                      bool runMoves) {
    try {
        StitchPassRequest request{.sourceColours = sourceColours,
                                  .colours = {},
                                  .deferredMoves = deferredMoves,
                                  .yarnEntry = yarnEntry,
                                  .auxC = auxC,
                                  .auxD = auxD,
                                  .auxE = auxE,
                                  .runStitch = runStitch,
                                  .runMoves = runMoves};
        const auto known = colours.first(std::min<std::size_t>(colours.size(), m_state.m_nWidth));
        request.colours.assign(known.begin(), known.end());
        request.colours.resize(m_state.m_nWidth, 0);
        const bool split =
            m_planner.SplitMode != 0 && (m_planner.HasAdjacentColumn4Pair(request.colours) ||
                                         m_planner.HasAdjacentColumn3Pair(request.colours));
        RunStitchPass(request, split);
    } catch (const CCompileException&) {
        throw;
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
    return true;
}

void StitchPasses::RunStitchPass(const StitchPassRequest& request, bool split) {
    RefreshBoneSlots(request.sourceColours);
    NumberedPass numbered = split ? NumberSplitStitchColors(request) : NumberStitchColors(request);
    SettleOverflow(request, numbered, split);
    if (!HoldsCode(numbered.plan) && !IsAllZero(request.colours)) {
        return;
    }
    PlaceNumberedPass(request, numbered, split);
}

std::array<std::vector<std::uint8_t>, 2> StitchPasses::GroupColors(
    std::span<const std::uint8_t> colours) const {
    std::array<std::vector<std::uint8_t>, 2> groups;
    for (std::uint8_t group = 0; group < 2; ++group) {
        groups[group].assign(m_state.m_nWidth, 0);
        SelectPlanColors(colours, groups[group], group);
    }
    return groups;
}

// The stitch colours that stand for themselves (below 18, special, or with
// a stitch of their own kind) are numbered first, the rest of the colours
// with a stitch or an amount after them; within each, the needles of bone
// group 0 before those of group 1. A needle is numbered once at most.
StitchPasses::NumberedPass StitchPasses::NumberStitchColors(const StitchPassRequest& request) {
    NumberedPass numbered{.plan = std::vector<std::uint8_t>(m_state.m_nPlanBytes, 0)};
    StitchCodeTable table;
    StitchCodeCounter counter(m_state.m_ColorActions, m_state.CurrentUserRow());
    const std::vector<std::uint8_t>& colours = request.colours;
    constexpr std::uint8_t Unranked = 0xFF;
    constexpr std::uint8_t NotNumbered = 0;
    constexpr std::uint8_t NumberedFirst = 1;
    constexpr std::uint8_t NumberedAfter = 2;
    std::array<std::uint8_t, 256> rankOf{};
    rankOf.fill(Unranked);
    const auto rank = [&](std::uint8_t colour) {
        std::uint8_t& known = rankOf[colour];
        if (known == Unranked) {
            const tagColorAction& action = m_state.m_ColorActions[colour];
            known = colour == 0                                                   ? NotNumbered
                    : HasStitch(action) && m_planner.IsPrimaryStitchColor(colour) ? NumberedFirst
                    : HasStitchOrAmount(action)                                   ? NumberedAfter
                                                                                  : NotNumbered;
        }
        return known;
    };
    const auto groupOf = [&](std::uint32_t needle) -> std::uint8_t {
        return needle < m_needleGroups.size() ? m_needleGroups[needle] : 0;
    };
    // The needles of a run of one colour in one bone group share its code:
    // the run's first needle numbers it, and the run is written into the
    // plan whole, a byte for two of its needles.
    struct Run {
        std::uint32_t first;
        std::uint32_t end;
    };
    const auto numberRun = [&](const Run& run) {
        const std::uint8_t colour = colours[run.first];
        std::uint8_t& code = table.At(groupOf(run.first), colour);
        if (code == Unnumbered) {
            code = counter.Next(colour, SharedCode(m_state.m_ColorActions[colour], false));
        }
        FillNeedleCodes(numbered.plan, run.first, run.end, code);
    };
    const std::span<const std::uint8_t> rowColours = std::span(colours).first(m_state.m_nWidth);
    const std::span<const std::uint8_t> groups(m_needleGroups);
    // The end of the run of one colour and one group from `needle`.
    const auto runEnd = [&](std::uint32_t needle) {
        std::size_t end = platform::runEnd(rowColours, needle);
        if (needle < groups.size()) {
            end = std::min(end, platform::runEnd(groups, needle));
        }
        return static_cast<std::uint32_t>(end);
    };
    // The first round is numbered as the needles are met; the other three
    // wait for it, in their order.
    std::array<std::vector<Run>, 3> laterRounds;
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth;) {
        const Run run{needle, runEnd(needle)};
        needle = run.end;
        const std::uint8_t colourRank = rank(colours[run.first]);
        if (colourRank == NotNumbered) {
            continue;  // its needles stay 0, as the plan was made
        }
        const std::size_t round = (colourRank == NumberedFirst ? 0U : 2U) + groupOf(run.first);
        if (round == 0) {
            numberRun(run);
        } else {
            laterRounds[round - 1].push_back(run);
        }
    }
    for (const std::vector<Run>& runs : laterRounds) {
        for (const Run& run : runs) {
            numberRun(run);
        }
    }
    numbered.overflow = counter.Overflowed();
    return numbered;
}

// As the plain numbering, but neighbouring needles of one colour take codes
// of different tables: by needle parity, and along a run of a move colour
// by the position in the run, counted from the end the move starts from.
StitchPasses::NumberedPass StitchPasses::NumberSplitStitchColors(const StitchPassRequest& request) {
    NumberedPass numbered{.plan = std::vector<std::uint8_t>(m_state.m_nPlanBytes, 0)};
    SplitStitchCodes codes(m_state.m_ColorActions, m_state.CurrentUserRow());
    const auto groups = GroupColors(request.colours);
    std::vector<bool> marked(m_state.m_nWidth, false);
    const auto put = [&](std::uint32_t needle, std::uint8_t code) {
        SetNeedleCode(numbered.plan, needle, code);
        marked[needle] = true;
    };
    for (std::uint8_t group = 0; group < 2; ++group) {
        for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
            const std::uint8_t colour = groups[group][needle];
            if (colour == 0 || !HasStitch(m_state.m_ColorActions[colour]) ||
                !m_planner.IsPrimaryStitchColor(colour)) {
                continue;
            }
            const bool odd = needle % 2 != 0;
            const bool evenShared = !odd && colour >= FirstPlainMoveColor;
            put(needle, codes.Code(odd, group, colour, evenShared, true));
        }
    }
    for (std::uint8_t group = 0; group < 2; ++group) {
        const std::vector<std::uint8_t>& colours = groups[group];
        for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
            const std::uint8_t colour = colours[needle];
            if (marked[needle] || colour == 0 ||
                !HasStitchOrAmount(m_state.m_ColorActions[colour])) {
                continue;
            }
            const std::uint32_t direction = m_state.m_ColorActions[colour].moveDirection;
            if (direction != DirectionDown && direction != DirectionUp) {
                const bool odd = needle % 2 != 0;
                put(needle, codes.Code(odd, group, colour, !odd, false));
                continue;
            }
            auto step = [&, run = 0U](std::uint32_t at) mutable {
                if (colours[at] != colour) {
                    run = 0;
                    return;
                }
                const bool odd = run++ % 2 != 0;
                put(at, codes.Code(odd, group, colour, !odd, true));
            };
            if (direction == DirectionDown) {
                for (std::uint32_t at = m_state.m_nWidth; at-- > needle;) {
                    step(at);
                }
            } else {
                for (std::uint32_t at = needle; at < m_state.m_nWidth; ++at) {
                    step(at);
                }
            }
        }
    }
    numbered.overflow = codes.Overflowed();
    return numbered;
}

void StitchPasses::SettleOverflow(const StitchPassRequest& request, NumberedPass& numbered,
                                  bool split) const {
    const std::vector<std::uint8_t>& colours = request.colours;
    if (numbered.overflow) {
        numbered.overflow = std::any_of(colours.begin(), colours.end(), [&](std::uint8_t colour) {
            return m_state.m_ColorActions[colour].moveAmount != 0;
        });
    }
    if (split && !numbered.overflow) {
        numbered.overflow = m_planner.HasSharedMoveColors(colours);
    }
    if (request.deferredMoves != nullptr) {
        *request.deferredMoves = numbered.overflow;
    }
    if (!numbered.overflow) {
        return;
    }
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        const tagColorAction& action = m_state.m_ColorActions[colours[needle]];
        const bool noStitchHere = m_planner.NoStitchForAmounts == 1 && action.moveAmount != 0;
        if (action.actionFlag == 0 || noStitchHere) {
            SetNeedleCode(numbered.plan, needle, 0);
        }
    }
}

std::vector<std::uint8_t> StitchPasses::StitchPlanOf(std::span<const std::uint8_t> colours,
                                                     std::vector<std::uint8_t> plan) const {
    if (m_planner.NoStitchForAmounts != 1) {
        return plan;
    }
    for (std::uint32_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        if (m_state.m_ColorActions[colours[needle]].moveAmount != 0) {
            SetNeedleCode(plan, needle, 0);
        }
    }
    return plan;
}

// The split form always keeps its line for the moves; the plain form adds
// one for them only when the stitches left out some of its needles.
void StitchPasses::PlaceNumberedPass(const StitchPassRequest& request, const NumberedPass& numbered,
                                     bool split) {
    const std::vector<std::uint8_t> stitchPlan = StitchPlanOf(request.colours, numbered.plan);
    const bool placeMoves = request.runMoves && !numbered.overflow;
    if (request.runStitch || (placeMoves && (split || stitchPlan != numbered.plan))) {
        m_planner.EmitPlanCopy(numbered.plan.data());
    }
    const auto patLine = static_cast<std::uint16_t>(m_pages.m_PatLines.size());
    if (request.runStitch) {
        GenerateStitchActions(IsAllZero(request.colours), request.colours, stitchPlan, patLine,
                              request.yarnEntry, request.auxC, request.auxD, request.auxE);
    }
    if (!placeMoves) {
        return;
    }
    if (split) {
        m_planner.GenerateSplitPlanActions(PlanKindMove, request.colours, numbered.plan, patLine);
    } else {
        m_planner.GeneratePlanActions(PlanKindMove, request.colours, numbered.plan, patLine,
                                      nullptr);
    }
    const auto followUp = [&](std::span<const std::uint8_t> groupColours) {
        if (!IsAllZero(groupColours)) {
            GenerateFollowUpPass(request.sourceColours, groupColours, numbered.plan, patLine,
                                 split);
        }
    };
    // With every needle in bone group 0 the pass's colours are that group's.
    if (IsAllZero(m_needleGroups)) {
        followUp(request.colours);
        return;
    }
    for (const std::vector<std::uint8_t>& groupColours : GroupColors(request.colours)) {
        followUp(groupColours);
    }
}

bool StitchPasses::GenerateSpecialColorPass() {
    // Made at the first special needle: most rows have none.
    std::vector<std::uint8_t> special;
    const std::size_t needles =
        std::min<std::size_t>(m_planner.m_pPassColors.size(), m_state.m_nWidth);
    const std::span<const std::uint8_t> colours(m_planner.m_pPassColors.data(), needles);
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t colour = m_planner.m_pPassColors[needle];
        if (!IsSpecialStitchColor(colour) && !IsSpecialTransferColor(colour)) {
            // The rest of the run is of the same colour.
            needle = platform::runEnd(colours, needle) - 1;
            continue;
        }
        if (special.empty()) {
            special.assign(m_state.m_nWidth, 0);
        }
        special[needle] = colour;
        m_planner.m_pPassColors[needle] = 0;
        if (needle < m_pConnectFlags.size()) {
            m_pConnectFlags[needle] &= KeptLoops(colour);
        }
    }
    if (special.empty()) {
        return false;
    }
    GenerateStitchPass(m_pPassColorsIn, special, nullptr, nullptr, 0, 0, 0, true, true);
    return IsAllZero(m_planner.m_pPassColors);
}

}  // namespace compile
