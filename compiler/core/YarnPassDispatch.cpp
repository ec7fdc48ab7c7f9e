// The yarn pass dispatch: the colours of an intarsia, V-neck or yarn-plan
// pass numbered into the needle codes of one PAT line, then handed to the
// generator of that kind of pass.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/core/RuntimeFaults.h"
#include "compiler/core/StitchCodes.h"
#include "platform/support/ByteRuns.h"

#include <algorithm>
#include <array>
#include <vector>

namespace compile {

bool ColorPasses::GenerateIntarsiaPass(std::uint8_t yarn, std::uint8_t partner,
                                       std::span<const std::uint8_t> colours,
                                       std::uint16_t sideMark) {
    RunCatchingFaults([&] {
        const std::vector<std::uint8_t> plan = NumberYarnPassColors(colours);
        GenerateIntarsiaActions(yarn, partner == yarn ? std::uint8_t{0} : partner, colours, plan,
                                static_cast<std::uint16_t>(m_pages.m_PatLines.size()), sideMark);
    });
    return true;
}

bool ColorPasses::GenerateVNeckPass(std::span<const std::uint8_t> colours,
                                    std::span<const tagIntarsiaTick> ticks, std::uint8_t yarnA,
                                    std::uint8_t yarnB) {
    RunCatchingFaults([&] {
        const std::vector<std::uint8_t> plan = NumberYarnPassColors(colours);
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
        const std::vector<std::uint8_t> plan = NumberYarnPassColors(colours);
        GenerateYarnPlanActions(colours, plan, ticks, yarns,
                                static_cast<std::uint16_t>(m_pages.m_PatLines.size()), partners);
    });
    return true;
}

// The colours that stitch, the primary ones first, each group in the order
// of its first needle; the plan is appended to the PAT lines.
std::vector<std::uint8_t> ColorPasses::NumberYarnPassColors(std::span<const std::uint8_t> colours) {
    std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
    std::array<std::uint8_t, 256> codes = FixedStitchCodes();
    StitchCodeCounter counter(m_state.m_ColorActions, m_state.CurrentUserRow());
    const std::size_t needles = std::min<std::size_t>(m_state.m_nWidth, colours.size());
    // Each colour stitches as a primary colour, as another or not at all.
    enum class Stitches : std::uint8_t { No, Primary, Other };
    std::array<Stitches, 256> stitchesAs{};
    for (std::size_t colour = 0; colour < stitchesAs.size(); ++colour) {
        const tagColorAction& action = m_state.m_ColorActions[colour];
        if (action.frontCode != 0 || action.backCode != 0) {
            stitchesAs[colour] = m_planner.IsPrimaryStitchColor(static_cast<std::uint8_t>(colour))
                                     ? Stitches::Primary
                                     : Stitches::Other;
        }
    }
    // The primary colours are numbered as they come, the others after them
    // in the order they came. Only the needles from the first to the last
    // that stitch can take a code.
    const std::optional<NeedleSpan> stitching =
        FindNeedleSpan(colours.first(needles),
                       [&](std::uint8_t colour) { return stitchesAs[colour] != Stitches::No; });
    if (stitching) {
        // A run of one colour is numbered at its first needle at most.
        const std::span<const std::uint8_t> stitched = colours.first(stitching->last + 1);
        const auto numberEach = [&](Stitches kind) {
            for (std::size_t needle = stitching->first; needle <= stitching->last;
                 needle = platform::runEnd(stitched, needle)) {
                const std::uint8_t colour = colours[needle];
                if (stitchesAs[colour] == kind && codes[colour] == Unnumbered) {
                    codes[colour] =
                        counter.Next(colour, SharedCode(m_state.m_ColorActions[colour], false));
                }
            }
        };
        numberEach(Stitches::Primary);
        numberEach(Stitches::Other);
        std::array<std::uint8_t, 256> codeOf{};
        for (std::size_t colour = 0; colour < codeOf.size(); ++colour) {
            if (stitchesAs[colour] != Stitches::No) {
                codeOf[colour] = codes[colour];
            }
        }
        // A byte a pair of needles; a needle past the pass has no code.
        const auto codeAt = [&](std::size_t needle) {
            return needle < needles ? codeOf[colours[needle]] : std::uint8_t{0};
        };
        const std::size_t endPair = std::min<std::size_t>(stitching->last / 2 + 1, plan.size());
        for (std::size_t pair = stitching->first / 2; pair < endPair; ++pair) {
            plan[pair] =
                static_cast<std::uint8_t>((codeAt(2 * pair) << 4) | (codeAt(2 * pair + 1) & 0x0F));
        }
    }
    m_planner.EmitPlanCopy(plan.data());
    return plan;
}

}  // namespace compile
