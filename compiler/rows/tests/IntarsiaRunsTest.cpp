#include "compiler/rows/IntarsiaRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compile::CollectYarnRuns;
using compile::NeedleSpan;
using compile::PlanRunBatches;
using compile::RunBatch;
using compile::YarnRun;

// Yarn 3 on needles 0 to 3, none on 4 and 5, yarn 4 on 6 to 9.
const std::vector<std::uint8_t> kYarns{3, 3, 3, 3, 0, 0, 4, 4, 4, 4};

TEST(IntarsiaRuns, RunsAreCollectedInTheWalksDirection) {
    EXPECT_EQ(CollectYarnRuns(kYarns, NeedleSpan{0, 9}, 1, true),
              (std::vector<YarnRun>{{0, 3, 3}, {4, 5, 0}, {6, 9, 4}}));
    // Downwards the near end is the high one.
    EXPECT_EQ(CollectYarnRuns(kYarns, NeedleSpan{0, 9}, 1, false),
              (std::vector<YarnRun>{{9, 6, 4}, {5, 4, 0}, {3, 0, 3}}));
    // Every second needle: the empty needles 4 and 5 are sampled once.
    EXPECT_EQ(CollectYarnRuns(kYarns, NeedleSpan{0, 9}, 2, true),
              (std::vector<YarnRun>{{0, 2, 3}, {4, 4, 0}, {6, 9, 4}}));
    EXPECT_TRUE(CollectYarnRuns(kYarns, NeedleSpan{4, 5}, 1, true).front().yarn == 0);
}

// Three runs A, B, C from the left, B of `middle` needles.
std::vector<YarnRun> ThreeRuns(std::uint32_t middle) {
    return {{0, 5, 3}, {6, 6 + middle, 4}, {7 + middle, 20, 5}};
}

TEST(IntarsiaRuns, NarrowRunsWaitForALaterBatch) {
    struct Case {
        const char* what;
        std::vector<YarnRun> runs;
        std::int64_t spacing;
        bool exchange;
        std::vector<RunBatch> batches;
    };
    const std::vector<Case> cases{
        {"far apart: one batch, neighbours in different groups",
         ThreeRuns(5),
         4,
         false,
         {{0b101, 0b010}}},
        {"B narrow: A alone, then B and C", ThreeRuns(2), 4, false, {{0b001, 0}, {0b100, 0b010}}},
        {"no spacing: nothing is narrow", ThreeRuns(0), -1, false, {{0b101, 0b010}}},
        {"exchanged for a downward walk of an even count",
         {{20, 11, 4}, {10, 0, 3}},
         4,
         true,
         {{0b10, 0b01}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanRunBatches(c.runs, c.spacing, c.exchange), c.batches);
    }
}

}  // namespace
