// The late passes over a compile's finished pages: trimming the common
// margins of 100000 PAT lines of 2000 needles against copying the lines,
// and the system optimisation of 20000 pages of four systems, which scans a
// page's PAT lines once per direction however often its travel is asked.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/PagePattern.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace latepassesbench {

using vekbench::Start;

constexpr std::uint32_t kWidth = 2000;
constexpr std::size_t kLines = 100000;
constexpr std::size_t kPages = 20000;
constexpr int kSystems = 4;

vekbench::PagePattern LatePattern() {
    vekbench::PagePattern pattern(kWidth, kSystems);
    pattern.options[compile::OptionCntAlign] = 3;
    return pattern;
}

// Lines whose needles leave 50 empty needles on the left and 80 on the
// right.
void AppendMarginLine(compile::PatLineList& lines, std::size_t bytes, std::size_t index) {
    compile::PatLine& line = lines.emplace_back(bytes, 0);
    for (std::size_t pair = 25 + index % 7; pair + 40 < bytes; ++pair) {
        line[pair] = 0x11;
    }
}

void TrimMargins(benchmark::State& state, Start /*warm only*/) {
    vekbench::PagePattern pattern = LatePattern();
    std::unique_ptr<compile::CCompileCore> core;
    const auto fill = [&] {
        core = pattern.Core();
        core->Pages().PatLines().reserve(kLines);
        for (std::size_t index = 0; index < kLines; ++index) {
            AppendMarginLine(core->Pages().PatLines(), core->State().m_nPlanBytes, index);
        }
    };
    // The lines are laid out again before every round, outside the time.
    const auto trim = [&] {
        core->TrimNeedleMargins();
        if (core->State().m_nWidth != kWidth - 128) {
            state.SkipWithError("the margins were not trimmed");
        }
    };
    fill();
    trim();
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        trim();
    }
}

void CopyLines(benchmark::State& state, Start start) {
    const std::size_t bytes = kLines * ((kWidth + 1) / 2);
    const std::unique_ptr<std::uint8_t[]> source(new std::uint8_t[bytes]);
    std::memset(source.get(), 0x11, bytes);
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes]);
    vekbench::RunRounds(state, start, [&] {
        std::memcpy(copy.get(), source.get(), bytes);
        benchmark::DoNotOptimize(copy.get());
    });
}

const vekbench::WarmOnly Trimming{"TrimNeedleMargins", TrimMargins, CopyLines,
                                  vekbench::Aim::Ratio(3)};

// Every other page's work starts on the last system, so the pass moves it.
void Optimize(benchmark::State& state, Start /*warm only*/) {
    vekbench::PagePattern pattern = LatePattern();
    std::unique_ptr<compile::CCompileCore> core;
    const auto fill = [&] {
        core = pattern.Core();
        core->Pages().PatLines().emplace_back(core->State().m_nPlanBytes, 0x11);
        compile::tagCntDataPage page;
        for (std::size_t index = 0; index < kPages; ++index) {
            page = {};
            const int system = index % 2 == 0 ? 1 : kSystems;
            page.SetPatLine(system, true, 1);
            page.SetSelectWord(system, true, 1, 0x0002);
            page.SetActionKind(system, true, 1);
            page.SetYarnMask(system, 1);
            core->Pages().CheckPackageRockingNeedle(page, 0, 0, 0);
        }
    };
    fill();
    core->OptimizeSystems();
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        core->OptimizeSystems();
    }
    state.counters["scansPerPage"] = static_cast<double>(core->Closing().LeadingFreeNeedleScans()) / kPages;
}

void CopyPages(benchmark::State& state, Start start) {
    std::vector<compile::tagCntDataPage> pages(kPages);
    std::vector<compile::tagCntDataPage> copy(kPages);
    vekbench::RunRounds(state, start, [&] {
        std::memcpy(static_cast<void*>(copy.data()), pages.data(), kPages * sizeof pages[0]);
        benchmark::DoNotOptimize(copy.data());
    });
}

// Each page scanned once for either direction, for each of its systems.
const vekbench::WarmOnly Optimizing{"OptimizeSystems", Optimize, CopyPages,
                                    vekbench::Aim::Counter("scansPerPage", 2 * kSystems)};

}  // namespace latepassesbench
