// The stages of a compile after its last row, over the pages of 4000 rows of
// 2000 needles of plain jersey whose every row is marked for the page list,
// against the row loop that knitted those pages.
#include "bench/support/Aims.h"
#include "bench/support/ColdAndWarm.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"

#include <benchmark/benchmark.h>

#include <memory>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace latestagesbench {

using vekbench::Start;

constexpr std::uint32_t kNeedles = 2000;
constexpr std::uint32_t kRows = 4000;
constexpr std::uint8_t kJersey = 1;

// Every row knitted with yarn 1, which starts on the left, on a machine of
// three systems.
struct MarkedJersey {
    compile::tagHcdBufferInfo set;
    compile::tagMachineCompileInfo machine;
    compile::tagMachineCompileParameter options;

    MarkedJersey() {
        set.parts[compile::KnitImageSlot].Create(kNeedles, kRows, kJersey);
        for (const std::size_t slot : {compile::IntarsiaImageSlot, compile::JacquardImageSlot}) {
            set.parts[slot].Create(kNeedles, kRows, 0);
        }
        compile::tagDataBufferInfo& funcLine = set.parts[compile::FuncLineImageSlot];
        funcLine.Create(compile::FuncLineColumns, kRows, 0);
        const auto setItem = [&](std::uint32_t row, std::uint32_t line, std::uint32_t item) {
            funcLine.SetAt(row, compile::CCompileAssist::GetFuncOffset(line, item), 1);
        };
        for (std::uint32_t row = 0; row < kRows; ++row) {
            setItem(row, 15, 1);
            setItem(row, 19, 2);
        }
        setItem(kRows - 1, 20, 1);
        set.parts[compile::UwdSlot].Alloc(compile::UwdBlockBytes);
        set.parts[compile::YsySlot].Alloc(128);
        set.parts[compile::YsySlot].SetByte(0, 1);
        machine.knittingSystems = 3;
        machine.inch = 14;
    }

    // A core bound to the pattern, its first stages run.
    std::unique_ptr<compile::CCompileCore> Checked() {
        auto core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(set, machine, options, false);
        core->RunFirstStages();
        return core;
    }
};

// Runs `timed` on a core that `prepare` brought to it outside the time,
// once unmeasured and then as the benchmark's iterations.
template <typename Prepare, typename Timed>
void RunPrepared(benchmark::State& state, Prepare&& prepare, Timed&& timed) {
    std::unique_ptr<compile::CCompileCore> core = prepare();
    timed(*core);
    for (auto _ : state) {
        state.PauseTiming();
        core = prepare();
        state.ResumeTiming();
        timed(*core);
    }
}

void EndStages(benchmark::State& state, Start /*warm only*/) {
    MarkedJersey pattern;
    RunPrepared(
        state,
        [&] {
            auto core = pattern.Checked();
            core->CompileRows();
            return core;
        },
        [](compile::CCompileCore& core) { core.RunEndStages(); });
    // Each row gets a page of its own: the list holds every one of them.
    if (pattern.set.parts[compile::MarkedRowPagesSlot].height < kRows) {
        state.SkipWithError("the marked rows were not listed");
    }
}

void RowLoop(benchmark::State& state, Start /*warm only*/) {
    MarkedJersey pattern;
    RunPrepared(
        state, [&] { return pattern.Checked(); },
        [](compile::CCompileCore& core) { core.CompileRows(); });
}

const vekbench::WarmOnly LateStages{"LateStages", EndStages, RowLoop, vekbench::Aim::Ratio(0.5)};

}  // namespace latestagesbench
