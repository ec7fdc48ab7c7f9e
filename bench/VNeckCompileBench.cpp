// The full compile of a saved pattern document of 2000 needles by 10000 rows:
// 1000 rows of jersey under a V-neck of 9000 rows, against the full compile
// of the same size of plain jersey in this process.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/JerseyNeckDocument.h"
#include "compiler/exports/CompileImpl.h"

#include <benchmark/benchmark.h>

namespace {

using vekbench::JerseyNeckDocument;
using vekbench::Start;

constexpr std::uint32_t kNeedles = 2000;
constexpr std::uint32_t kRows = 10000;
constexpr std::uint32_t kJerseyRows = 1000;

const JerseyNeckDocument& TheNeck() {
    static const JerseyNeckDocument document(kNeedles, kRows, kJerseyRows);
    return document;
}

const JerseyNeckDocument& TheJersey() {
    static const JerseyNeckDocument document(kNeedles, kRows, kRows);
    return document;
}

void FullCompile(benchmark::State& state, Start start, const JerseyNeckDocument& document) {
    const QString path = document.Path();
    const compile::tagMachineCompileParameter options;
    const compile::tagBuildHcdInfo build{.keepSectioned = 1};
    vekbench::RunRounds(state, start, [&] {
        compile::tagHcdBufferInfo output;
        if (compile::CCompileImpl::CF_7(path, output, options, build) != 1) {
            state.SkipWithError("the full compile failed");
        }
    });
    state.counters["cells/s"] =
        benchmark::Counter(double{kNeedles} * kRows, benchmark::Counter::kIsIterationInvariantRate);
}

const vekbench::ColdAndWarm FullCompileOfVNeck{
    "FullCompileVNeck",
    [](benchmark::State& state, Start start) { FullCompile(state, start, TheNeck()); },
    [](benchmark::State& state, Start start) { FullCompile(state, start, TheJersey()); },
    vekbench::Aim::Ratio(2), vekbench::Aim::Ratio(2)};

}  // namespace
