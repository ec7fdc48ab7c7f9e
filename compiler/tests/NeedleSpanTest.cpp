#include "compiler/core/NeedleSpan.h"
#include "compiler/core/PackedPlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run ends at the first needle of another value, found within a word, on
// a word's edge, in the bytes after the last whole word, or at the end.
TEST(EndOfRun, StopsAtTheFirstNeedleOfAnotherValue) {
    struct Case {
        std::size_t size;
        std::size_t from;
        std::size_t otherAt;  // size: none
    };
    for (const Case& c : {Case{20, 0, 5}, Case{20, 3, 9}, Case{20, 0, 8}, Case{20, 2, 18},
                          Case{20, 0, 20}, Case{20, 19, 20}, Case{1, 0, 1}, Case{30, 4, 4 + 1}}) {
        std::vector<std::uint8_t> bytes(c.size, 7);
        if (c.otherAt < c.size) {
            bytes[c.otherAt] = 8;
            // A byte past the run's end that matches again must not count.
            if (c.otherAt + 1 < c.size) {
                bytes[c.otherAt + 1] = 7;
            }
        }
        EXPECT_EQ(compile::EndOfRun(bytes, c.from), c.otherAt)
            << c.size << " from " << c.from << " other at " << c.otherAt;
    }
}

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
