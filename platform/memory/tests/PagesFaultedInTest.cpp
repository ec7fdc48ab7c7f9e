#include "platform/memory/PagesFaultedIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>

namespace {

struct FaultCase {
    std::size_t bytes;
    std::size_t offset;  // from a page boundary, so that the block holds parts of pages
    std::size_t bands;
};

void PrintTo(const FaultCase& value, std::ostream* out) {
    *out << value.bytes << " bytes at " << value.offset << " in " << value.bands << " bands";
}

class PagesFaultedIn : public testing::TestWithParam<FaultCase> {};

// The caller writes the block while the bands fault its pages in: every byte
// written, including those of the parts of pages at its ends, stays.
TEST_P(PagesFaultedIn, LeavesWhatTheCallerWritesBesideIt) {
    const auto [bytes, offset, bands] = GetParam();
    const auto heap = std::make_unique<std::uint8_t[]>(bytes + offset + 4096);
    const std::span<std::uint8_t> block(heap.get() + offset, bytes);
    {
        const platform::PagesFaultedIn faultedIn(block, bands);
        for (std::size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
        ASSERT_EQ(block[i], static_cast<std::uint8_t>(i * 7 + 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, PagesFaultedIn,
                         testing::Values(FaultCase{0, 0, 4}, FaultCase{100, 5, 4},
                                         FaultCase{std::size_t{3} << 20, 0, 1},
                                         FaultCase{(std::size_t{9} << 20) + 77, 13, 4},
                                         FaultCase{std::size_t{2} << 20, 0, 0}));

}  // namespace
