#pragma once

// The yarn runs of an intarsia row that knits its areas in two alternating
// groups, and the batches those runs are knitted in: neighbouring runs go to
// different groups, and a run too narrow for the carriers beside it waits
// for a later batch.

#include "compiler/core/NeedleSpan.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>
#include <vector>

namespace compile {

struct YarnRun {
    // Where the collection entered the run and where it left it.
    std::uint32_t nearEnd = 0;
    std::uint32_t farEnd = 0;
    std::uint8_t yarn = 0;

    std::uint32_t Length() const { return nearEnd > farEnd ? nearEnd - farEnd : farEnd - nearEnd; }
    std::uint32_t Low() const { return nearEnd < farEnd ? nearEnd : farEnd; }
    std::uint32_t High() const { return nearEnd < farEnd ? farEnd : nearEnd; }

    friend bool operator==(const YarnRun&, const YarnRun&) = default;
};

// The runs of equal yarn (0 for none) over `span`, sampled every `step`
// needles from its low end upwards, or from its high end downwards.
VEK_EXPORT std::vector<YarnRun> CollectYarnRuns(std::span<const std::uint8_t> yarnOfNeedle,
                                                NeedleSpan span, std::uint32_t step, bool upwards);

// The runs of one batch, bit i for run i.
struct RunBatch {
    std::uint32_t firstGroup = 0;
    std::uint32_t secondGroup = 0;

    friend bool operator==(const RunBatch&, const RunBatch&) = default;
};

// Runs at even places go to the first group, odd ones to the second; a
// batch takes a further run of a group only when the run before it is at
// least `spacing` needles long, and its first run waits alone when the run
// after it is shorter. `exchangeGroups` swaps the groups of every batch,
// for a downward collection of an even number of runs, so that the first
// group keeps the leftmost run.
VEK_EXPORT std::vector<RunBatch> PlanRunBatches(std::span<const YarnRun> runs, std::int64_t spacing,
                                                bool exchangeGroups);

}  // namespace compile
