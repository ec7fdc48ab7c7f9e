#include "compiler/core/KeptPlan.h"
#include "compiler/core/PackedPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using compile::KeptPlan;
using compile::NeedleSpan;

constexpr std::size_t Width = 41;  // odd: the last byte's odd needle lies past it

// A line of `Width` needles with `code` on needles `from` up to `to`
// (excluded) and `other` on needle `at`.
std::vector<std::uint8_t> LineOf(std::size_t from, std::size_t to, std::uint8_t code,
                                 std::size_t at = Width, std::uint8_t other = 0) {
    std::vector<std::uint8_t> line((Width + 1) / 2, 0);
    compile::FillNeedleCodes(line, from, to, code);
    if (at < Width) {
        compile::SetNeedleCode(line, at, other);
    }
    return line;
}

// One plan kept over a row of lines, each taken with its codes: it gives
// every needle the code its line alone gives, and the span of those with
// one, however the lines before it moved, shrank, repeated their bytes
// elsewhere or took other codes.
TEST(KeptPlan, GivesEachLinesCodesWhateverTheLinesBefore) {
    struct Step {
        const char* what;
        std::vector<std::uint8_t> line;
        std::uint16_t taken;
    };
    const std::uint16_t codeTwo = 1U << 2;
    const std::uint16_t codesTwoAndFive = codeTwo | 1U << 5;
    const std::vector<Step> steps{
        {"an area in the middle", LineOf(10, 30, 2), codeTwo},
        {"the same line again", LineOf(10, 30, 2), codeTwo},
        {"the area shrunk at both ends", LineOf(13, 26, 2), codeTwo},
        {"the same bytes two needles on", LineOf(15, 28, 2), codeTwo},
        {"an area to the right of the last", LineOf(30, Width, 2), codeTwo},
        {"an odd first needle and another code", LineOf(3, 20, 2, 11, 5), codeTwo},
        {"the same line with its other code taken", LineOf(3, 20, 2, 11, 5), codesTwoAndFive},
        {"codes none of which is taken", LineOf(0, 8, 5), codeTwo},
        {"the last line's bytes taken again", LineOf(3, 20, 2, 11, 5), codesTwoAndFive},
        {"a line without codes", LineOf(0, 0, 0), codeTwo},
        {"no code taken", LineOf(0, Width, 2), 1U << 0},
        {"the whole width", LineOf(0, Width, 2), codeTwo},
    };
    KeptPlan plan;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::vector<std::uint8_t> expected(Width, 0);
        for (std::size_t needle = 0; needle < Width; ++needle) {
            const std::uint8_t code = compile::GetNeedleCode(step.line, needle);
            expected[needle] = (step.taken >> code & 1U) != 0 && code != 0 ? code : 0;
        }
        const std::optional<NeedleSpan> span = compile::FindColouredSpan(expected);
        const std::optional<NeedleSpan> taken = plan.Take(step.line, step.taken, Width);
        ASSERT_EQ(taken.has_value(), span.has_value());
        if (span) {
            EXPECT_EQ(taken->first, span->first);
            EXPECT_EQ(taken->last, span->last);
            EXPECT_EQ(std::vector(plan.Codes().begin(), plan.Codes().end()), expected);
        }
    }
}

}  // namespace
