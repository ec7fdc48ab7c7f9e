// The follow-up pass on a pass of 2000 knitted needles among which a few
// racked transfers take two amounts. Placing a sub-plan assembles the row
// actions of its system over the whole row, which costs some thirty scans of
// the row, so the baseline places the same two sub-plans directly and scans
// the row four times: the pass is to cut its plan by amounts within about
// four scans of the row, not one scan per amount and source bed.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/PagePattern.h"

#include "compiler/core/PackedPlan.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace followuppassbench {

using vekbench::Start;

constexpr std::uint32_t kWidth = 2000;
constexpr int kSystems = 2;
// Front transfers racked by amounts 14 and 13, on needles from kFirstMove.
constexpr std::uint8_t kBy14 = 31;
constexpr std::uint8_t kBy13 = 21;
constexpr std::size_t kFirstMove = 1000;
constexpr std::size_t kMoves = 8;
constexpr std::uint8_t kKnit = 1;
constexpr std::uint8_t kKnitCode = 3;
constexpr int kBaselineScans = 4;
// The pages a core may hold; a fresh core is made, unmeasured, before then.
constexpr std::size_t kPagesPerCore = 1000;

// A core whose PAT line 1 is the pass's plan: among the knitted needles, the
// odd transfer needles carry code 1 racked by 14, the even ones code 2
// racked by 13; and the pass's two sub-plans.
struct FollowUpBench {
    explicit FollowUpBench(benchmark::State& state) : m_state(state) { Renew(); }

    // A fresh core before it holds too many pages.
    void StartRound() {
        if (core->Pages().Emitted().size() >= kPagesPerCore) {
            m_state.PauseTiming();
            Renew();
            m_state.ResumeTiming();
        }
        core->Pages().StartNextPage();
    }

    vekbench::PagePattern pattern{kWidth, kSystems};
    std::unique_ptr<compile::CCompileCore> core;
    std::vector<std::uint8_t> plan;
    std::vector<std::uint8_t> colours;
    std::vector<std::uint8_t> by14;
    std::vector<std::uint8_t> by13;

private:
    void Renew() {
        core = pattern.Core();
        plan.assign(core->State().m_nPlanBytes, 0);
        by14.assign(core->State().m_nPlanBytes, 0);
        by13.assign(core->State().m_nPlanBytes, 0);
        colours.assign(kWidth, kKnit);
        for (std::size_t needle = 0; needle < kWidth; ++needle) {
            compile::SetNeedleCode(plan, needle, kKnitCode);
        }
        for (std::size_t needle = kFirstMove; needle < kFirstMove + kMoves; ++needle) {
            const bool odd = needle % 2 != 0;
            const std::uint8_t code = odd ? 1 : 2;
            compile::SetNeedleCode(plan, needle, code);
            compile::SetNeedleCode(odd ? by14 : by13, needle, code);
            colours[needle] = odd ? kBy14 : kBy13;
        }
        core->Planner().EmitPlanCopy(plan.data());
    }

    benchmark::State& m_state;
};

void GenerateFollowUp(benchmark::State& state, Start start) {
    FollowUpBench bench(state);
    vekbench::RunRounds(state, start, [&] {
        bench.StartRound();
        const std::size_t pages = bench.core->Pages().Emitted().size();
        bench.core->Stitching().GenerateFollowUpPass(bench.colours, bench.colours, bench.plan, 1,
                                                     false);
        // The two amounts never share a page.
        if (bench.core->Pages().Emitted().size() != pages + 1) {
            state.SkipWithError("the amounts did not take a page each");
        }
        benchmark::DoNotOptimize(bench.core->Pages().CurPage());
    });
}

void PlaceSubPlansAndScan(benchmark::State& state, Start start) {
    FollowUpBench bench(state);
    vekbench::RunRounds(state, start, [&] {
        bench.StartRound();
        const compile::ColorActionTable& actions = bench.core->State().m_ColorActions;
        bench.core->Stitching().GenerateFollowUpActions(bench.colours, bench.by14, 1, nullptr);
        bench.core->Stitching().GenerateFollowUpActions(bench.colours, bench.by13, 1, nullptr);
        std::size_t found = 0;
        for (int scan = 0; scan < kBaselineScans; ++scan) {
            for (std::size_t needle = 0; needle < kWidth; ++needle) {
                const std::uint8_t code = compile::GetNeedleCode(bench.plan, needle);
                found += code != 0 && actions[bench.colours[needle]].moveAmount == 14 ? 1U : 0U;
            }
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(bench.core->Pages().CurPage());
    });
}

// The margin takes the noise of the placements, which both sides share.
const vekbench::WarmOnly FollowingUp{"GenerateFollowUpPass", GenerateFollowUp, PlaceSubPlansAndScan,
                                     vekbench::Aim::Ratio(1.1), benchmark::kMicrosecond};

}  // namespace followuppassbench
