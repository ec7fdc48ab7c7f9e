// Walking a 10000-line SINTRAL program line by line, as the interpreter
// does, each step finding the first line at or after the next number and
// taking its statement, against loading the same program into the table.
#include "bench/support/ColdAndWarm.h"
#include "compiler/convert/stoll/SintralLineTable.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

using vekbench::Aim;
using vekbench::Start;

constexpr int kLines = 10000;
constexpr int kNumberStep = 10;

QByteArray ProgramText() {
    QByteArray text;
    for (int line = 1; line <= kLines; ++line) {
        text += QByteArray::number(line * kNumberStep) + " S:<1>A(12.5)-B(13)/UXSA%B;\r\n";
    }
    return text;
}

void WalkLines(benchmark::State& state, Start start) {
    compile::stoll::SintralLineTable table;
    table.AppendProgramText(ProgramText());
    vekbench::RunRounds(state, start, [&] {
        int visited = 0;
        QString statement;
        for (int number = table.FindLineAtOrAfter(1, &statement); number >= 0;
             number = table.FindLineAtOrAfter(number + 1, &statement)) {
            ++visited;
            benchmark::DoNotOptimize(statement);
        }
        if (visited != kLines) {
            state.SkipWithError("lines went missing");
        }
    });
}

void LoadLines(benchmark::State& state, Start start) {
    const QByteArray text = ProgramText();
    vekbench::RunRounds(state, start, [&] {
        compile::stoll::SintralLineTable table;
        table.AppendProgramText(text);
        benchmark::DoNotOptimize(table.LineCount());
    });
}

const vekbench::WarmOnly Walking{"SintralLineWalk", WalkLines, LoadLines, Aim::Ratio(3)};

}  // namespace
