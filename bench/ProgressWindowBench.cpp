// The progress window told of every row of a 16000-row compile, against the
// progress lines of a run without windows told of the same rows: the window
// should cost the compile no more than the lines do.
#include "bench/support/Aims.h"
#include "cntcompiler/windows/CompileProgressDlg.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

namespace {

constexpr int Rows = 16000;

// Takes every character and keeps none.
class NullBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The calls the row loop makes for a compile of Rows rows.
void TellEveryRow(pellok::ProgressSink& progress) {
    for (int row = 1; row <= Rows; ++row) {
        progress.SetProgress(row, row * 100 / Rows, 0);
    }
}

void ProgressWindow(benchmark::State& state) {
    pellok::CCompileProgressDlg window(true);
    window.Create();
    for (auto _ : state) {
        TellEveryRow(window);
    }
}

void ProgressWindowBaseline(benchmark::State& state) {
    NullBuffer discarded;
    std::ostream out(&discarded);
    pellok::StreamProgress lines(out, true);
    for (auto _ : state) {
        TellEveryRow(lines);
    }
}

BENCHMARK(ProgressWindow)->Unit(benchmark::kMillisecond);
const vekbench::StatedAim ProgressWindowAim{"ProgressWindow", vekbench::Aim::Ratio(1)};
BENCHMARK(ProgressWindowBaseline)->Name("ProgressWindow/baseline")->Unit(benchmark::kMillisecond);

}  // namespace
