#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"

#include <gtest/gtest.h>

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

}  // namespace
