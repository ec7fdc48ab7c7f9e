// One compile's pages of three knitting systems on 2000 needles: each system
// placed as a row generator places it, its row actions assembled, then the
// page emitted; against copying as many pages into a list.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/PagePattern.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <memory>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace pageemissionbench {

using vekbench::Start;

constexpr std::uint32_t kWidth = 2000;
constexpr int kSystems = 3;
constexpr int kPages = 1000;

// A system knits every other needle of its bed with its own carrier; the
// back-bed system tucks.
void PlaceSystem(compile::tagCntDataPage& page, int system) {
    const bool front = system != 2;
    page.SetPatLine(system, front, static_cast<std::uint16_t>(system));
    page.SetSelectWord(system, front, 1, 0x0002);
    page.SetActionKind(system, front, 1);
    page.SetYarnMask(system, 1U << (system - 1));
    if (!front) {
        page.SetCamCode(system, front, 2);
    }
}

void EmitPages(benchmark::State& state, Start start) {
    vekbench::PagePattern pattern(kWidth, kSystems);
    vekbench::RunRounds(state, start, [&] {
        const std::unique_ptr<compile::CCompileCore> owned = pattern.Core();
        compile::CCompileCore& core = *owned;
        for (int system = 1; system <= kSystems; ++system) {
            compile::PatLine& line =
                core.Pages().PatLines().emplace_back(core.State().m_nPlanBytes, 0);
            for (std::size_t pair = system == 3 ? 1 : 0; pair < line.size(); pair += 2) {
                line[pair] = 0x11;
            }
        }
        core.Pages().StartNextPage();
        for (int page = 0; page < kPages; ++page) {
            for (int system = 1; system <= kSystems; ++system) {
                PlaceSystem(core.Pages().CurPage(), system);
                core.AssembleRowActions(system);
            }
            core.EmitPage(false);
        }
        if (core.Pages().Emitted().size() != kPages) {
            state.SkipWithError("pages went missing");
        }
        benchmark::DoNotOptimize(core.Pages().Emitted().back());
    });
    state.SetItemsProcessed(state.iterations() * kPages);
}

void CopyPages(benchmark::State& state, Start start) {
    compile::tagCntDataPage page;
    PlaceSystem(page, 1);
    vekbench::RunRounds(state, start, [&] {
        std::deque<compile::tagCntDataPage> pages;
        for (int copy = 0; copy < kPages; ++copy) {
            std::memcpy(&pages.emplace_back(), &page, sizeof page);
        }
        benchmark::DoNotOptimize(pages.back());
    });
    state.SetItemsProcessed(state.iterations() * kPages);
}

const vekbench::ColdAndWarm Emitting{"EmitPage", EmitPages, CopyPages};

}  // namespace pageemissionbench
