// A yarn fill plan of two nested groups filling 10000 rows of a function
// line, against a memcpy of the function-line block it replaces: the
// expansion must cost no more than copying the rows it writes.
#include "bench/support/BlankCanvas.h"
#include "bench/support/ColdAndWarm.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/yarn/YarnFillPlan.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <memory>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace yarnfillbench {

using namespace vekbench;

constexpr int kRows = 10000;
constexpr int kFuncColumns = 106;
// The columns of (15,1) up to (16,2), not included: the block's width.
constexpr std::size_t kBlockColumns = 9;

int Column(std::uint32_t type, std::uint32_t group) {
    return static_cast<int>(compile::CCompileAssist::GetFuncOffset(type, group));
}

// The function line that the fill and its baseline both read.
const QImage& FuncLine() {
    static const QImage funcLine = BlankCanvas(kFuncColumns, kRows + 1);
    return funcLine;
}

// Three carriers of 5 rows each, 4 times in an inner group, the whole 10
// times in the outer one, and a last record for the rows left: 10000 rows.
velmar::YarnFillTable Plan() {
    velmar::YarnFillTable plan;
    for (const int carrier : {1, 2, 3}) {
        plan.push_back(velmar::ArmedRecord(
            {.revolution = 2.5, .yarn1 = carrier, .times = 1, .cycle1 = 4, .cycle2 = 10}));
    }
    plan.push_back(velmar::ArmedRecord(
        {.revolution = (kRows - 600) / 2.0, .yarn1 = 4, .times = 1, .cycle1 = 1, .cycle2 = 1}));
    plan.push_back(velmar::YarnFillEndRecord());
    return plan;
}

void FillPlan(benchmark::State& state, Start start) {
    const QImage& funcLine = FuncLine();
    const velmar::YarnFillTable plan = Plan();
    if (velmar::YarnFillHeight(plan) != kRows) {
        state.SkipWithError("the plan does not fill the rows");
        return;
    }
    RunRounds(state, start, [&] {
        velmar::YarnFillBlock block =
            velmar::FillYarnPlan(funcLine, Column(15, 1), Column(16, 2), plan, 1);
        if (block.cells.isNull()) {
            state.SkipWithError("the fill was refused");
        }
        benchmark::DoNotOptimize(block);
    });
}

// The block the fill replaces, copied out of the function line row by row
// from where its cells lie there, so that it meets the cache lines the fill
// meets, into memory that the set-up only allocated.
void MemcpyBlock(benchmark::State& state, Start start) {
    if (static_cast<std::size_t>(Column(16, 2) - Column(15, 1)) != kBlockColumns) {
        state.SkipWithError("the block is not as wide as the fill's");
        return;
    }
    const QImage& funcLine = FuncLine();
    const qsizetype stride = funcLine.bytesPerLine();
    const uchar* first =
        funcLine.constBits() + (funcLine.height() - kRows) * stride + Column(15, 1);
    const auto target = std::make_unique_for_overwrite<uchar[]>(kRows * kBlockColumns);
    RunRounds(state, start, [&] {
        const uchar* from = first;
        uchar* to = target.get();
        for (int row = 0; row < kRows; ++row, from += stride, to += kBlockColumns) {
            std::memcpy(to, from, kBlockColumns);
        }
        benchmark::ClobberMemory();
    });
}

const ColdAndWarm YarnFill{"YarnFillPlan", FillPlan, MemcpyBlock, Aim::Ratio(3), Aim::Ratio(3)};

}  // namespace yarnfillbench
