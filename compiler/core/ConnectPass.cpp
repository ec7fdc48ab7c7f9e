// The connect pass at the end of a row: the loops left on the bed that the
// next row does not knit from are moved across, a front loop to the back bed
// by a code on the front bed, a back loop to the front by one on the back.

#include "compiler/core/CompileCore.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/PassCodes.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "compiler/records/NeedleLoopTable.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <vector>

namespace compile {
namespace {

constexpr std::uint32_t kErrorConnect = 38;

constexpr std::uint8_t FrontLoop = 1;
constexpr std::uint8_t BackLoop = 2;

// The bed plan's beds.

// Colours that take a needle's loops as they stand, or drop some of them.
constexpr std::uint8_t ColorTakeLoops = 199;
constexpr std::uint8_t ColorDropFront = 15;
constexpr std::uint8_t ColorDropBack = 17;
constexpr std::uint8_t ColorDropBoth = 249;

// The bed plan entry of a colour's bed kind.
std::uint8_t BedOfKind(std::uint32_t kind) {
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 12:
            return static_cast<std::uint8_t>(kind);
        case 4:
        case 6:
        case 8:
            return FrontBed;
        case 5:
        case 7:
        case 9:
            return BackBed;
        default:
            return 0;
    }
}

// The connect code that moves a loop off `bed` at `needle`: 4 and 5, or
// with `split` 13 and 14 on odd needles.
std::uint8_t ConnectCode(bool front, std::size_t needle, bool split) {
    const bool odd = split && needle % 2 != 0;
    if (front) {
        return odd ? 13 : 4;
    }
    return odd ? 14 : 5;
}

// A needle that holds no loop on either bed has no loops to move.
void ClearEmptyNeedles(std::span<std::uint8_t> needleFlags, const tagNeedleLoopTable& front,
                       const tagNeedleLoopTable& back) {
    const std::span<const std::uint8_t> frontStates = front.States();
    const std::span<const std::uint8_t> backStates = back.States();
    const std::size_t onBoth =
        std::min({needleFlags.size(), frontStates.size(), backStates.size()});
    for (std::size_t needle = 0; needle < onBoth; ++needle) {
        needleFlags[needle] =
            (frontStates[needle] | backStates[needle]) != 0 ? needleFlags[needle] : 0;
    }
    for (std::size_t needle = onBoth; needle < needleFlags.size(); ++needle) {
        if (front.State(needle) == 0 && back.State(needle) == 0) {
            needleFlags[needle] = 0;
        }
    }
}

}  // namespace

bool StitchPasses::BuildBedPlan(std::span<std::uint8_t> bedPlan,
                                std::span<const std::uint8_t> colours, bool allBoth) const {
    if (m_planner.IsLastRow) {
        std::ranges::fill(bedPlan, std::uint8_t{0});
        return true;
    }
    constexpr std::uint8_t Unknown = 0xFF;
    std::array<std::uint8_t, 256> bedOfColour{};
    bedOfColour.fill(Unknown);
    const std::size_t width =
        std::min({bedPlan.size(), colours.size(), std::size_t{m_state.m_nWidth}});
    // The runs set every needle of the width; those past it take no bed.
    std::ranges::fill(bedPlan.subspan(width), std::uint8_t{0});
    // Colours come in runs: each run takes one bed.
    const std::span<const std::uint8_t> given = colours.first(width);
    for (std::size_t needle = 0; needle < width;) {
        std::uint8_t& bed = bedOfColour[given[needle]];
        if (bed == Unknown) {
            bed = BedOfColour(given[needle], allBoth);
        }
        const std::size_t end = platform::runEnd(given, needle);
        std::fill(bedPlan.begin() + static_cast<std::ptrdiff_t>(needle),
                  bedPlan.begin() + static_cast<std::ptrdiff_t>(end), bed);
        needle = end;
    }
    return true;
}

std::uint8_t StitchPasses::BedOfColour(std::uint8_t colour, bool allBoth) const {
    if (allBoth && colour != 0) {
        colour = 3;
    }
    if (m_planner.NextNoStitchForAmounts == 1 && m_state.m_ColorActions[colour].moveAmount != 0) {
        colour = 0;
    }
    return BedOfKind(m_state.m_ColorActions[colour].actionKind);
}

bool StitchPasses::GenerateConnectPass(std::span<const std::uint8_t> bedPlan,
                                       std::span<std::uint8_t> needleFlags,
                                       std::span<const std::uint8_t> colours) {
    try {
        if (bedPlan.size() < m_state.m_nWidth || needleFlags.size() < m_state.m_nWidth ||
            colours.size() < m_state.m_nWidth) {
            throw CCompileException(kErrorRuntime);
        }
        ClearEmptyNeedles(needleFlags.first(m_state.m_nWidth), m_pages.m_FrontNeedles,
                          m_pages.m_BackNeedles);
        const bool split = m_planner.SplitMode != 0;
        const std::vector<std::uint8_t> state = LoopStateAfterPass(needleFlags, colours);
        std::copy(state.begin(), state.end(), needleFlags.begin());
        const std::vector<std::uint8_t> plan = BuildConnectPlan(bedPlan, needleFlags, split);
        if (!HoldsCode(plan)) {
            return true;
        }
        m_planner.EmitPlanCopy(plan.data());
        const auto patLine = static_cast<std::uint16_t>(m_pages.m_PatLines.size());
        if (split && m_planner.HasAdjacentCodes(plan)) {
            return m_planner.GenerateSplitPlanActions(PlanKindConnect, colours, plan, patLine);
        }
        m_planner.GeneratePlanActions(PlanKindConnect, colours, plan, patLine, nullptr);
    } catch (const CCompileException&) {
        throw;
    } catch (...) {
        throw CCompileException(kErrorRuntime);
    }
    return true;
}

std::vector<std::uint8_t> StitchPasses::LoopStateAfterPass(
    std::span<const std::uint8_t> needleFlags, std::span<const std::uint8_t> colours) const {
    std::vector<std::uint8_t> state(m_state.m_nWidth, 0);
    const std::span<const std::uint8_t> given = colours.first(m_state.m_nWidth);
    const std::span<const std::uint8_t> flagsGiven = needleFlags.first(m_state.m_nWidth);
    // Runs are filled through a plain pointer, which lets them be filled many
    // needles at a time.
    std::uint8_t* const stateBytes = state.data();
    for (std::size_t needle = 0; needle < m_state.m_nWidth; ++needle) {
        const std::uint8_t flags = flagsGiven[needle];
        // A needle without a colour in the pass keeps its loops: colours 1
        // to 3 knit on the beds of those flags.
        const std::uint8_t colour = given[needle] != 0 ? given[needle] : flags;
        // A run of a colour that keeps its loops in place takes its kind at
        // every needle; without a colour, the run of one flag does.
        if (colour != ColorTakeLoops && colour != ColorDropFront && colour != ColorDropBack &&
            colour != ColorDropBoth && m_state.m_ColorActions[colour].actionKind <= 3) {
            const auto kind = static_cast<std::uint8_t>(m_state.m_ColorActions[colour].actionKind);
            const std::size_t end = given[needle] != 0
                                        ? platform::runEnd(given, needle)
                                        : std::min(platform::runEnd(given, needle),
                                                   platform::runEnd(flagsGiven, needle));
            for (std::size_t inRun = needle; inRun < end; ++inRun) {
                stateBytes[inRun] |= kind;
            }
            needle = end - 1;
            continue;
        }
        switch (colour) {
            case ColorTakeLoops:
                state[needle] = static_cast<std::uint8_t>(
                    (m_pages.m_FrontNeedles.State(needle) != 0 ? FrontLoop : 0) |
                    (m_pages.m_BackNeedles.State(needle) != 0 ? BackLoop : 0));
                continue;
            case ColorDropFront:
                state[needle] = static_cast<std::uint8_t>(flags & ~FrontLoop);
                continue;
            case ColorDropBack:
                state[needle] = static_cast<std::uint8_t>(flags & ~BackLoop);
                continue;
            case ColorDropBoth:
                state[needle] = static_cast<std::uint8_t>(flags & ~(FrontLoop | BackLoop));
                continue;
            default:
                break;
        }
        // Kinds 0 to 3 keep their loops in place, on the beds they name.
        if (const std::uint32_t kind = m_state.m_ColorActions[colour].actionKind; kind <= 3) {
            state[needle] |= static_cast<std::uint8_t>(kind);
            continue;
        }
        ApplyLoopMove(state, needle, colour, flags);
    }
    return state;
}

void StitchPasses::ApplyLoopMove(std::vector<std::uint8_t>& state, std::size_t needle,
                                 std::uint8_t colour, std::uint8_t flags) const {
    const tagColorAction& action = m_state.m_ColorActions[colour];
    const std::int64_t offset = (16 - static_cast<std::int64_t>(action.moveAmount)) / 2;
    const auto at = static_cast<std::int64_t>(needle);
    // The needle `offset` further toward lower numbers for direction 1 and
    // toward higher ones for 2 (the other way with `reversed`); the needle
    // itself for any other direction.
    const auto target = [&](bool reversed) {
        const bool down = (action.moveDirection == DirectionDown) != reversed;
        switch (action.moveDirection) {
            case DirectionDown:
            case DirectionUp:
                return down ? at - offset : at + offset;
            default:
                return at;
        }
    };
    const auto land = [&](std::int64_t to, std::uint8_t loop) {
        if (to < 0 || to >= static_cast<std::int64_t>(m_state.m_nWidth)) {
            throw CCompileException(kErrorConnect,
                                    {m_state.CurrentUserRow(), static_cast<int>(at + 1)});
        }
        state[static_cast<std::size_t>(to)] |= loop;
    };
    switch (action.actionKind) {
        case 4:
        case 7:
        case 5:
        case 6: {
            const std::uint8_t loop =
                action.actionKind == 4 || action.actionKind == 7 ? BackLoop : FrontLoop;
            if (action.moveDirection == 0) {
                state[needle] = loop;
            } else {
                land(target(false), loop);
            }
            break;
        }
        case 10:
            if (action.moveDirection != 0) {
                land(target(true), FrontLoop);
            }
            break;
        case 11:
            if (action.moveDirection != 0) {
                land(target(false), BackLoop);
            }
            break;
        case 12:
            state[needle] |= flags;
            break;
        default:
            break;
    }
}

std::vector<std::uint8_t> StitchPasses::BuildConnectPlan(std::span<const std::uint8_t> bedPlan,
                                                         std::span<std::uint8_t> needleFlags,
                                                         bool split) const {
    std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
    // The loop of a needle that connects to the other bed: front to back
    // where the plan takes the back bed, back to front where it takes the
    // front one.
    const auto connecting = [&](std::size_t needle) {
        const std::uint8_t bed = bedPlan[needle];
        return static_cast<std::uint8_t>(needleFlags[needle] & ((bed == BackBed ? FrontLoop : 0) |
                                                                (bed == FrontBed ? BackLoop : 0)));
    };
    // Most rows connect nothing: the whole row is looked at first, then a
    // block of needles at once before it is walked. Where both the bed plan
    // and the flags hold one value for a block or longer, one needle stands
    // for them all.
    constexpr std::size_t Block = 64;
    const std::span<const std::uint8_t> beds = bedPlan.first(m_state.m_nWidth);
    const std::span<const std::uint8_t> flags = needleFlags.first(m_state.m_nWidth);
    std::uint8_t anyInRow = 0;
    for (std::size_t needle = 0; needle < m_state.m_nWidth && anyInRow == 0;) {
        const std::size_t same =
            std::min(platform::stepOver(beds, needle), platform::stepOver(flags, needle));
        if (same - needle >= Block) {
            anyInRow = connecting(needle);
            needle = same;
            continue;
        }
        for (const std::size_t end = std::min<std::size_t>(needle + Block, m_state.m_nWidth);
             needle < end; ++needle) {
            anyInRow |= connecting(needle);
        }
    }
    if (anyInRow == 0) {
        return plan;
    }
    for (std::size_t block = 0; block < m_state.m_nWidth; block += Block) {
        const std::size_t end = std::min<std::size_t>(block + Block, m_state.m_nWidth);
        std::uint8_t any = 0;
        for (std::size_t needle = block; needle < end; ++needle) {
            any |= connecting(needle);
        }
        for (std::size_t needle = block; any != 0 && needle < end; ++needle) {
            if (const std::uint8_t loop = connecting(needle); loop != 0) {
                const bool fromFront = loop == FrontLoop;
                SetNeedleCode(plan, needle, ConnectCode(fromFront, needle, split));
                needleFlags[needle] = fromFront ? BackLoop : FrontLoop;
            }
        }
    }
    return plan;
}

}  // namespace compile
