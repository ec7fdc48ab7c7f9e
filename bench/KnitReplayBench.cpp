// The knitting simulation's replay of the sets the compile makes from
// 2000 x 2000 and 2000 x 10000 plain jersey: reading the pages and
// replaying every system of every page over the PAT canvas, against reading
// the same pages and unpacking the PAT lines each system selects into the
// two selections. The lines' needle snapshots are measured too, against the
// bytes that full copies of the needle array would hold.
#include "bench/support/Aims.h"
#include "bench/support/ColdAndWarm.h"
#include "bench/support/JerseyReplay.h"
#include "cntformat/CntFile.h"
#include "flatmachine/simulation/KnitReplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using namespace vekbench;

// ReadAndUnpack loops over this same system count, so both sides of the comparison visit the same
// systems of a page.
constexpr velmar::KnitReplayMachine kMachine{.systems = 3, .machineNeedle = 4000};

// Each round reads the CNT pages again and builds a new replay, so no round profits from the state
// of the one before.
void Replay(benchmark::State& state, Start start, SwatchSize size) {
    const ReplayInput& input = Jersey(size);
    double heldShare = 0;
    double lineCount = 0;
    RunRounds(state, start, [&] {
        const std::optional<cntfile::CntFile> cnt = cntfile::ReadCntFile(input.cnt);
        velmar::KnitReplay replay(kMachine);
        // The test of cnt comes first because the load dereferences it. The return below ends only
        // this round's lambda, so the counters are still set afterwards, at 0 if no round got
        // through.
        if (!cnt || replay.LoadKnitData({cnt->pages, &input.canvas, {}}, {}).status !=
                        velmar::KnitLoadStatus::Loaded) {
            state.SkipWithError("the set was not replayed");
            return;
        }
        std::size_t held = 0;
        for (const velmar::tagSimulateKnitLine& line : replay.Lines()) {
            // The line object itself counts along with the needle bytes it reports, so the share
            // includes the fixed cost of each line.
            held += sizeof(line) + line.HeldNeedleBytes();
        }
        // The cast comes first so that the whole product is worked out in floating point and
        // cannot overflow an integer type.
        const double full = static_cast<double>(replay.Lines().size()) * replay.NeedleCount() *
                            sizeof(velmar::tagSimulateNeedle);
        heldShare = static_cast<double>(held) / full;
        lineCount = static_cast<double>(replay.Lines().size());
        benchmark::DoNotOptimize(held);
    });
    // Set once after the rounds, so it shows the last round that loaded.
    state.counters["heldShare"] = heldShare;
    state.counters["lines"] = lineCount;
}

void ReadAndUnpack(benchmark::State& state, Start start, SwatchSize size) {
    const ReplayInput& input = Jersey(size);
    // Made once before the rounds, so only the CNT pages are read anew in each. The PAT bytes must
    // parse, as the result is dereferenced directly.
    const cntfile::PatFileView view = *cntfile::PatFileView::Of(input.pat);
    // 16 spare cells on either side: for 2000 needles there are 2032 cells, and a line of 2000
    // codes fills cells 16 to 2015.
    std::vector<std::uint8_t> front(size.needles + 32);
    std::vector<std::uint8_t> back(size.needles + 32);
    const auto unpack = [&view](std::vector<std::uint8_t>& selection, std::uint16_t line) {
        // Without the clearing, a line that is not found or is shorter would leave codes of the
        // previous system behind.
        std::fill(selection.begin(), selection.end(), 0);
        if (const std::optional<cntfile::PatLine> codes = view.Line(line & 0x3FFF)) {
            std::copy(codes->begin(), codes->end(), selection.begin() + 16);
        }
    };
    RunRounds(state, start, [&] {
        const std::optional<cntfile::CntFile> cnt = cntfile::ReadCntFile(input.cnt);
        if (!cnt) {
            state.SkipWithError("no CNT file");
            return;
        }
        for (const cntfile::tagPellokCntPage& page : cnt->pages) {
            // Systems are numbered from 1, so the last one is included.
            for (int s = 1; s <= kMachine.systems; ++s) {
                cntfile::tagPellokSysPage sys;
                page.GetSysPage(s, sys);
                if (sys.IsEmpty()) {
                    continue;
                }
                unpack(front, sys.frontPatLine);
                unpack(back, sys.backPatLine);
                // Nothing else reads the selections, so this keeps the copying from being
                // optimised away.
                benchmark::DoNotOptimize(front.data());
                benchmark::DoNotOptimize(back.data());
            }
        }
    });
}

const WarmOnly ReplaySquare{"KnitReplayJersey2000x2000",
                            [](benchmark::State& state, Start start) {
                                Replay(state, start, {2000, 2000});
                            },
                            [](benchmark::State& state, Start start) {
                                ReadAndUnpack(state, start, {2000, 2000});
                            },
                            Aim::Ratio(5)};
// Goes by the same name as the run above, and the counter name must match the key Replay sets.
const StatedAim SquareMemory{"KnitReplayJersey2000x2000", Aim::Counter("heldShare", 0.25)};

const WarmOnly ReplayLong{"KnitReplayJersey2000x10000",
                          [](benchmark::State& state, Start start) {
                              Replay(state, start, {2000, 10000});
                          },
                          [](benchmark::State& state, Start start) {
                              ReadAndUnpack(state, start, {2000, 10000});
                          },
                          Aim::Ratio(5)};
// The same share is asked for with five times the rows, as the share is relative to full copies of
// as many lines.
const StatedAim LongMemory{"KnitReplayJersey2000x10000", Aim::Counter("heldShare", 0.25)};

}  // namespace
