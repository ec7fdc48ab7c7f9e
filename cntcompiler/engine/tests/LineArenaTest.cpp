#include "cntcompiler/engine/LineArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pellok {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lines over several blocks, some made beside while others filled, and one
// longer than a block: every copy keeps its bytes, and the runs taken give
// each line once, in the order added.
TEST(LineArenaTest, CopiesKeepTheirBytesAcrossBlocksAndRunsGiveThemInOrder) {
    constexpr std::size_t Mebibyte = std::size_t{1} << 20;
    std::vector<Bytes> lines;
    for (std::size_t line = 0; line < 2000; ++line) {
        lines.emplace_back(3000 + line % 7, static_cast<std::uint8_t>(line));
    }
    // After the first block is half full, while the next one is made beside.
    lines.insert(lines.begin() + 400, Bytes(5 * Mebibyte, 0xAB));

    LineArena arena;
    std::vector<std::span<std::uint8_t>> copies;
    Bytes taken;
    std::size_t added = 0;
    for (const Bytes& line : lines) {
        copies.push_back(arena.Add(line));
        added += line.size();
        ASSERT_EQ(arena.AddedBytes(), added);
        if (copies.size() % 400 == 0) {
            for (const std::span<const std::uint8_t> run : arena.TakeAdded()) {
                taken.insert(taken.end(), run.begin(), run.end());
            }
            added = 0;
        }
    }
    for (const std::span<const std::uint8_t> run : arena.TakeAdded()) {
        taken.insert(taken.end(), run.begin(), run.end());
    }
    EXPECT_EQ(arena.AddedBytes(), 0u);

    Bytes expected;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ASSERT_TRUE(std::ranges::equal(copies[line], lines[line])) << line;
        expected.insert(expected.end(), lines[line].begin(), lines[line].end());
    }
    EXPECT_TRUE(taken == expected);
}

}  // namespace
}  // namespace pellok
