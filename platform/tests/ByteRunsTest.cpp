#include "platform/support/ByteRuns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A run ends at the first byte of another value, found within a word, on
// a word's edge, in the bytes after the last whole word, or at the end.
TEST(ByteRuns, EndAtTheFirstByteOfAnotherValue) {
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
        EXPECT_EQ(platform::runEnd(bytes, c.from), c.otherAt)
            << c.size << " from " << c.from << " other at " << c.otherAt;
    }
}

}  // namespace
