#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The code bits of any stretch of needles, from either parity to either,
// over runs of one pair of codes and past the line, are those of its
// needles one by one.
TEST(NeedleCodeBits, AreTheBitsOfEachNeedlesCode) {
    const std::vector<std::uint8_t> line{0x11, 0x11, 0x11, 0x12, 0x33, 0x33, 0x45, 0x11, 0x11};
    for (std::size_t from = 0; from <= 2 * line.size() + 3; ++from) {
        for (std::size_t to = from; to <= 2 * line.size() + 3; ++to) {
            std::uint16_t expected = 0;
            for (std::size_t needle = from; needle < to; ++needle) {
                expected |= static_cast<std::uint16_t>(1U << compile::GetNeedleCode(line, needle));
            }
            EXPECT_EQ(compile::NeedleCodeBits(line, from, to), expected) << from << ".." << to;
        }
    }
}

// The coloured span of any row of up to 40 needles with colours at two
// places (or one, or none) is the one a needle-by-needle walk finds.
TEST(NeedleSpan, ColouredSpanIsTheWalkedOne) {
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t first = 0; first <= size; ++first) {
            for (std::size_t last = first; last <= size; ++last) {
                std::vector<std::uint8_t> colours(size, 0);
                for (const std::size_t at : {first, last}) {
                    if (at < size) {
                        colours[at] = 7;
                    }
                }
                const std::optional<compile::NeedleSpan> walked =
                    compile::FindNeedleSpan(colours, [](std::uint8_t c) { return c != 0; });
                const std::optional<compile::NeedleSpan> found = compile::FindColouredSpan(colours);
                ASSERT_EQ(found.has_value(), walked.has_value())
                    << size << " " << first << " " << last;
                if (walked) {
                    EXPECT_EQ(found->first, walked->first);
                    EXPECT_EQ(found->last, walked->last);
                }
            }
        }
    }
}

}  // namespace
