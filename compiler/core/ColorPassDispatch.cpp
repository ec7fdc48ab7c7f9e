// The colour pass dispatch: the front and back plans of one pass step of an
// n-colours row, from the backing of the other colours, the face stitches
// of the step's colour and the tie-ins that bind long floats, handed to the
// colour pass generator.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/JacquardCodes.h"
#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RowKinds.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace compile {
namespace {

// A row of one step is refused with kErrorKnitMode2, just as one above kMaxColorPassSteps is.
constexpr std::size_t kMinSteps = 2;

// A needle with an intarsia colour and a weave-mode-2 value but no colour
// of its own; the colour has no stitches.

// Tie-in marks of the row: the front and back tie-ins of the two tie-in
// marking modes.
constexpr std::uint8_t kFrontFallMark = 15;
// Marks 15 and 17 may be dropped again by ClearCoveredTieInMarks in a later step; 100 and 110 are
// left alone there. Whatever its value, a mark keeps PlaceIsolatedBacking off its needle.
constexpr std::uint8_t kBackFallMark = 17;
constexpr std::uint8_t kFrontTransferMark = 100;
constexpr std::uint8_t kBackTransferMark = 110;

// The weave modes 2 that bind floats with tie-ins, that back isolated
// needles and that follow the jacquard canvas as colours.
bool IsFloatMode(std::uint8_t mode) {
    // Values 100 apart share one treatment here, as they do in the isolated-needle test below. The
    // two tests accept different modes, so a pass step runs at most one of PlaceRowTieIns and
    // PlaceIsolatedBacking.
    return mode == 1 || mode == 101;
}
bool IsIsolatedNeedleMode(std::uint8_t mode) {
    return mode == 7 || mode == 107;
}
bool IsPlanEmpty(std::span<const std::uint8_t> plan) {
    return !HoldsCode(plan);
}

// Marks go through here so that they cannot overwrite a stitch or backing that an earlier stage
// put on the needle.
void SetIfFree(std::span<std::uint8_t> plan, std::size_t needle, std::uint8_t code) {
    if (GetNeedleCode(plan, needle) == 0) {
        SetNeedleCode(plan, needle, code);
    }
}

// The test reads the working colours of the step, not row.passColors, so a needle given kNoColour
// by WorkingColours is judged by that value.
bool IsParticipating(const tagColorPassStep& step, std::size_t needle) {
    return step.colours[needle] != 0 && step.row.intarsiaColors[needle] != 0;
}

// Copies the pass colours and puts kNoColour where the colour is 0 but intarsia and weave-mode-2
// values are both set. With colour 0, intarsia 3 and mode 5 the needle gets kNoColour; with mode 0
// it stays 0. The row's three spans must hold at least `needles` entries.
std::vector<std::uint8_t> WorkingColours(const tagColorPassRow& row, std::size_t needles) {
    std::vector<std::uint8_t> colours(needles);
    const std::uint8_t* const pass = row.passColors.first(needles).data();
    const std::uint8_t* const intarsia = row.intarsiaColors.first(needles).data();
    const std::uint8_t* const mode2 = row.mode2Colors.first(needles).data();
    std::uint8_t* const out = colours.data();
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t colour = pass[needle];
        // The masks are joined with & rather than &&, so the three tests run without a branch for
        // each needle.
        const bool noColour =
            (AllIf(colour == 0) & AllIf(intarsia[needle] != 0) & AllIf(mode2[needle] != 0)) != 0;
        out[needle] = noColour ? kNoColour : colour;
    }
    return colours;
}

// The weave-mode-2 values that build a backing: 1 to 20 and 101 to 120.
constexpr bool BuildsBacking(std::uint8_t value) {
    // The casts back to a byte make one comparison test both ends of a range: 0 - 1 wraps to 255
    // and fails, 20 - 1 = 19 passes, 21 - 1 = 20 fails. Without the cast the difference would be a
    // negative int and 0 would pass.
    return (AllIf(static_cast<std::uint8_t>(value - 1) < 20) |
            AllIf(static_cast<std::uint8_t>(value - 101) < 20)) != 0;
}

// Those values in the order their backings are built.
constexpr std::array<std::uint8_t, 40> kBackingValues = [] {
    std::array<std::uint8_t, 40> values{};
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Indexes 0 to 19 give 1 to 20, and 20 to 39 give 101 to 120, because 81 + 20 = 101.
        values[index] = static_cast<std::uint8_t>(index < 20 ? 1 + index : 81 + index);
    }
    return values;
}();
// Ties the list to BuildsBacking: a listed value that the row scan would filter out stops the
// build.
static_assert(std::ranges::all_of(kBackingValues, BuildsBacking));

// The weave-mode-2 values that build a backing at needles with an intarsia
// colour. Rows hold few of them, so each is found once and then cleared
// from the rest of the row in one pass.
std::array<bool, 256> BackingValuesOfRow(const tagColorPassRow& row, std::size_t needles) {
    std::vector<std::uint8_t> values(needles);
    const std::uint8_t* const intarsia = row.intarsiaColors.first(needles).data();
    const std::uint8_t* const mode2 = row.mode2Colors.first(needles).data();
    std::uint8_t* const out = values.data();
    for (std::size_t needle = 0; needle < needles; ++needle) {
        const std::uint8_t value = mode2[needle];
        // Needles without an intarsia colour, or with a value that builds nothing, become 0, which
        // the search below treats as nothing left to find.
        out[needle] = (AllIf(intarsia[needle] != 0) & AllIf(BuildsBacking(value))) != 0 ? value : 0;
    }
    std::array<bool, 256> present{};
    // With 0 5 7 5, value 5 is found at needle 1 and its clearing leaves 0 0 7 0; then 7 is found
    // at needle 2. The cost so grows with the number of different values, not with how often they
    // change along the row.
    platform::takeEachValue(values, [&](std::uint8_t value, std::size_t at) {
        present[value] = true;
        for (std::size_t needle = at; needle < needles; ++needle) {
            const std::uint8_t held = out[needle];
            out[needle] = held == value ? 0 : held;
        }
    });
    return present;
}

// What a colour of a step places on each bed.
struct FaceStitch {
    std::uint8_t front = 0;
    std::uint8_t back = 0;
    bool backMark = false;  // a mark on the back where it is free

    // Lets PlaceFaceStitches skip the pass for colour 0 when that colour puts nothing on either
    // bed.
    bool Places() const { return front != 0 || back != 0 || backMark; }
};

// `stitch` at one needle.
void PlaceFaceStitchAt(const FaceStitch& stitch, std::size_t needle,
                       std::span<std::uint8_t> frontPlan, std::span<std::uint8_t> backPlan) {
    // The mark yields to a code already on the back, while front and back stitches overwrite what
    // is there. The back stitch comes last, so it also replaces a mark just set.
    if (stitch.backMark) {
        SetIfFree(backPlan, needle, kJacquardKnitMark);
    } else if (stitch.front != 0) {
        SetNeedleCode(frontPlan, needle, stitch.front);
    }
    if (stitch.back != 0) {
        SetNeedleCode(backPlan, needle, stitch.back);
    }
}

// `stitch` at the needles from `from` on whose colour in `colours` is
// `colour`, which become 0 there: two needles a byte, as PlaceFaceStitchAt
// would place them, sixteen bytes at a time and then one by one.
void PlaceFaceStitch(std::span<std::uint8_t> colours, std::size_t from, std::uint8_t colour,
                     const FaceStitch& stitch, std::span<std::uint8_t> frontPlan,
                     std::span<std::uint8_t> backPlan) {
    // A plan byte holds two needles, so the code is doubled into both halves and masks then pick
    // the half that changes.
    const std::uint8_t frontCodes = BothNeedles(stitch.front);
    const std::uint8_t backCodes = BothNeedles(stitch.back);
    // A code of 0 means the stitch leaves that bed alone. These masks are then zero, and the
    // backing already in the plan survives instead of being overwritten with 0.
    const std::uint8_t frontTaken = AllIf(stitch.front != 0);
    const std::uint8_t backTaken = AllIf(stitch.back != 0);
    const std::uint8_t marks = stitch.backMark ? BothNeedles(kJacquardKnitMark) : 0;
    // Bounds the byte-wise loops by the shortest of the three buffers. An odd last needle is not a
    // full pair and is left to the loop at the end.
    const std::size_t pairs = std::min({colours.size() / 2, frontPlan.size(), backPlan.size()});
    std::uint8_t* const left = colours.data();
    std::uint8_t* const front = frontPlan.data();
    std::uint8_t* const back = backPlan.data();
    // The free halves of bytes of the back plan.
    const auto freeHalves = [](std::uint8_t pair) {
        // For a back byte of 0x20 the upper half is taken and the lower is free, so a mark can
        // enter only the lower half.
        return PairMask(AllIf((pair & 0xF0) == 0), AllIf((pair & 0x0F) == 0));
    };
    // The same test as freeHalves for sixteen bytes: each half is masked out, compared with zero,
    // and the result cut back to that half. The two must agree, or a needle's mark would depend on
    // where in the row it lies.
    const auto freeHalvesOf = [](__m128i backBytes) {
        const auto none = [&](std::uint8_t half) {
            const __m128i halves = _mm_set1_epi8(static_cast<char>(half));
            return _mm_and_si128(
                _mm_cmpeq_epi8(_mm_and_si128(backBytes, halves), _mm_setzero_si128()), halves);
        };
        return _mm_or_si128(none(0xF0), none(0x0F));
    };
    const auto bytes = [](std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); };
    // An odd `from` shares its byte with the needle before it, which is then examined too. So
    // `from` has to be the first needle of this colour still left in `colours`.
    std::size_t pair = from / 2;
    // Sixteen plan bytes are 32 needles, and so 32 colour bytes. The bound keeps the loads and
    // stores inside the buffers; the remaining pairs go to the next loop.
    for (; pair + 16 <= pairs; pair += 16) {
        const __m128i at = TakeColourPairs(left, pair, colour);
        auto* const frontAt = reinterpret_cast<__m128i*>(front + pair);
        auto* const backAt = reinterpret_cast<__m128i*>(back + pair);
        const __m128i frontPairs = _mm_loadu_si128(frontAt);
        __m128i backPairs = _mm_loadu_si128(backAt);
        _mm_storeu_si128(frontAt, SelectBits(_mm_and_si128(at, bytes(frontTaken)),
                                             bytes(frontCodes), frontPairs));
        // Free halves are judged on the back plan as loaded, before the back codes go in below.
        // The codes then win over the marks, the same order as in PlaceFaceStitchAt.
        if (marks != 0) {
            backPairs = _mm_or_si128(
                backPairs, _mm_and_si128(_mm_and_si128(bytes(marks), at), freeHalvesOf(backPairs)));
        }
        _mm_storeu_si128(
            backAt, SelectBits(_mm_and_si128(at, bytes(backTaken)), bytes(backCodes), backPairs));
    }
    // The same steps for one byte at a time, for the fewer than sixteen pairs that remain.
    for (; pair < pairs; ++pair) {
        const std::uint8_t frontPair = front[pair];
        const std::uint8_t backPair = back[pair];
        const std::uint8_t at = TakeColourPair(left, pair, colour);
        const std::uint8_t frontAt = at & frontTaken;
        front[pair] = static_cast<std::uint8_t>((frontPair & ~frontAt) | (frontCodes & frontAt));
        const auto marked =
            static_cast<std::uint8_t>(backPair | (marks & at & freeHalves(backPair)));
        const std::uint8_t backAt = at & backTaken;
        back[pair] = static_cast<std::uint8_t>((marked & ~backAt) | (backCodes & backAt));
    }
    // With 7 needles and plans long enough there are 3 pairs, and needle 6 is placed here. Its
    // colour is cleared as well, since the caller's search for further colours relies on placed
    // needles being 0.
    for (std::size_t needle = std::max(from, 2 * pairs); needle < colours.size(); ++needle) {
        if (colours[needle] == colour) {
            PlaceFaceStitchAt(stitch, needle, frontPlan, backPlan);
            colours[needle] = 0;
        }
    }
}

}  // namespace

// Plans the row afresh on each call. A caller that runs several steps of one row can plan it once
// and use the overload that takes the plans.
bool ColorPasses::GenerateSystemColorsPass(tagYarnArrayEntry& yarnEntry, const tagColorPassRow& row,
                                           std::span<const std::uint8_t> stepNeedleColors,
                                           std::uint32_t step, std::uint16_t passFlags,
                                           std::span<std::uint8_t> outFrontPlan,
                                           std::span<std::uint8_t> outBackPlan) {
    return GenerateSystemColorsPass(yarnEntry, row, PlanColorPassRow(row), stepNeedleColors, step,
                                    passFlags, outFrontPlan, outBackPlan);
}

// Works out what the steps of a row have in common: the working colours, the backing values
// present and, when no present value depends on the step, the finished backing plans.
// GenerateSystemColorsPass copies those plans for each step instead of building them again.
tagColorPassRowPlans ColorPasses::PlanColorPassRow(const tagColorPassRow& row) const {
    tagColorPassRowPlans plans;
    RunCatchingFaults([&] {
        const std::size_t needles = m_state.m_nWidth;
        plans.colours = WorkingColours(row, needles);
        // The back jacquard builds the row's weave mode 2 alone.
        if (IsBackJacquardMode(m_planner.WeaveMode2)) {
            plans.backingValues[m_planner.WeaveMode2] = true;
        } else {
            plans.backingValues = BackingValuesOfRow(row, needles);
        }
        // One value that depends on the step is enough to make each step build its whole backing.
        // A row with no backing value passes this test and gets shared plans of zeros.
        plans.sharedBacking = std::ranges::all_of(kBackingValues, [&](std::uint8_t value) {
            return !plans.backingValues[value] || KnitRowPlanner::IsStepFreeBacking(value);
        });
        if (!plans.sharedBacking) {
            // The backing plans stay empty vectors here, so a user of the plans has to look at
            // sharedBacking before using them.
            return;
        }
        plans.frontBacking.assign(m_state.m_nPlanBytes, 0);
        plans.backBacking.assign(m_state.m_nPlanBytes, 0);
        // This step has no needle colours, and its step number and order are left at their
        // defaults. That only suits values IsStepFreeBacking accepts; a builder that starts to
        // read those fields must have its value refused there.
        const tagColorPassStep anyStep{
            .row = row, .colours = plans.colours, .stepNeedleColors = {}};
        BuildBackingStitches(anyStep, plans.backingValues, plans.frontBacking, plans.backBacking);
    });
    return plans;
}

// Packs four options into one number that PlanRepeatedColorPassRow compares to see whether its
// kept plans still apply. An option that comes to influence the backing has to join this list, or
// plans built under its old setting would be reused.
std::uint32_t ColorPasses::BackingOptions() const {
    std::uint32_t options = 0;
    for (const CompileOption option :
         {OptionJacquardNew, OptionField19, OptionCompileFinal, OptionTuckAutoConnection}) {
        // The first option listed ends in the highest bit: with only OptionField19 set, the value
        // runs 0, 1, 2, 4.
        options = options << 1U | (m_state.IsOptionSet(option) ? 1U : 0U);
    }
    return options;
}

// Keeps the plans of the last row and hands them out again while the row's three colour inputs,
// the weave mode and the backing options are unchanged. The reference refers to the kept plans, so
// it holds only until a call with a different row replaces them.
const tagColorPassRowPlans& ColorPasses::PlanRepeatedColorPassRow(const tagColorPassRow& row) {
    const std::size_t needles = m_state.m_nWidth;
    const std::uint32_t options = BackingOptions();
    LastRowPlans& last = m_lastRowPlans;
    const auto same = [needles](std::span<const std::uint8_t> now,
                                const std::vector<std::uint8_t>& before) {
        // The kept vector has the width of its own row, so a changed width makes the ranges differ
        // in length and counts as a new row.
        return std::ranges::equal(now.first(needles), before);
    };
    if (last.plans && last.weaveMode2 == m_planner.WeaveMode2 && last.options == options &&
        same(row.passColors, last.passColours) && same(row.intarsiaColors, last.intarsiaColours) &&
        same(row.mode2Colors, last.mode2Colours)) {
        return *last.plans;
    }
    // Dropped before planning, so that an exception from PlanColorPassRow leaves no old plans
    // behind to be matched by the next call.
    last.plans.reset();
    last.plans = PlanColorPassRow(row);
    const auto keep = [needles](std::span<const std::uint8_t> now,
                                std::vector<std::uint8_t>& kept) {
        // The values are copied because the row only refers to its data through spans, which the
        // owner may refill for the next row.
        kept.assign(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(needles));
    };
    keep(row.passColors, last.passColours);
    keep(row.intarsiaColors, last.intarsiaColours);
    keep(row.mode2Colors, last.mode2Colours);
    last.weaveMode2 = m_planner.WeaveMode2;
    last.options = options;
    return *last.plans;
}

// Layers one step's plans: backing, face stitches, intarsia marks, tie-ins or isolated backing,
// background mode, edge marks. Each stage reads what the earlier ones left, so their order
// matters. When both output spans are given, the plans are copied there and nothing is emitted;
// otherwise PAT lines and system actions are generated. Tie-in marks written to the row carry over
// from step to step.
bool ColorPasses::GenerateSystemColorsPass(tagYarnArrayEntry& yarnEntry, const tagColorPassRow& row,
                                           const tagColorPassRowPlans& rowPlans,
                                           std::span<const std::uint8_t> stepNeedleColors,
                                           std::uint32_t step, std::uint16_t passFlags,
                                           std::span<std::uint8_t> outFrontPlan,
                                           std::span<std::uint8_t> outBackPlan) {
    // Checked before stepColors[step] is read below, so an index past the row's steps raises the
    // compile error instead.
    const std::size_t steps = row.stepColors.size();
    if (steps < kMinSteps || steps > kMaxColorPassSteps || step >= steps) {
        throw CCompileException(kErrorKnitMode2, {m_state.CurrentUserRow()});
    }
    RunCatchingFaults([&] {
        const tagColorPassStep passStep{
            .row = row,
            .colours = rowPlans.colours,
            .stepNeedleColors = stepNeedleColors,
            .step = step,
            .order = row.colorOrder[row.stepColors[step]],
        };
        // Copies, because the stages below write into them and the next step needs the shared
        // backing unchanged. Without shared backing they start empty and are given their size just
        // below.
        std::vector<std::uint8_t> frontPlan = rowPlans.frontBacking;
        std::vector<std::uint8_t> backPlan = rowPlans.backBacking;
        if (!rowPlans.sharedBacking) {
            frontPlan.assign(m_state.m_nPlanBytes, 0);
            backPlan.assign(m_state.m_nPlanBytes, 0);
            BuildBackingStitches(passStep, rowPlans.backingValues, frontPlan, backPlan);
        }
        // Must follow the backing, which the face stitches overwrite, and precede the stages that
        // look for needles still free.
        PlaceFaceStitches(stepNeedleColors, frontPlan, backPlan);
        if (!m_planner.IsOption36Active()) {
            MarkIntarsiaKnitNeedles(row, backPlan);
        }
        // Runs before this step places its own tie-ins. Afterwards, a new tie-in would look like a
        // stitch covering the mark it had just set.
        ClearCoveredTieInMarks(row.tieInMarks, frontPlan, backPlan);
        const bool floatMode = IsFloatMode(m_planner.WeaveMode2);
        if (floatMode) {
            PlaceRowTieIns(row, step, frontPlan, backPlan);
        }
        if (IsIsolatedNeedleMode(m_planner.WeaveMode2) && !m_state.IsOptionSet(OptionField19) &&
            !m_state.IsOptionSet(OptionJacquardNew)) {
            PlaceIsolatedBacking(passStep, frontPlan, backPlan);
        }
        // Taken before the background mode and the edge marks, so it tells whether backing, face
        // stitches and tie-ins produced anything.
        const bool empty = IsPlanEmpty(frontPlan) && IsPlanEmpty(backPlan);
        if (empty && !floatMode) {
            PlaceBackgroundMode(passStep, backPlan);
        }
        // An empty step in a float mode stays empty, without even edge marks. An empty step in
        // another mode still gets them, after the background mode had its turn.
        if (!(empty && floatMode)) {
            MarkEdgeNeedles(passStep, frontPlan, backPlan);
        }

        // Both spans must be non-empty for this way out; with only one given, the step is emitted.
        // A span longer than the plan keeps its old contents past the plan's end.
        if (!outFrontPlan.empty() && !outBackPlan.empty()) {
            std::copy_n(frontPlan.begin(), std::min(outFrontPlan.size(), frontPlan.size()),
                        outFrontPlan.begin());
            std::copy_n(backPlan.begin(), std::min(outBackPlan.size(), backPlan.size()),
                        outBackPlan.begin());
            return;
        }
        std::vector<std::uint8_t> combinedPlan(m_state.m_nPlanBytes, 0);
        // When the two beds fit into one plan, a single line serves both; otherwise front and back
        // are emitted as two, front first. The line number is read after emitting. If each copy
        // adds one line to a list of 10, both branches pass 11: the combined line, or the front
        // line with the back line as 12.
        if (CombineBedPlans(frontPlan, backPlan, combinedPlan)) {
            m_planner.EmitPlanCopy(combinedPlan.data());
            GenerateSystemColorActionsEx(yarnEntry, frontPlan, backPlan, combinedPlan,
                                         static_cast<std::uint16_t>(m_pages.m_PatLines.size()),
                                         passFlags);
        } else {
            m_planner.EmitPlanCopy(frontPlan.data());
            m_planner.EmitPlanCopy(backPlan.data());
            GenerateSystemColorActions(yarnEntry, frontPlan, backPlan,
                                       static_cast<std::uint16_t>(m_pages.m_PatLines.size() - 1),
                                       passFlags);
        }
    });
    return true;
}

// Each weave-mode-2 value of the row is built once, in order; values 21 to
// 100 build nothing.
void ColorPasses::BuildBackingStitches(const tagColorPassStep& step,
                                       const std::array<bool, 256>& backingValues,
                                       std::span<std::uint8_t> frontPlan,
                                       std::span<std::uint8_t> backPlan) const {
    // Walks the fixed list rather than the row, so values are built in ascending order wherever
    // they stand in the row. Each later value finds the earlier ones' codes already in the plans.
    for (const std::uint8_t value : kBackingValues) {
        if (!backingValues[value]) {
            continue;
        }
        if (m_state.IsOptionSet(OptionJacquardNew)) {
            m_planner.BuildKnitMode2PlansNew(value, step, frontPlan, backPlan);
        } else {
            m_planner.BuildKnitMode2Plans(value, step, frontPlan, backPlan);
        }
    }
}

// The face stitches replace the backing; colour 16 knits a mark on the
// back only where the back is free. A step holds few colours, so each is
// placed in one pass over the row.
void ColorPasses::PlaceFaceStitches(std::span<const std::uint8_t> stepNeedleColors,
                                    std::span<std::uint8_t> frontPlan,
                                    std::span<std::uint8_t> backPlan) const {
    // Turns a colour's action into codes for the beds. For kIntarsiaKnitColour with front code 1
    // the front is left out and a back mark takes its place; with another front code the colour is
    // stitched like the rest.
    const auto stitchOf = [&](std::uint8_t colour) {
        const tagColorAction& action = m_state.m_ColorActions[colour];
        const bool backMark = colour == kIntarsiaKnitColour && action.frontCode == 1;
        return FaceStitch{
            .front = backMark ? std::uint8_t{0} : JacquardPlanCode(action.frontCode, true),
            .back = JacquardPlanCode(action.backCode, false),
            .backMark = backMark,
        };
    };
    const std::span<const std::uint8_t> colours = stepNeedleColors.first(m_state.m_nWidth);
    // The colours not placed yet; 0 once placed.
    std::vector<std::uint8_t> left(colours.begin(), colours.end());
    // Colour 0 has to come first: once other colours are placed, their needles are 0 as well and
    // could no longer be told from needles that began as 0.
    if (const FaceStitch none = stitchOf(0); none.Places()) {
        PlaceFaceStitch(left, 0, 0, none, frontPlan, backPlan);
    }
    // The call is made even for a colour that places nothing, because it also clears the colour
    // from `left`, and the search depends on that.
    platform::takeEachValue(left, [&](std::uint8_t colour, std::size_t at) {
        PlaceFaceStitch(left, at, colour, stitchOf(colour), frontPlan, backPlan);
    });
}

void ColorPasses::MarkIntarsiaKnitNeedles(const tagColorPassRow& row,
                                          std::span<std::uint8_t> backPlan) const {
    const std::span<const std::uint8_t> intarsia = row.intarsiaColors.first(m_state.m_nWidth);
    // Jumps from one needle of the colour to the next. Needles without a weave-mode-2 value are
    // passed over, and a back code from the backing or the face stitches is kept.
    for (std::size_t needle = platform::findByte(intarsia, 0, kIntarsiaKnitColour);
         needle < intarsia.size();
         needle = platform::findByte(intarsia, needle + 1, kIntarsiaKnitColour)) {
        if (row.mode2Colors[needle] != 0) {
            SetIfFree(backPlan, needle, kJacquardKnitMark);
        }
    }
}

// A fall tie-in of an earlier step is dropped where this step stitches on
// its bed.
void ColorPasses::ClearCoveredTieInMarks(std::span<std::uint8_t> tieInMarks,
                                         std::span<const std::uint8_t> frontPlan,
                                         std::span<const std::uint8_t> backPlan) const {
    // A knit mark does not count as a stitch, so it leaves an earlier step's fall mark standing.
    const auto stitches = [](std::span<const std::uint8_t> plan, std::size_t needle) {
        const std::uint8_t code = GetNeedleCode(plan, needle);
        return code != 0 && code != kJacquardKnitMark;
    };
    // Runs of marks of other kinds, mostly none, are passed at once.
    const std::span<std::uint8_t> marks = tieInMarks.first(m_state.m_nWidth);
    for (std::size_t needle = 0; needle < marks.size();) {
        const std::uint8_t mark = marks[needle];
        if (mark != kFrontFallMark && mark != kBackFallMark) {
            needle = platform::stepOver(marks, needle);
            continue;
        }
        // Only the bed the mark belongs to is looked at: a stitch on the back leaves a front fall
        // mark in place.
        if (stitches(mark == kFrontFallMark ? frontPlan : backPlan, needle)) {
            marks[needle] = 0;
        }
        ++needle;
    }
}

// Runs of needles that float on the plan that knits take tie-ins; all runs
// of the step share the tie-in counter.
void ColorPasses::PlaceRowTieIns(const tagColorPassRow& row, std::uint32_t step,
                                 std::span<std::uint8_t> frontPlan,
                                 std::span<std::uint8_t> backPlan) const {
    const std::int32_t distance = (*m_state.m_pParameter)[OptionJacquardTuckDistance];
    const std::int32_t interval = (*m_state.m_pParameter)[OptionJacquardTuckInterval];
    // The front plan decides where floats are as soon as it holds anything; the back plan serves
    // only when the front is empty. With both empty there is no float to bind and the step is left
    // as it is.
    const bool frontKnits = !IsPlanEmpty(frontPlan);
    if (distance <= 0 || interval <= 0 || distance < interval ||
        (!frontKnits && IsPlanEmpty(backPlan))) {
        return;
    }
    const std::span<const std::uint8_t> floatPlan = frontKnits ? frontPlan : backPlan;
    const auto width = static_cast<std::int32_t>(m_state.m_nWidth);
    const auto isTieInNeedle = [&](std::int32_t needle) {
        const auto at = static_cast<std::size_t>(needle);
        return row.passColors[at] != 0 && row.intarsiaColors[at] != 0;
    };
    // Trims the row to its first and last needle with both a pass and an intarsia colour, so blank
    // margins are not taken for floats. If no needle has both, `first` reaches the width and the
    // scan below does not run.
    std::int32_t first = 0;
    while (first < width && !isTieInNeedle(first)) {
        ++first;
    }
    std::int32_t end = width;
    while (end > first && !isTieInNeedle(end - 1)) {
        --end;
    }
    // Starting from row plus step shifts the alternating tuck modes: with repeatRows 3, step 1
    // starts even at 4 and step 2 odd at 5.
    std::int32_t counter = static_cast<std::int32_t>(row.repeatRows + step);
    std::optional<std::int32_t> runStart;
    for (std::int32_t needle = first; needle < end; ++needle) {
        // Such a needle neither ends a run nor starts one. Floats at 4 to 6 and 9 to 10 with
        // colourless needles 7 and 8 between them form one run from 4 to 10, and the gap counts
        // towards its length.
        if (!isTieInNeedle(needle)) {
            continue;
        }
        if (GetNeedleCode(floatPlan, static_cast<std::size_t>(needle)) == 0) {
            runStart = runStart.value_or(needle);
        } else if (runStart) {
            // The end is exclusive. Tie-ins go only to needles the scan has already passed, so
            // changing the plan here does not disturb the search for further runs.
            PlaceFloatTieIns(row, frontPlan, backPlan, *runStart, needle, first, counter);
            runStart.reset();
        }
    }
    // A run still open at the trimmed end has no stitch to close it and is bound here.
    if (runStart) {
        PlaceFloatTieIns(row, frontPlan, backPlan, *runStart, end, first, counter);
    }
}

// Binds the run from runStart up to, not including, runEnd. Runs shorter than the tuck distance
// get nothing. The counter is passed by reference so that front and back keep alternating from one
// run to the next.
void ColorPasses::PlaceFloatTieIns(const tagColorPassRow& row, std::span<std::uint8_t> frontPlan,
                                   std::span<std::uint8_t> backPlan, std::int32_t runStart,
                                   std::int32_t runEnd, std::int32_t firstNeedle,
                                   std::int32_t& tieInCounter) const {
    // Wide needles (option 19) stand two apart.
    const std::int64_t scale = m_state.IsOptionSet(OptionField19) ? 2 : 1;
    const std::int64_t distance = scale * (*m_state.m_pParameter)[OptionJacquardTuckDistance];
    const std::int64_t interval = scale * (*m_state.m_pParameter)[OptionJacquardTuckInterval];
    const std::int64_t phase = scale * row.repeatRows;
    const std::int64_t length = std::int64_t{runEnd} - runStart;
    if (length < distance || runStart < 0 || interval <= 0 || distance <= 0) {
        return;
    }
    std::int64_t position = 0;
    if ((*m_state.m_pParameter)[OptionJacquardTuckPosition] == 0) {
        // One grid for every run of the step.
        position = (firstNeedle + interval - scale + phase) % interval;
        while (position < runStart) {
            position += interval;
        }
    } else {
        // Centres the tie-ins in the run. For length 10 and distance 4, count is 7 / 4 + 1 = 2;
        // two tie-ins span 5 needles, leaving an offset of 5 / 2 = 2. A run from 20 to 29 with
        // interval 4 is then bound at 22 and 26.
        const std::int64_t count = (length - (distance - 1)) / distance + 1;
        std::int64_t offset = (length - ((count - 1) * distance + 1)) / 2;
        // An even offset keeps the position on the same odd or even needles as the start of the
        // run.
        if (scale == 2 && offset % 2 != 0) {
            --offset;
        }
        position = runStart + offset;
    }
    const std::int32_t perPosition = (*m_state.m_pParameter)[OptionJacquardTuckNumber];
    for (; position < runEnd; position += interval) {
        const auto at = static_cast<std::size_t>(position);
        if (row.passColors[at] == 0 || row.intarsiaColors[at] == 0) {
            continue;
        }
        for (std::int32_t member = 0; member < perPosition; ++member) {
            const std::int64_t needle = position + member * scale;
            // A group stops at the end of the run and before the next position: with interval 3
            // and a tuck number of 5, only three neighbouring needles are used.
            if (needle >= runEnd || needle - position >= interval) {
                break;
            }
            PlaceTieInStitch(row, frontPlan, backPlan, static_cast<std::int32_t>(needle),
                             tieInCounter);
        }
    }
}

void ColorPasses::PlaceTieInStitch(const tagColorPassRow& row, std::span<std::uint8_t> frontPlan,
                                   std::span<std::uint8_t> backPlan, std::int32_t needle,
                                   std::int32_t& tieInCounter) const {
    const auto at = static_cast<std::size_t>(needle);
    const std::uint8_t colour = row.passColors[at];
    // The counter moves on before the needle can be refused, so front and back alternate by place
    // along the row, not by the number of tie-ins really set.
    const bool even = tieInCounter % 2 == 0;
    ++tieInCounter;
    if (colour == kIntarsiaKnitColour) {
        return;
    }
    constexpr std::uint8_t FrontKnit = 1;
    constexpr std::uint8_t BackKnit = 2;
    constexpr std::uint8_t FrontTuck = 4;
    constexpr std::uint8_t BackTuck = 5;
    // Front tuck is also the result for mode 0 and for modes not listed below.
    std::uint8_t code = FrontTuck;
    switch ((*m_state.m_pParameter)[OptionJacquardTuckMode]) {
        case 1:
            code = BackTuck;
            break;
        case 2:
            code = FrontKnit;
            break;
        case 3:
            code = BackKnit;
            break;
        case 4:
            code = even ? FrontTuck : BackTuck;
            break;
        case 5:
            code = even ? FrontKnit : BackKnit;
            break;
        default:
            break;
    }
    const bool front = code == FrontKnit || code == FrontTuck;
    const std::span<std::uint8_t> plan = front ? frontPlan : backPlan;
    // A tie-in never replaces a stitch, backing or mark on its bed; the needle then gets no fall
    // mark either.
    if (GetNeedleCode(plan, at) != 0) {
        return;
    }
    SetNeedleCode(plan, at, code);
    // Colours of these kinds mark their front tie-ins, the others their
    // back tie-ins.
    const std::uint32_t kind = m_state.m_ColorActions[colour].actionKind;
    const bool marksFront = kind == 2 || kind == 5 || kind == 7 || kind == 9;
    // The tie-in itself stays in the plan; only the mark for later steps is left out when its bed
    // is not the one this colour marks.
    if (front != marksFront) {
        return;
    }
    switch ((*m_state.m_pParameter)[OptionJacquardTuckFall]) {
        case 1:
            row.tieInMarks[at] = front ? kFrontFallMark : kBackFallMark;
            break;
        case 2:
            row.tieInMarks[at] = front ? kFrontTransferMark : kBackTransferMark;
            break;
        default:
            break;
    }
}

// A needle whose neighbours stitch nothing on the face bed is backed once a
// row on the other bed.
void ColorPasses::PlaceIsolatedBacking(const tagColorPassStep& step,
                                       std::span<std::uint8_t> frontPlan,
                                       std::span<std::uint8_t> backPlan) const {
    // Fills single gaps: a needle that takes part but is blank on both beds is backed when the
    // needles beside it are closed on the face bed. The row's marks are shared by its steps and
    // keep a needle from being backed twice.
    const std::size_t needles = m_state.m_nWidth;
    const std::span<std::uint8_t> marks = step.row.tieInMarks;
    for (std::size_t needle = 0; needle < needles; ++needle) {
        // The needle's own weave-mode-2 value goes before the mode of the row, so the face bed can
        // change from needle to needle.
        const std::uint8_t mode =
            step.row.mode2Colors[needle] != 0 ? step.row.mode2Colors[needle] : m_planner.WeaveMode2;
        // For mode 107 the back is the face and the front takes the backing; for mode 7 it is the
        // other way round.
        const bool mirror = mode > 21;
        const std::span<std::uint8_t> face = mirror ? backPlan : frontPlan;
        const std::span<std::uint8_t> backing = mirror ? frontPlan : backPlan;
        if (!IsParticipating(step, needle) || GetNeedleCode(face, needle) != 0 ||
            GetNeedleCode(backing, needle) != 0 || marks[needle] != 0) {
            continue;
        }
        // A neighbour is closed when it takes no part or has a real stitch on the face bed; a knit
        // mark is not enough. With face codes 1 0 1 the middle needle is backed, with 1 0 0 1
        // neither gap is.
        const auto closed = [&](std::size_t side) {
            const std::uint8_t code = GetNeedleCode(face, side);
            return !IsParticipating(step, side) || (code != 0 && code != kJacquardKnitMark);
        };
        // At the edge of the row the missing neighbour counts as closed, so only the other side
        // decides.
        if ((needle > 0 && !closed(needle - 1)) || (needle + 1 < needles && !closed(needle + 1))) {
            continue;
        }
        // Set before the code is known: a colour whose front code yields nothing still uses up the
        // needle for the rest of the row.
        marks[needle] = kBackingTaken;
        const std::uint8_t colour = step.colours[needle];
        const std::uint32_t stitch = m_state.m_ColorActions[colour].frontCode;
        // The colour's front stitch is converted for the backing bed. The exception for
        // kIntarsiaKnitColour matches the one in PlaceFaceStitches.
        const std::uint8_t code = colour == kIntarsiaKnitColour && stitch == 1
                                      ? kJacquardKnitMark
                                      : JacquardPlanCode(stitch, mirror);
        if (code != 0) {
            SetNeedleCode(backing, needle, code);
        }
    }
}

// A step that would knit nothing knits the back by the background mode.
void ColorPasses::PlaceBackgroundMode(const tagColorPassStep& step,
                                      std::span<std::uint8_t> backPlan) const {
    constexpr std::uint8_t BackKnit = 2;
    const std::size_t pitch = m_state.IsOptionSet(OptionField19) ? 2 : 1;
    std::size_t first = 0;
    std::size_t every = 2 * pitch;
    // Without option 19, mode 1 knits each needle, mode 2 needles 0, 2, 4 and mode 3 needles 1, 3,
    // 5. Option 19 widens the stride of modes 2 and 3 to 4. Other values leave the step empty.
    switch ((*m_state.m_pParameter)[OptionJacquardBackMode]) {
        case 1:
            every = 1;
            break;
        case 2:
            break;
        case 3:
            first = 1;
            break;
        default:
            return;
    }
    for (std::size_t needle = first; needle < m_state.m_nWidth; needle += every) {
        if (IsParticipating(step, needle)) {
            // Written without looking for a free needle, because the dispatcher calls this only
            // when both plans are empty.
            SetNeedleCode(backPlan, needle, BackKnit);
        }
    }
}

void ColorPasses::MarkEdgeNeedles(const tagColorPassStep& step, std::span<std::uint8_t> frontPlan,
                                  std::span<std::uint8_t> backPlan) const {
    // The edges are the outermost needles that take part, not the ends of the bed. Without such a
    // needle nothing is marked.
    const std::optional<NeedleSpan> span = FindNeedleSpanWhere(
        m_state.m_nWidth, [&](std::uint32_t needle) { return IsParticipating(step, needle); });
    if (!span) {
        return;
    }
    // A step with a single such needle visits it twice; the second visit finds the mark and
    // changes nothing. An edge that already has a code on either bed is left as it is.
    for (const std::size_t needle : {span->first, span->last}) {
        if (GetNeedleCode(frontPlan, needle) == 0) {
            SetIfFree(backPlan, needle, kJacquardKnitMark);
        }
    }
}

}  // namespace compile
