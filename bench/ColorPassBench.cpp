// The six pass steps of a jacquard row of 2000 needles in six colours, each
// colour backed by its own weave-mode-2 pattern, against six plain stitch
// passes of the needles each step knits, in the same runs: building a step's
// plans is to find the values the row holds in one scan, not one scan per
// candidate value. (A plain pass of the whole row is a single run, which the
// loop records take in a few fills: it would measure the runs' length, not
// the steps' work.)
#include "bench/support/ColdAndWarm.h"
#include "bench/support/PagePattern.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace colorpassbench {

using vekbench::Start;

constexpr std::uint32_t kWidth = 2000;
constexpr std::uint32_t kSteps = 6;
constexpr std::uint8_t kFrontKnit = 1;
// Needles of one intarsia colour stand in runs of this many.
constexpr std::size_t kRun = 4;
// The pages a core may hold; a fresh core is made, unmeasured, before then.
constexpr std::size_t kPagesPerCore = 1000;

// A one-system core on the jacquard row: intarsia colours 1 to 6 in runs,
// colour k backed by weave-mode-2 value k + 1, every needle knitting on the
// front in its colour's step.
struct ColorPassBench {
    explicit ColorPassBench(benchmark::State& state) : m_state(state) {
        for (std::size_t needle = 0; needle < kWidth; ++needle) {
            const auto colour = static_cast<std::uint8_t>(needle / kRun % kSteps + 1);
            intarsia[needle] = colour;
            mode2[needle] = static_cast<std::uint8_t>(colour + 1);
        }
        for (std::uint32_t step = 0; step < kSteps; ++step) {
            stepColours[step] = static_cast<std::uint8_t>(step + 1);
            order[step + 1] = static_cast<std::uint8_t>(step);
            for (std::size_t needle = 0; needle < kWidth; ++needle) {
                stepNeedles[step][needle] = intarsia[needle] == step + 1 ? kFrontKnit : 0;
            }
        }
        Renew();
    }

    // A fresh core before it holds too many pages.
    void StartRound() {
        if (core->Pages().Emitted().size() >= kPagesPerCore) {
            m_state.PauseTiming();
            Renew();
            m_state.ResumeTiming();
        }
        core->Pages().StartNextPage();
        std::fill(marks.begin(), marks.end(), std::uint8_t{0});
    }

    compile::tagColorPassRow Row() {
        return {
            .passColors = colours,
            .intarsiaColors = intarsia,
            .mode2Colors = mode2,
            .tieInMarks = marks,
            .oneByOne = nullptr,
            .repeatRows = 0,
            .colorOrder = order,
            .stepColors = stepColours,
        };
    }

    vekbench::PagePattern pattern{kWidth, 1};
    std::unique_ptr<compile::CCompileCore> core;
    std::vector<std::uint8_t> colours = std::vector<std::uint8_t>(kWidth, kFrontKnit);
    std::vector<std::uint8_t> intarsia = std::vector<std::uint8_t>(kWidth, 0);
    std::vector<std::uint8_t> mode2 = std::vector<std::uint8_t>(kWidth, 0);
    std::vector<std::uint8_t> marks = std::vector<std::uint8_t>(kWidth, 0);
    std::array<std::vector<std::uint8_t>, kSteps> stepNeedles{
        std::vector<std::uint8_t>(kWidth), std::vector<std::uint8_t>(kWidth),
        std::vector<std::uint8_t>(kWidth), std::vector<std::uint8_t>(kWidth),
        std::vector<std::uint8_t>(kWidth), std::vector<std::uint8_t>(kWidth)};
    std::array<std::uint8_t, 256> order{};
    std::array<std::uint8_t, kSteps> stepColours{};
    compile::tagYarnArrayEntry entry{.system = 1, .colour = 1, .yarn = 1, .secondYarn = 0};

private:
    void Renew() {
        core = pattern.Core();
        core->State().SetCurrentRow(0);
        core->Planner().SetRowWeaveMode();
        // The yarn stands where odd pages start; every pass takes it across.
        core->Yarns().YarnSides()[0] = 1;
    }

    benchmark::State& m_state;
};

void GenerateColorPassSteps(benchmark::State& state, Start start) {
    ColorPassBench bench(state);
    vekbench::RunRounds(state, start, [&] {
        bench.StartRound();
        const std::size_t lines = bench.core->Pages().PatLines().size();
        const compile::tagColorPassRow row = bench.Row();
        for (std::uint32_t step = 0; step < kSteps; ++step) {
            bench.core->Coloring().GenerateSystemColorsPass(bench.entry, row,
                                                            bench.stepNeedles[step], step, 0);
        }
        if (bench.core->Pages().PatLines().size() < lines + kSteps) {
            state.SkipWithError("a step added no PAT line");
        }
        benchmark::DoNotOptimize(bench.core->Pages().CurPage());
    });
}

void GeneratePlainStitchPasses(benchmark::State& state, Start start) {
    ColorPassBench bench(state);
    vekbench::RunRounds(state, start, [&] {
        bench.StartRound();
        for (std::uint32_t step = 0; step < kSteps; ++step) {
            bench.core->Stitching().GenerateStitchPass(bench.stepNeedles[step],
                                                       bench.stepNeedles[step], nullptr,
                                                       &bench.entry, 0, 0, 0, true, false);
        }
        benchmark::DoNotOptimize(bench.core->Pages().CurPage());
    });
}

const vekbench::ColdAndWarm ColorPassSteps{"ColorPassSteps",          GenerateColorPassSteps,
                                           GeneratePlainStitchPasses, vekbench::Aim::Ratio(4),
                                           vekbench::Aim::Ratio(4),   benchmark::kMicrosecond};

}  // namespace colorpassbench
