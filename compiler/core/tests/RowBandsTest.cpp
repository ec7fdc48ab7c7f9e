/*
 * Checks that WalkRowBands splits the rows into touching bands that run from row 0 to the last,
 * and that the answers come back in row order with the first band walked on the calling thread.
 */
#include "compiler/core/RowBands.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace {

struct Band {
    std::uint32_t from;
    std::uint32_t to;
    std::thread::id walker;
};

TEST(RowBands, ThePatternIsWalkedOnceInBandsOfConsecutiveRowsAnsweredInRowOrder) {
    struct Case {
        std::uint32_t rows;
        std::uint64_t cellsPerRow;
        std::size_t bands;
    };
    // Ten rows of 100 cells are 1000 and stay one band, 1024 of 4096 are 4194304 and make two, and
    // 10000 of 2000 are 20 million and make four.
    for (const Case& c : {Case{0, 2000, 1}, Case{10, 100, 1}, Case{1024, 4096, 2},
                          Case{3000, 2048, 2}, Case{10000, 2000, 4}, Case{65535, 65535, 4}}) {
        const std::vector<Band> bands =
            compile::WalkRowBands(c.rows, c.cellsPerRow, [](std::uint32_t from, std::uint32_t to) {
                return Band{from, to, std::this_thread::get_id()};
            });
        ASSERT_EQ(bands.size(), c.bands) << c.rows << " rows of " << c.cellsPerRow;
        EXPECT_EQ(bands.front().from, 0u);
        EXPECT_EQ(bands.back().to, c.rows);
        std::set<std::thread::id> walkers;
        for (std::size_t k = 0; k < bands.size(); ++k) {
            // No rows still give one band, from 0 to 0, so the two ends may be equal.
            EXPECT_LE(bands[k].from, bands[k].to);
            if (k > 0) {
                EXPECT_EQ(bands[k].from, bands[k - 1].to) << "band " << k;
            }
            walkers.insert(bands[k].walker);
        }
        EXPECT_EQ(bands.front().walker, std::this_thread::get_id());
        EXPECT_EQ(walkers.size(), bands.size()) << "each band on a thread of its own";
    }
}

}  // namespace
