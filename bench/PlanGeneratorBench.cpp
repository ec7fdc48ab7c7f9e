// The plan generator on a pass of 2000 needles that holds all 15 codes, on a
// machine of four systems, against scanning the pass's PAT line once for
// each code.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/PagePattern.h"

#include "compiler/core/PackedPlan.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace plangeneratorbench {

using vekbench::Start;

constexpr std::uint32_t kWidth = 2000;
constexpr int kSystems = 4;
constexpr std::uint8_t kCodes = 15;
// Bed moves to the front and to the back.
constexpr std::uint8_t kFrontMove = 20;
constexpr std::uint8_t kBackMove = 30;

struct Pass {
    std::vector<std::uint8_t> plan;
    std::vector<std::uint8_t> colours;
};

// Needle i carries code i mod 15 + 1; odd codes move to the front bed, even
// codes to the back.
Pass MakePass(std::size_t planBytes) {
    Pass pass{std::vector<std::uint8_t>(planBytes, 0), std::vector<std::uint8_t>(kWidth, 0)};
    for (std::size_t needle = 0; needle < kWidth; ++needle) {
        const auto code = static_cast<std::uint8_t>(needle % kCodes + 1);
        compile::SetNeedleCode(pass.plan, needle, code);
        pass.colours[needle] = code % 2 != 0 ? kFrontMove : kBackMove;
    }
    return pass;
}

void GeneratePlan(benchmark::State& state, Start start) {
    vekbench::PagePattern pattern(kWidth, kSystems);
    const std::unique_ptr<compile::CCompileCore> core = pattern.Core();
    const Pass pass = MakePass(core->State().m_nPlanBytes);
    core->Planner().EmitPlanCopy(pass.plan.data());
    vekbench::RunRounds(state, start, [&] {
        core->Pages().StartNextPage();
        // Systems 1 to 3 carry yarn, so every code is tried on all four.
        for (int system = 1; system < kSystems; ++system) {
            core->Pages().CurPage().SetYarnMask(system, 1U << system);
        }
        const int last = core->Planner().GeneratePlanActions(compile::PlanKindMove, pass.colours,
                                                             pass.plan, 1, nullptr);
        if (last != kSystems || !core->Pages().Emitted().empty()) {
            state.SkipWithError("the codes did not all go to the last system");
        }
        benchmark::DoNotOptimize(core->Pages().CurPage());
    });
}

void ScanPlanPerCode(benchmark::State& state, Start start) {
    vekbench::PagePattern pattern(kWidth, kSystems);
    const std::unique_ptr<compile::CCompileCore> core = pattern.Core();
    const Pass pass = MakePass(core->State().m_nPlanBytes);
    vekbench::RunRounds(state, start, [&] {
        std::size_t found = 0;
        for (std::uint8_t code = 1; code <= kCodes; ++code) {
            for (std::size_t needle = 0; needle < kWidth; ++needle) {
                found += compile::GetNeedleCode(pass.plan, needle) == code ? 1U : 0U;
            }
        }
        benchmark::DoNotOptimize(found);
    });
}

// The first round of an engine also makes its loop tables; the aim is for
// the rounds that reuse them.
const vekbench::WarmOnly Generating{"GeneratePlanActions", GeneratePlan, ScanPlanPerCode,
                                    vekbench::Aim::Ratio(3), benchmark::kMicrosecond};

}  // namespace plangeneratorbench
