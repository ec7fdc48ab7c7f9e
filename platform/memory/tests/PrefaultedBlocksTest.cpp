#include "platform/memory/PrefaultedBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;

// Each block takes writes over all its bytes, whether it holds whole pages
// or parts of them, and keeps what was written while later blocks are handed
// out and faulted in beside it, and while another is given back.
TEST(PrefaultedBlocks, KeepTheBytesWrittenToThem) {
    platform::PrefaultedBlocks blocks;
    const std::vector<std::size_t> sizes{1, kPage, 3 * kPage + 1, std::size_t{4} << 20};
    std::vector<std::span<std::uint8_t>> given;
    for (const std::size_t size : sizes) {
        auto* start = static_cast<std::uint8_t*>(blocks.allocate(size, alignof(std::max_align_t)));
        const std::span<std::uint8_t> block(start, size);
        std::fill(block.begin(), block.end(), static_cast<std::uint8_t>(given.size() + 1));
        given.push_back(block);
    }
    blocks.deallocate(given[1].data(), given[1].size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        const auto mark = static_cast<std::uint8_t>(i + 1);
        EXPECT_TRUE(i == 1 || std::all_of(given[i].begin(), given[i].end(),
                                          [mark](std::uint8_t b) { return b == mark; }))
            << sizes[i];
    }
}

TEST(PrefaultedBlocks, ServesAnArenaOfLongLivedLines) {
    platform::PrefaultedBlocks blocks;
    std::pmr::monotonic_buffer_resource arena(kPage, &blocks);
    std::pmr::vector<std::pmr::vector<std::uint8_t>> lines(&arena);
    for (std::size_t line = 0; line < 2000; ++line) {
        lines.emplace_back(1000, static_cast<std::uint8_t>(line));
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ASSERT_EQ(lines[line].size(), 1000U);
        EXPECT_EQ(lines[line].front(), static_cast<std::uint8_t>(line));
        EXPECT_EQ(lines[line].back(), static_cast<std::uint8_t>(line));
    }
}

}  // namespace
