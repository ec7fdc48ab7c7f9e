// The backing of a jacquard pass step: the weave-mode-2 value of a needle
// picks which needles that do not knit the step's colour on the face take a
// stitch on the other bed, so that the floats of the back are bound.

#include "compiler/core/CompileCore.h"
#include "compiler/core/JacquardCodes.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"
#include "utility/bytes/ByteArrays.h"

#include <emmintrin.h>
#include <algorithm>
#include <array>
#include <vector>

namespace compile {
namespace {

// Values above this mirror the pattern of value - 100: a needle of a colour
// with a back stitch only is backed on the front bed.
constexpr std::uint32_t kLastUnmirroredValue = 21;

constexpr std::uint32_t kThreeColourSteps = 3;

// The pattern that backs every candidate needle.
constexpr std::uint32_t kEveryCandidatePattern = 2;

// The backing of a needle whose colour acts as `action`: whether it goes
// on the front plan, and its code there: the back-bed code of the colour's
// front stitch, else of its back stitch (front-bed under the mirror), else
// 0.
bool IsFrontBackingOf(const tagColorAction& action, bool mirror) {
    return mirror && !IsFaceStitch(action.frontCode) && IsFaceStitch(action.backCode);
}
std::uint8_t BackingStitchCodeOf(const tagColorAction& action, bool mirror) {
    if (IsFaceStitch(action.frontCode)) {
        return JacquardPlanCode(action.frontCode, false);
    }
    return JacquardPlanCode(action.backCode, mirror);
}

}  // namespace

std::uint8_t KnitRowPlanner::BackingBuild::CodeOf(std::uint8_t colour) const {
    return BackingStitchCodeOf(actions[colour], mirror);
}

bool KnitRowPlanner::BackingBuild::OnFront(std::uint8_t colour) const {
    return IsFrontBackingOf(actions[colour], mirror);
}

bool KnitRowPlanner::IsOption36Active() const {
    return m_state.IsOptionSet(OptionCompileFinal);
}

std::span<std::uint8_t> KnitRowPlanner::ChooseBackingPlan(bool mirror, std::size_t needle,
                                                          std::span<const std::uint8_t> colours,
                                                          std::span<std::uint8_t> frontPlan,
                                                          std::span<std::uint8_t> backPlan) const {
    return IsFrontBacking(mirror, colours[needle]) ? frontPlan : backPlan;
}

bool KnitRowPlanner::IsFrontBacking(bool mirror, std::uint8_t colour) const {
    return IsFrontBackingOf(m_state.m_ColorActions[colour], mirror);
}

void KnitRowPlanner::BuildKnitMode2Plans(std::uint32_t value, const tagColorPassStep& step,
                                         std::span<std::uint8_t> frontPlan,
                                         std::span<std::uint8_t> backPlan) const {
    const BackingBuild build = StartBackingBuild(value, step, frontPlan, backPlan);
    const std::uint32_t pattern = value % 100;
    const std::uint32_t steps = build.steps;
    const std::uint32_t phase = step.order + step.row.repeatRows;
    const auto alternate = [&](std::uint32_t period) {
        return [=](std::uint32_t group, std::size_t) {
            return group % period == period / 2 * (phase % 2);
        };
    };
    switch (pattern) {
        case kEveryCandidatePattern:
            PlaceBackingAt(build, build.candidates);
            break;
        case 3:
        case 4: {
            const std::uint32_t parity = pattern == 3 ? 1 : 0;
            PlaceBackingWhere(build, [&](std::uint32_t group, std::size_t) {
                return (group + phase) % 2 == parity;
            });
            break;
        }
        case 5:
            PlaceBackingWhere(build, [&](std::uint32_t group, std::size_t) {
                return group % steps == phase % steps;
            });
            break;
        case 6:
            PlaceSpreadBacking(build);
            break;
        case 7:
            PlaceSortedSpreadBacking(build);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: {
            const std::uint32_t period = pattern - 6;
            PlaceBackingWhere(
                build, [&](std::uint32_t group, std::size_t) { return group % period == 0; });
            ClearFaceBacking(build);
            break;
        }
        case 13:
        case 14:
        case 15:
        case 17: {
            // The two halves of a period of 4, 8, 12 or 6 groups, in turn.
            constexpr std::array<std::uint32_t, 5> periods{4, 8, 12, 0, 6};
            PlaceBackingWhere(build, alternate(periods[pattern - 13]));
            ClearFaceBacking(build);
            break;
        }
        case 16:
            PlaceOneByOneBacking(build);
            break;
        case 18: {
            const std::uint8_t stepColour = step.row.stepColors[step.step];
            PlaceBackingWhere(build, [&](std::uint32_t group, std::size_t needle) {
                return step.row.intarsiaColors[needle] != stepColour &&
                       group % (steps - 1) == phase % (steps - 1);
            });
            ClearFaceBacking(build);
            break;
        }
        case 19:
            PlaceBackJacquard(build);
            break;
        case 20:
            PlaceThreeColourBacking(build);
            break;
        default:
            break;
    }
}

bool KnitRowPlanner::IsStepFreeBacking(std::uint32_t value) {
    return value % 100 == kEveryCandidatePattern;
}

void KnitRowPlanner::BuildKnitMode2PlansNew(std::uint32_t value, const tagColorPassStep& step,
                                            std::span<std::uint8_t> frontPlan,
                                            std::span<std::uint8_t> backPlan) const {
    const std::uint32_t pattern = value % 100;
    if (pattern < 6 || pattern > 12) {
        BuildKnitMode2Plans(value, step, frontPlan, backPlan);
        return;
    }
    const BackingBuild build = StartBackingBuild(value, step, frontPlan, backPlan);
    if (pattern <= 7) {
        PlaceCountedSpreadBacking(build, pattern == 7);
        return;
    }
    // Every k-th needle of each other colour, k = 2 to 6, the start moving
    // with the colour's order and the rows of the set-up.
    const std::uint32_t every = pattern - 6;
    const std::uint32_t cycle = every * (build.steps - 1);
    for (std::uint32_t offset = 0; offset < build.pitch; ++offset) {
        const std::uint32_t start = (every * (step.order + step.row.repeatRows) + offset) % cycle;
        for (std::size_t needle = start; needle < build.needles; needle += cycle * build.pitch) {
            if (IsBackingCandidate(build, needle)) {
                PlaceBacking(build, needle);
            }
        }
    }
    ClearFaceBacking(build);
}

KnitRowPlanner::BackingBuild KnitRowPlanner::StartBackingBuild(
    std::uint32_t value, const tagColorPassStep& step, std::span<std::uint8_t> frontPlan,
    std::span<std::uint8_t> backPlan) const {
    BackingBuild build{
        .value = value,
        .mirror = value > kLastUnmirroredValue,
        .pitch = m_state.IsOptionSet(OptionField19) ? 2U : 1U,
        .steps = static_cast<std::uint32_t>(step.row.stepColors.size()),
        .needles = m_state.m_nWidth,
        .step = step,
        .frontPlan = frontPlan,
        .backPlan = backPlan,
        .actions = m_state.m_ColorActions,
        .knitMarks = !IsOption36Active(),
        .candidates = std::vector<std::uint8_t>(m_state.m_nWidth, 0),
    };
    // No weave-mode-2 byte holds a value past a byte's.
    if (value <= 0xFF) {
        const auto mode2 = static_cast<std::uint8_t>(value);
        const std::uint8_t* colours = step.colours.data();
        const std::uint8_t* intarsia = step.row.intarsiaColors.data();
        const std::uint8_t* mode2Colours = step.row.mode2Colors.data();
        std::uint8_t* candidates = build.candidates.data();
        const std::size_t needles = build.needles;
        for (std::size_t needle = 0; needle < needles; ++needle) {
            candidates[needle] = std::uint8_t{colours[needle] != 0} &
                                 std::uint8_t{intarsia[needle] != 0} &
                                 std::uint8_t{mode2Colours[needle] == mode2};
        }
    }
    return build;
}

bool KnitRowPlanner::IsBackingCandidate(const BackingBuild& build, std::size_t needle) const {
    return build.candidates[needle] != 0;
}

// A needle of another colour whose colour does not knit on the front bed in
// this step.
bool KnitRowPlanner::IsOtherColourBacking(const BackingBuild& build, std::size_t needle,
                                          std::uint8_t colour) const {
    return IsBackingCandidate(build, needle) &&
           m_state.m_ColorActions[build.step.stepNeedleColors[needle]].frontCode == 0 &&
           build.step.row.intarsiaColors[needle] == colour;
}

std::uint8_t KnitRowPlanner::BackingCode(const BackingBuild& build, std::uint8_t colour,
                                         std::uint8_t intarsiaColour) {
    return build.knitMarks && intarsiaColour == kIntarsiaKnitColour ? kJacquardKnitMark
                                                                    : build.CodeOf(colour);
}

std::uint8_t KnitRowPlanner::PlaceBacking(const BackingBuild& build, std::size_t needle) const {
    const std::uint8_t colour = build.step.colours[needle];
    const std::span<std::uint8_t> plan = build.OnFront(colour) ? build.frontPlan : build.backPlan;
    const std::uint8_t code = BackingCode(build, colour, build.step.row.intarsiaColors[needle]);
    SetNeedleCode(plan, needle, code);
    return code;
}

template <typename Takes>
void KnitRowPlanner::PlaceBackingWhere(const BackingBuild& build, Takes takes) const {
    const std::size_t needles = build.needles;
    const bool pairsOfNeedles = build.pitch == 2;
    const std::span<const std::uint8_t> candidates = build.candidates;
    std::vector<std::uint8_t> taken(needles, 0);
    for (std::size_t needle = 0; needle < needles; ++needle) {
        if (candidates[needle] == 0) {
            // Past a long run of needles that are no candidates at once.
            needle = platform::stepOver(candidates, needle) - 1;
            continue;
        }
        // A group is one needle, or two with wide needles.
        const std::size_t group = pairsOfNeedles ? needle / 2 : needle;
        taken[needle] = takes(static_cast<std::uint32_t>(group), needle) ? 1 : 0;
    }
    PlaceBackingAt(build, taken);
}

// A step holds few colours, so the needles that take their backing stitch
// are placed a colour at a time, each colour going to one bed with one code
// but where the knit mark stands instead.
void KnitRowPlanner::PlaceBackingAt(const BackingBuild& build,
                                    std::span<const std::uint8_t> taken) {
    const std::size_t needles = std::min(build.needles, taken.size());
    // The colours of the needles left to place; 0 once placed.
    std::vector<std::uint8_t> left(needles);
    const std::uint8_t* const colours = build.step.colours.data();
    const std::uint8_t* const takes = taken.data();
    std::uint8_t* const out = left.data();
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t colour = colours[needle];
        out[needle] = takes[needle] != 0 ? colour : 0;
    }
    platform::takeEachValue(left, [&](std::uint8_t colour, std::size_t at) {
        PlaceColourBacking(build, left, at, colour);
    });
}

// Two needles a byte, sixteen bytes at a time and then one by one; an odd
// last needle alone.
void KnitRowPlanner::PlaceColourBacking(const BackingBuild& build, std::span<std::uint8_t> left,
                                        std::size_t from, std::uint8_t colour) {
    const std::uint8_t codes = BothNeedles(build.CodeOf(colour));
    const std::uint8_t marks = BothNeedles(kJacquardKnitMark);
    const std::uint8_t marksTaken = AllIf(build.knitMarks);
    const std::span<std::uint8_t> plan = build.OnFront(colour) ? build.frontPlan : build.backPlan;
    const std::span<const std::uint8_t> intarsia = build.step.row.intarsiaColors;
    const std::size_t pairs = std::min(left.size() / 2, plan.size());
    std::uint8_t* const colours = left.data();
    const std::uint8_t* const knitColours = intarsia.data();
    std::uint8_t* const bytes = plan.data();
    const auto all = [](std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); };
    std::size_t pair = from / 2;
    for (; pair + 16 <= pairs; pair += 16) {
        const __m128i at = TakeColourPairs(colours, pair, colour);
        const __m128i marked =
            _mm_and_si128(PairsWhere(knitColours, pair, kIntarsiaKnitColour), all(marksTaken));
        auto* const placedAt = reinterpret_cast<__m128i*>(bytes + pair);
        _mm_storeu_si128(placedAt, SelectBits(at, SelectBits(marked, all(marks), all(codes)),
                                              _mm_loadu_si128(placedAt)));
    }
    for (; pair < pairs; ++pair) {
        const std::uint8_t at = TakeColourPair(colours, pair, colour);
        const auto marked = static_cast<std::uint8_t>(
            PairMask(AllIf(knitColours[2 * pair] == kIntarsiaKnitColour),
                     AllIf(knitColours[2 * pair + 1] == kIntarsiaKnitColour)) &
            marksTaken);
        const auto placed = static_cast<std::uint8_t>((codes & ~marked) | (marks & marked));
        bytes[pair] = static_cast<std::uint8_t>((bytes[pair] & ~at) | (placed & at));
    }
    for (std::size_t needle = std::max(from, 2 * pairs); needle < left.size(); ++needle) {
        if (left[needle] != colour) {
            continue;
        }
        left[needle] = 0;
        if (needle / 2 < plan.size()) {
            SetNeedleCode(plan, needle, BackingCode(build, colour, intarsia[needle]));
        }
    }
}

// A needle that knits the step's own colour on one bed only loses the
// backing stitch of the other bed (of the back bed without the mirror).
void KnitRowPlanner::ClearFaceBacking(const BackingBuild& build) const {
    for (std::size_t needle = 0; needle < build.needles; ++needle) {
        if (build.step.row.mode2Colors[needle] != build.value) {
            continue;
        }
        const tagColorAction& face = m_state.m_ColorActions[build.step.stepNeedleColors[needle]];
        const bool front = face.frontCode != 0;
        const bool back = face.backCode != 0;
        if (build.mirror && front != back) {
            SetNeedleCode(ChooseBackingPlan(true, needle, build.step.colours, build.frontPlan,
                                            build.backPlan),
                          needle, 0);
        } else if (!build.mirror && front && !back) {
            SetNeedleCode(build.backPlan, needle, 0);
        }
    }
}

// Each needle of another colour is backed once a row, in the step its
// position modulo N - 1 names.
void KnitRowPlanner::PlaceSpreadBacking(const BackingBuild& build) const {
    const std::uint32_t order = build.step.order;
    const std::uint32_t others = build.steps - 1;
    for (std::uint32_t other = 0; other < build.steps; ++other) {
        if (other == order) {
            continue;
        }
        const std::uint32_t start = (other < order ? order - 1 : order) % others;
        const std::uint8_t colour = build.step.row.stepColors[other];
        for (std::size_t needle = start; needle < build.needles; needle += others) {
            if (IsOtherColourBacking(build, needle, colour)) {
                PlaceBacking(build, needle);
            }
        }
    }
}

// As the spread, by the step colour's place among the sorted colours and
// moving with the rows of the set-up; a needle is backed once a row.
void KnitRowPlanner::PlaceSortedSpreadBacking(const BackingBuild& build) const {
    const std::span<const std::uint8_t> stepColours = build.step.row.stepColors;
    std::array<std::uint8_t, kMaxColorPassSteps> sorted{};
    handykit::SortArray(stepColours, sorted);
    const auto* found =
        std::find(sorted.begin(), sorted.begin() + build.steps, stepColours[build.step.step]);
    const auto rank = static_cast<std::uint32_t>(found - sorted.begin());
    const std::uint32_t rows = build.step.row.repeatRows;
    const std::uint32_t others = build.steps - 1;
    const std::span<std::uint8_t> marks = build.step.row.tieInMarks;
    for (std::uint32_t offset = 0; offset < build.pitch; ++offset) {
        for (std::uint32_t other = 0; other < build.steps; ++other) {
            if (other == rank) {
                continue;
            }
            const std::uint32_t start = (other < rank ? rows + rank - 1 : rows + rank) % others;
            for (std::size_t needle = start * build.pitch + offset; needle < build.needles;
                 needle += others * build.pitch) {
                if (marks[needle] == 0 && IsOtherColourBacking(build, needle, sorted[other])) {
                    PlaceBacking(build, needle);
                    marks[needle] = kBackingTaken;
                }
            }
        }
    }
}

// The needles of each other colour are dealt out in turn over the other
// steps, by their order along the row.
void KnitRowPlanner::PlaceCountedSpreadBacking(const BackingBuild& build, bool shiftByRows) const {
    const std::span<const std::uint8_t> stepColours = build.step.row.stepColors;
    const std::uint8_t ownColour = stepColours[build.step.step];
    const auto rank = static_cast<std::uint32_t>(
        std::count_if(stepColours.begin(), stepColours.end(),
                      [&](std::uint8_t colour) { return colour < ownColour; }));
    const std::uint32_t others = build.steps - 1;
    for (std::uint32_t other = 0; other < build.steps; ++other) {
        if (other == build.step.step) {
            continue;
        }
        const std::uint8_t colour = stepColours[other];
        std::uint32_t base = colour < ownColour ? rank - 1 : rank;
        if (shiftByRows) {
            base += build.step.row.repeatRows;
        }
        base %= others;
        std::uint32_t count = 0;
        for (std::size_t needle = 0; needle < build.needles; ++needle) {
            if (!IsOtherColourBacking(build, needle, colour)) {
                continue;
            }
            if (count == base) {
                PlaceBacking(build, needle);
            }
            count = (count + 1) % others;
        }
    }
}

void KnitRowPlanner::PlaceOneByOneBacking(const BackingBuild& build) const {
    const tagDataBufferInfo* bitmap = build.step.row.oneByOne;
    if (bitmap == nullptr || !bitmap->data || bitmap->width == 0 || bitmap->height == 0) {
        return;
    }
    const std::uint32_t row =
        (build.steps * build.step.row.repeatRows + build.step.order) % bitmap->height;
    PlaceBackingWhere(build, [&](std::uint32_t group, std::size_t) {
        return bitmap->GetAt(row, group % bitmap->width) != 0;
    });
}

// The back of the fabric follows the jacquard canvas, whose bytes here name
// the colour a needle shows on the back.
void KnitRowPlanner::PlaceBackJacquard(const BackingBuild& build) const {
    const tagColorPassStep& step = build.step;
    const std::uint8_t stepColour = step.row.stepColors[step.step];
    for (std::size_t needle = 0; needle < build.needles; ++needle) {
        const std::uint8_t backColour = step.row.mode2Colors[needle];
        if (backColour != 0 && backColour != 0xFF && backColour == stepColour &&
            step.colours[needle] != 0 && step.row.intarsiaColors[needle] != 0) {
            PlaceBacking(build, needle);
        }
    }
}

// Three colours: every needle of another colour is backed, and the colour
// two steps ahead is tucked on both beds.
void KnitRowPlanner::PlaceThreeColourBacking(const BackingBuild& build) const {
    if (build.steps != kThreeColourSteps) {
        throw CCompileException(kErrorKnitMode2, {m_state.CurrentUserRow()});
    }
    const std::uint32_t own = build.step.step;
    constexpr std::uint8_t FrontTuck = 4;
    constexpr std::uint8_t BackTuck = 5;
    for (std::uint32_t other = 0; other < build.steps; ++other) {
        if (other == own) {
            continue;
        }
        const bool twoAhead = (build.steps + other - own) % build.steps == 2;
        const std::uint8_t colour = build.step.row.stepColors[other];
        for (std::size_t needle = 0; needle < build.needles; ++needle) {
            if (!IsOtherColourBacking(build, needle, colour)) {
                continue;
            }
            const std::uint8_t code = PlaceBacking(build, needle);
            if (!twoAhead) {
                continue;
            }
            const bool backCode = code == 2 || code == BackTuck;
            if (backCode && m_state.m_ColorActions[build.step.colours[needle]].frontCode == 0) {
                SetNeedleCode(ChooseBackingPlan(build.mirror, needle, build.step.colours,
                                                build.frontPlan, build.backPlan),
                              needle, BackTuck);
            } else if (backCode || code == 1 || code == FrontTuck) {
                SetNeedleCode(build.frontPlan, needle, FrontTuck);
                SetNeedleCode(build.backPlan, needle, BackTuck);
            }
        }
    }
}

}  // namespace compile
