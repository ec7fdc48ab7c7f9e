// The yarn pass dispatch: the colours of an intarsia, V-neck or yarn-plan
// pass numbered into the needle codes of one PAT line, then handed to the
// generator of that kind of pass.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/core/StitchCodes.h"

#include <algorithm>
#include <array>

namespace compile {

bool ColorPasses::GenerateIntarsiaPass(std::uint8_t yarn, std::uint8_t partner,
                                       std::span<const std::uint8_t> colours,
                                       std::uint16_t sideMark) {
    RunCatchingFaults([&] {
        const YarnPassPlan plan = NumberYarnPassColors(colours);
        GenerateIntarsiaActions(yarn, partner == yarn ? std::uint8_t{0} : partner, colours, plan,
                                static_cast<std::uint16_t>(m_pages.m_PatLines.size()), sideMark);
    });
    return true;
}

bool ColorPasses::GenerateVNeckPass(std::span<const std::uint8_t> colours,
                                    std::span<const tagIntarsiaTick> ticks, std::uint8_t yarnA,
                                    std::uint8_t yarnB) {
    RunCatchingFaults([&] {
        const YarnPassPlan plan = NumberYarnPassColors(colours);
        GenerateVNeckActions(colours, plan, ticks, yarnA, yarnB,
                             static_cast<std::uint16_t>(m_pages.m_PatLines.size()));
    });
    return true;
}

bool ColorPasses::GenerateYarnPlanPass(std::span<const std::uint8_t> colours,
                                       std::span<const tagIntarsiaTick> ticks,
                                       std::span<const std::uint8_t> yarns,
                                       std::span<const std::uint8_t> partners) {
    RunCatchingFaults([&] {
        const YarnPassPlan plan = NumberYarnPassColors(colours);
        GenerateYarnPlanActions(colours, plan, ticks, yarns,
                                static_cast<std::uint16_t>(m_pages.m_PatLines.size()), partners);
    });
    return true;
}

// The colours that stitch, the primary ones first, each group in the order
// of its first needle; the plan is appended to the PAT lines once they are
// numbered, and filled there.
ColorPasses::YarnPassPlan ColorPasses::NumberYarnPassColors(std::span<const std::uint8_t> colours) {
    const std::span<const std::uint8_t> row =
        colours.first(std::min<std::size_t>(m_state.m_nWidth, colours.size()));
    // Each colour stitches as a primary colour, as another or not at all;
    // worked out for the colours the row holds only.
    enum class Stitches : std::uint8_t { Unknown, No, Primary, Other };
    std::array<Stitches, 256> stitchesAs{};
    const auto stitchesOf = [&](std::uint8_t colour) {
        Stitches& stitches = stitchesAs[colour];
        if (stitches == Stitches::Unknown) {
            const tagColorAction& action = m_state.m_ColorActions[colour];
            stitches = action.frontCode == 0 && action.backCode == 0 ? Stitches::No
                       : m_planner.IsPrimaryStitchColor(colour)      ? Stitches::Primary
                                                                     : Stitches::Other;
        }
        return stitches;
    };
    // Only the needles of the colours that stitch can take a code, and a
    // run of one colour takes one.
    CollectColourRuns(row, m_stitchingRuns,
                      [&](std::uint8_t colour) { return stitchesOf(colour) != Stitches::No; });
    // The primary colours are numbered as they come, the others after them
    // in the order they came.
    std::array<std::uint8_t, 256> codes = FixedStitchCodes();
    StitchCodeCounter counter(m_state.m_ColorActions, m_state.CurrentUserRow());
    for (const Stitches kind : {Stitches::Primary, Stitches::Other}) {
        for (const ColourRun& run : m_stitchingRuns) {
            if (stitchesOf(run.colour) == kind && codes[run.colour] == Unnumbered) {
                codes[run.colour] =
                    counter.Next(run.colour, SharedCode(m_state.m_ColorActions[run.colour], false));
            }
        }
    }
    const std::span<std::uint8_t> plan = m_planner.EmitPlanLine();
    for (const ColourRun& run : m_stitchingRuns) {
        FillNeedleCodes(plan, run.from, run.to, codes[run.colour]);
    }
    if (m_stitchingRuns.empty()) {
        return {plan};
    }
    return {plan, m_stitchingRuns.front().from, m_stitchingRuns.back().to};
}

}  // namespace compile
