#include "platform/support/StreamingStores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Every target alignment against lengths that end inside the head, on a
// vector's edge and in a tail; the bytes on either side stay as they were.
TEST(StreamingStores, CopyExactlyTheBytesAskedFor) {
    std::vector<std::uint8_t> source(100);
    std::iota(source.begin(), source.end(), std::uint8_t{1});
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (const std::size_t length : {0U, 1U, 7U, 15U, 16U, 17U, 31U, 32U, 33U, 63U, 80U}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << ", length " << length);
            alignas(16) std::uint8_t target[128];
            std::fill(std::begin(target), std::end(target), std::uint8_t{0xEE});
            platform::streamCopy(target + offset, source.data(), length);
            platform::endStreaming();
            for (std::size_t i = 0; i < std::size(target); ++i) {
                const bool written = i >= offset && i < offset + length;
                ASSERT_EQ(target[i], written ? source[i - offset] : 0xEE) << "at " << i;
            }
        }
    }
}

}  // namespace
