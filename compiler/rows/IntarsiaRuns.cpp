/*
 * Cuts a needle row into runs of equal yarn, then packs them into batches of two groups. A run's
 * index sets its group and its mask bit, so the planner needs the list in collection order.
 * Neither function keeps state.
 */
#include "compiler/rows/IntarsiaRuns.h"

#include <utility>

namespace compile {

std::vector<YarnRun> CollectYarnRuns(std::span<const std::uint8_t> yarnOfNeedle, NeedleSpan span,
                                     std::uint32_t step, bool upwards) {
    std::vector<YarnRun> runs;
    // Signed, so a downward walk past needle 0 turns negative and ends instead of wrapping.
    const std::int64_t stride = upwards ? step : -std::int64_t{step};
    const std::int64_t first = upwards ? span.first : span.last;
    const auto inSpan = [&](std::int64_t needle) {
        return needle >= span.first && needle <= span.last;
    };
    for (std::int64_t needle = first; inSpan(needle); needle += stride) {
        const std::uint8_t yarn = yarnOfNeedle[static_cast<std::size_t>(needle)];
        if (!runs.empty() && runs.back().yarn == yarn) {
            continue;
        }
        if (!runs.empty()) {
            runs.back().farEnd = static_cast<std::uint32_t>(needle - stride);
        }
        const auto at = static_cast<std::uint32_t>(needle);
        runs.push_back({.nearEnd = at, .farEnd = at, .yarn = yarn});
    }
    if (!runs.empty()) {
        // The step may jump over the span's end: needles 0 to 5 by 2 stop at 4, yet the last run
        // reaches 5.
        runs.back().farEnd = upwards ? span.last : span.first;
    }
    return runs;
}

std::vector<RunBatch> PlanRunBatches(std::span<const YarnRun> runs, std::int64_t spacing,
                                     bool exchangeGroups) {
    const std::size_t count = runs.size();
    const auto narrow = [&](std::size_t run) { return std::int64_t{runs[run].Length()} < spacing; };
    std::vector<RunBatch> batches;
    std::size_t next = 0;
    while (next < count) {
        RunBatch batch;
        while (next < count) {
            std::uint32_t& group = next % 2 == 0 ? batch.firstGroup : batch.secondGroup;
            // An empty group always accepts, so each batch takes at least one run.
            if (group != 0 && narrow(next - 1)) {
                break;
            }
            const bool opensBatch = group == 0 && next % 2 == 0;
            // The masks hold 32 bits, so run indexes must stay below 32.
            group |= 1U << next;
            ++next;
            // Lengths 10, 2, 10 with spacing 4: run 0 goes alone, then runs 1 and 2 share a batch.
            if (opensBatch && next + 1 < count && narrow(next)) {
                break;
            }
        }
        if (exchangeGroups) {
            std::swap(batch.firstGroup, batch.secondGroup);
        }
        batches.push_back(batch);
    }
    return batches;
}

}  // namespace compile
