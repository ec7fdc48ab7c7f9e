// How a system's step moves the loops of both beds: the walk of the beds in
// the carriage's direction, needle by needle or run by run, and what each
// needle's code does to the loop it holds and the one it faces.

#include "compiler/core/LoopStates.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RowActionTracker.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <optional>

namespace compile {
namespace {

using loops::Bed;
using loops::CodeBit;
using loops::HoldsLoop;
using loops::LoopCammed;
using loops::LoopKnitted;
using loops::LoopReceived;
using loops::SelectedCodes;

// A needle code that acts on no loop.
constexpr std::uint8_t IdleCode = 15;

enum NeedleAction { NoAction, KnitAction, TransferAction, KnitAndReceiveAction, CamAction };

// A loop made on this page or a needle knitted without yarn.
bool IsWorkedOnPage(const tagNeedleLoopTable& table, std::int32_t needle) {
    if (needle < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(needle);
    return table.IsNewLoop(index) || table.GetExtra(index) != 0;
}

// The action that the walk by runs takes at a needle of each code: a knit
// or a cam action, which the idle code and 0 never take (a bed that moves
// no loops across has no other).
std::array<std::uint8_t, 16> RunActionsOf(const std::array<std::uint8_t, 16>& ofCode) {
    std::array<std::uint8_t, 16> actions{};
    for (std::size_t code = 1; code < IdleCode; ++code) {
        if (ofCode[code] == KnitAction || ofCode[code] == CamAction) {
            actions[code] = ofCode[code];
        }
    }
    return actions;
}

// The state of the new loop that one of those actions makes with yarn; 0
// for none.
std::uint8_t NewLoopState(std::uint8_t action) {
    return action == KnitAction ? LoopKnitted : action == CamAction ? LoopCammed : std::uint8_t{0};
}

// The action that every code of `taken` (leaving out 0) takes, or none
// when they differ.
std::optional<std::uint8_t> SharedAction(const std::array<std::uint8_t, 16>& actions,
                                         std::uint16_t taken) {
    std::optional<std::uint8_t> shared;
    for (std::size_t code = 1; code < actions.size(); ++code) {
        if ((taken >> code & 1U) == 0) {
            continue;
        }
        if (shared && *shared != actions[code]) {
            return std::nullopt;
        }
        shared = actions[code];
    }
    return shared;
}

std::array<std::uint8_t, 16> NewLoopStatesOf(const std::array<std::uint8_t, 16>& actions) {
    std::array<std::uint8_t, 16> states{};
    std::ranges::transform(actions, states.begin(), NewLoopState);
    return states;
}

void EmptyNeedle(tagNeedleLoopTable& table, std::size_t needle) {
    table.Put(needle, 0, {});
}

void MoveLoop(const tagNeedleLoop& loop, tagNeedleLoopTable& to, std::size_t needle,
              std::uint8_t state) {
    tagNeedleLoop moved;
    moved.SetLoopRecord(loop.kind, loop.result, loop.valueA, loop.valueB, loop.age);
    to.Put(needle, state, moved);
}

}  // namespace

// Walks both beds in the carriage's direction, each needle with the needle
// it faces on the other bed under the page's racking.
RowActionTracker::BedSpans RowActionTracker::TrackLoops(int system, const tagSystemSummary& summary,
                                                        const BedSpans& coded) {
    StartLoopRow();
    const LoopSteps steps = LoopStepsOf(system, coded);
    // A bed whose plan selects nothing does nothing at any needle, and no
    // loop of this page can meet one of it.
    const BedTrack front = BedTrackOf(true, system, summary, coded.front.has_value());
    const BedTrack back = BedTrackOf(false, system, summary, coded.back.has_value());
    if (steps.from <= steps.to && !MovesLoopsAcross(front.actions) &&
        !MovesLoopsAcross(back.actions)) {
        TrackBedsByRuns(steps, front, back);
    } else {
        TrackStepByStep(steps, front, back);
    }
    if (coded.front && coded.back) {
        MarkOverlap(steps);
    }
    return WalkedSpans(steps);
}

void RowActionTracker::StartLoopRow() {
    if (m_pages.m_FrontNeedles.Count() != m_state.m_nWidth) {
        m_pages.m_FrontNeedles.Alloc(m_state.m_nWidth);
        m_pages.m_BackNeedles.Alloc(m_state.m_nWidth);
    }
    m_pages.m_FrontNeedles.NextRow();
    m_pages.m_BackNeedles.NextRow();
}

// Step i meets front needle `needle` and back needle `other`, and only
// touches those two; a step whose needles hold no code on either bed does
// nothing, so the walk covers the steps from the first to the last that
// hold one.
RowActionTracker::LoopSteps RowActionTracker::LoopStepsOf(int system, const BedSpans& coded) const {
    const PageRacking racking = RackingOfPage(m_pages.m_CurPage, m_state.m_nRow);
    const auto workingBed = [&](bool front) {
        return m_pages.m_CurPage.IsActionKind1or3(system, front) &&
               m_pages.m_CurPage.HasCamCode(system, front);
    };
    const bool leftExtra =
        racking.baseToLeft && racking.mode == 1 && workingBed(true) && workingBed(false);
    LoopSteps steps{
        .width = static_cast<std::int32_t>(m_state.m_nWidth),
        .distance = std::abs(racking.total),
        .leftExtra = leftExtra ? 1 : 0,
        .left = racking.baseToLeft,
        .evenPage = m_pages.m_nPageNo % 2 == 0,
    };
    std::int64_t firstStep = std::int64_t{steps.width} + steps.distance;
    std::int64_t lastStep = -std::int64_t{steps.distance} - 1;
    const auto coverSteps = [&](const std::optional<NeedleSpan>& codes, auto&& stepOfCode) {
        if (!codes) {
            return;
        }
        for (const std::int64_t step : {stepOfCode(codes->first), stepOfCode(codes->last)}) {
            firstStep = std::min(firstStep, step);
            lastStep = std::max(lastStep, step);
        }
    };
    // NeedleOfStep gives the step of a needle too.
    coverSteps(coded.front,
               [&](std::int64_t code) { return steps.NeedleOfStep(code - m_nFrontShift); });
    coverSteps(coded.back, [&](std::int64_t code) {
        return steps.NeedleOfStep(steps.NeedleOfOther(code + m_nBackShift));
    });
    steps.from = static_cast<std::int32_t>(std::max<std::int64_t>(firstStep, -steps.distance));
    steps.to = static_cast<std::int32_t>(
        std::min<std::int64_t>(lastStep, steps.width + steps.distance - 1));
    return steps;
}

// A bed that does nothing holds no codes and takes no action, so that it
// leaves the other bed to be walked by runs; a code index below 0 wraps
// past the codes.
RowActionTracker::BedTrack RowActionTracker::BedTrackOf(bool front, int system,
                                                        const tagSystemSummary& summary,
                                                        bool works) const {
    const std::span<const std::uint8_t> plan = front ? m_frontPlan : m_backPlan;
    return BedTrack{
        .codes = works ? plan.first(std::min<std::size_t>(plan.size(), m_state.m_nWidth))
                       : std::span<const std::uint8_t>(),
        .taken = SelectedCodes(Bed(summary, front)),
        .codeShift = front ? m_nFrontShift : -m_nBackShift,
        .actions = works ? BedActionsOf(front, summary) : BedActions{},
        .own = front ? m_pages.m_FrontNeedles : m_pages.m_BackNeedles,
        .facing = front ? m_pages.m_BackNeedles : m_pages.m_FrontNeedles,
        .system = system,
        .userRow = static_cast<std::int32_t>(m_state.m_nRow - m_state.m_nSkippedRows),
    };
}

// No step touches a needle but its own two, so each bed's needles can be
// walked on their own, run by run of one code.
void RowActionTracker::TrackBedsByRuns(const LoopSteps& steps, const BedTrack& front,
                                       const BedTrack& back) {
    const std::int64_t startNeedle = steps.NeedleOfStep(steps.from);
    const std::int64_t endNeedle = steps.NeedleOfStep(steps.to);
    const std::int64_t low = std::min(startNeedle, endNeedle);
    const std::int64_t high = std::max(startNeedle, endNeedle);
    const std::int64_t facingShift = steps.OtherOfNeedle(0);
    TrackBedRuns(front, low, high);
    TrackBedRuns(back, low + facingShift, high + facingShift);
}

// Step by step the needles move by one, the facing needle with them.
void RowActionTracker::TrackStepByStep(const LoopSteps& steps, const BedTrack& front,
                                       const BedTrack& back) {
    const std::int32_t towards = steps.evenPage ? -1 : 1;
    const auto facingShift = static_cast<std::int32_t>(steps.OtherOfNeedle(0));
    auto needle = static_cast<std::int32_t>(steps.NeedleOfStep(steps.from));
    for (std::int32_t i = steps.from; i <= steps.to; ++i, needle += towards) {
        const std::int32_t other = needle + facingShift;
        if (steps.evenPage) {
            TrackCodedNeedle(back, other, needle);
            TrackCodedNeedle(front, needle, other);
        } else {
            TrackCodedNeedle(front, needle, other);
            TrackCodedNeedle(back, other, needle);
        }
    }
}

// A needle without a code, or past the width, does nothing.
void RowActionTracker::TrackCodedNeedle(const BedTrack& bed, std::int32_t needle,
                                        std::int32_t other) {
    const auto index = static_cast<std::uint64_t>(std::int64_t{needle} + bed.codeShift);
    if (index < bed.codes.size() && bed.codes[index] != 0 && m_state.IsNeedleInWidth(needle)) {
        TrackNeedleAction(bed, bed.codes[index], needle, other);
    }
}

// The page overlaps when a step worked both its needles. Only its own step
// writes a step's front needle or back needle, so they read the same after
// the walk as right after their step.
void RowActionTracker::MarkOverlap(const LoopSteps& steps) {
    for (std::int32_t i = steps.from; i <= steps.to; ++i) {
        const auto needle = static_cast<std::int32_t>(steps.NeedleOfStep(i));
        if (IsWorkedOnPage(m_pages.m_FrontNeedles, needle) &&
            IsWorkedOnPage(m_pages.m_BackNeedles,
                           static_cast<std::int32_t>(steps.OtherOfNeedle(needle)))) {
            m_pages.m_CurPage.SetWord(CntWord::Overlap, 1);
            return;
        }
    }
}

// The needles the steps from `from` to `to` met on each bed, within the
// bed.
RowActionTracker::BedSpans RowActionTracker::WalkedSpans(const LoopSteps& steps) {
    BedSpans walked;
    if (steps.from > steps.to) {
        return walked;
    }
    const auto within = [&](std::int64_t a, std::int64_t b) -> std::optional<NeedleSpan> {
        const std::int64_t low = std::max<std::int64_t>(std::min(a, b), 0);
        const std::int64_t high =
            std::min<std::int64_t>(std::max(a, b), std::int64_t{steps.width} - 1);
        if (low > high) {
            return std::nullopt;
        }
        return NeedleSpan{static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high)};
    };
    const std::int64_t first = steps.NeedleOfStep(steps.from);
    const std::int64_t last = steps.NeedleOfStep(steps.to);
    walked.front = within(first, last);
    walked.back = within(steps.OtherOfNeedle(first), steps.OtherOfNeedle(last));
    return walked;
}

int RowActionTracker::ClassifyNeedleAction(bool camPath, std::uint16_t kindOrCam, bool otherSelect0,
                                           std::uint16_t otherCam, std::uint32_t yarnMask) {
    if (camPath) {
        switch (kindOrCam) {
            case 1:
            case 3:
                return CamAction;
            case 2:
            case 100:
            case 101:
            case 102:
                return KnitAction;
            default:
                return NoAction;
        }
    }
    const bool receives = otherSelect0 && otherCam == 4;
    switch (kindOrCam) {
        case 1:
            return KnitAction;
        case 2:
            if (yarnMask == 0) {
                return TransferAction;
            }
            return receives ? KnitAndReceiveAction : KnitAction;
        case 3:
            return receives ? KnitAndReceiveAction : KnitAction;
        default:
            return NoAction;
    }
}

// A code's action follows from which of the select words hold its bit, so
// each of the few actions is classified once for all the codes.
RowActionTracker::BedActions RowActionTracker::BedActionsOf(bool front,
                                                            const tagSystemSummary& summary) {
    const tagBedSummary& own = Bed(summary, front);
    const tagBedSummary& other = Bed(summary, !front);
    const auto selected = [&](bool otherSelect0) {
        return static_cast<std::uint8_t>(ClassifyNeedleAction(false, own.actionKind, otherSelect0,
                                                              other.camCode, summary.yarnMask));
    };
    const std::uint8_t bySelect1 = selected(false);
    const std::uint8_t bySelect1FacingSelect0 = selected(true);
    const auto bySelect0 = static_cast<std::uint8_t>(
        ClassifyNeedleAction(true, own.camCode, false, other.camCode, summary.yarnMask));
    BedActions actions{.withYarn = summary.yarnMask != 0};
    for (std::size_t code = 0; code < actions.ofCode.size(); ++code) {
        const std::uint16_t bit = CodeBit(static_cast<std::uint8_t>(code));
        if ((own.select1 & bit) != 0) {
            actions.ofCode[code] = (other.select0 & bit) != 0 ? bySelect1FacingSelect0 : bySelect1;
        } else if ((own.select0 & bit) != 0) {
            actions.ofCode[code] = bySelect0;
        }
    }
    return actions;
}

void RowActionTracker::TrackNeedleAction(const BedTrack& bed, std::uint8_t code,
                                         std::int32_t needle, std::int32_t other) {
    const int system = bed.system;
    const std::int32_t userRow = bed.userRow;
    tagNeedleLoopTable& own = bed.own;
    tagNeedleLoopTable& facing = bed.facing;
    const auto n = static_cast<std::size_t>(needle);
    const bool withYarn = bed.actions.withYarn;
    const auto newLoop = [&](std::uint8_t state) {
        own.SetState(n, state);
        own.SetLoop(system, n, userRow, needle);
    };

    switch (bed.actions.ofCode[code & 0x0F]) {
        case KnitAction:
            if (code == IdleCode) {
                break;
            }
            if (withYarn) {
                newLoop(LoopKnitted);
            } else {
                EmptyNeedle(own, n);
                own.SetExtra(n, 1);
            }
            break;
        case TransferAction:
            if (HoldsLoop(own, needle) && m_state.IsNeedleInWidth(other)) {
                MoveLoop(own.Loop(n), facing, static_cast<std::size_t>(other), own.State(n));
            }
            EmptyNeedle(own, n);
            break;
        case KnitAndReceiveAction:
            if (m_state.IsNeedleInWidth(other)) {
                const auto m = static_cast<std::size_t>(other);
                if (HoldsLoop(own, needle)) {
                    MoveLoop(own.Loop(n), facing, m, LoopReceived);
                } else {
                    facing.SetState(m, LoopReceived);
                }
            }
            if (HoldsLoop(own, needle)) {
                own.SetLoop(system, n, userRow, needle);
            }
            break;
        case CamAction:
            if (code == IdleCode) {
                break;
            }
            if (withYarn) {
                newLoop(LoopCammed);
            } else {
                own.SetExtra(n, 1);
            }
            break;
        default:
            break;
    }
}

bool RowActionTracker::MovesLoopsAcross(const BedActions& actions) {
    return std::ranges::any_of(actions.ofCode, [](std::uint8_t action) {
        return action == TransferAction || action == KnitAndReceiveAction;
    });
}

void RowActionTracker::TrackBedRuns(const BedTrack& bed, std::int64_t low, std::int64_t high) {
    // The needles within the width whose code index falls within the codes.
    const auto codeCount = static_cast<std::int64_t>(bed.codes.size());
    const std::int64_t first = std::max({low, std::int64_t{0}, -std::int64_t{bed.codeShift}});
    const std::int64_t last = std::min(
        {high, static_cast<std::int64_t>(m_state.m_nWidth) - 1, codeCount - 1 - bed.codeShift});
    if (first > last) {
        return;
    }
    const std::span<const std::uint8_t> codes =
        bed.codes.subspan(static_cast<std::size_t>(first + bed.codeShift),
                          static_cast<std::size_t>(last - first + 1));
    const auto from = static_cast<std::size_t>(first);
    const std::array<std::uint8_t, 16> actions = RunActionsOf(bed.actions.ofCode);
    // A row of one code, as plain knitting gives, is one run.
    if (platform::runEnd(codes, 0) == codes.size()) {
        TrackBedRun(bed, from, from + codes.size(), actions[codes[0] & 0x0F]);
        return;
    }
    // So is a row of codes that all take one action with a code at every
    // needle, as a jacquard's backing gives. With needles without a code
    // between them, as a jacquard's colour gives, the needles with a code
    // make the same loop when there is yarn.
    if (const std::optional<std::uint8_t> action = SharedAction(actions, bed.taken)) {
        if (platform::findByte(codes, 0, 0) == codes.size()) {
            TrackBedRun(bed, from, from + codes.size(), *action);
            return;
        }
        if (bed.actions.withYarn) {
            if (*action != NoAction) {
                bed.own.MakeLoopsWhere(from, codes, NewLoopState(*action), bed.system, bed.userRow);
            }
            return;
        }
    }
    // Neighbouring runs of codes whose needles take the same action are one
    // run: a jacquard's backing alternates codes that knit alike.
    m_bedRow.resize(codes.size());
    if (bed.actions.withYarn) {
        MapNeedleCodes(codes, NewLoopStatesOf(actions), m_bedRow);
        bed.own.MakeLoopsWhere(from, m_bedRow, bed.system, bed.userRow);
        return;
    }
    MapNeedleCodes(codes, actions, m_bedRow);
    platform::forEachRun(m_bedRow, [&](std::uint8_t action, std::size_t at, std::size_t end) {
        TrackBedRun(bed, from + at, from + end, action);
    });
}

void RowActionTracker::TrackBedRun(const BedTrack& bed, std::size_t from, std::size_t to,
                                   std::uint8_t action) {
    if (action == NoAction) {
        return;
    }
    if (bed.actions.withYarn) {
        bed.own.MakeLoops(from, to, NewLoopState(action), bed.system, bed.userRow);
        return;
    }
    for (std::size_t n = from; n < to; ++n) {
        if (action == KnitAction) {
            EmptyNeedle(bed.own, n);
        }
        bed.own.SetExtra(n, 1);
    }
}

}  // namespace compile
