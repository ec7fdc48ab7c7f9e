#include "platform/support/StreamingStores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Every target alignment against lengths that end inside the head, on a
// vector's edge and in a tail, copied and cleared; the bytes on either side
// stay as they were.
TEST(StreamingStores, WriteExactlyTheBytesAskedFor) {
    std::vector<std::uint8_t> source(100);
    std::iota(source.begin(), source.end(), std::uint8_t{1});
    for (const bool clear : {false, true}) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            for (const std::size_t length : {0U, 1U, 7U, 15U, 16U, 17U, 31U, 32U, 33U, 63U, 80U}) {
                SCOPED_TRACE(testing::Message() << (clear ? "clear" : "copy") << ", offset "
                                                << offset << ", length " << length);
                alignas(16) std::uint8_t target[128];
                std::fill(std::begin(target), std::end(target), std::uint8_t{0xEE});
                if (clear) {
                    platform::streamClear(target + offset, length);
                } else {
                    platform::streamCopy(target + offset, source.data(), length);
                }
                platform::endStreaming();
                for (std::size_t i = 0; i < std::size(target); ++i) {
                    const bool written = i >= offset && i < offset + length;
                    const std::uint8_t copied = written && !clear ? source[i - offset] : 0;
                    ASSERT_EQ(target[i], written ? copied : 0xEE) << "at " << i;
                }
            }
        }
    }
}

}  // namespace
