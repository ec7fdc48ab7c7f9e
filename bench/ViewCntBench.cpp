// The "View CNT" page over a CNT file of 40 000 pages of 2000 needles: the
// pages of a compiled jersey swatch taken in turn. Loading it against
// reading its bytes beside those read before, saving it against writing them, a locate of a PAT
// line that only the last page uses against a pass over the bytes, and going to the last row
// against going to the first.
#include "bench/support/BigCnt.h"
#include "bench/support/ColdAndWarm.h"
#include "platform/archive/ArchiveFile.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>
#include <numeric>

namespace {

using namespace vekbench;

void Load(benchmark::State& state, Start start) {
    velmar::CActionView page;
    RunRounds(state, start, [&] {
        page.LoadCntFile(Big().path, false, false);
        benchmark::DoNotOptimize(page.Rows().size());
    });
}

// The page keeps the file it shows until the next one is read, so the
// bytes read the round before stay held while the next are read.
void ReadBytes(benchmark::State& state, Start start) {
    QByteArray shown;
    RunRounds(state, start, [&] {
        QFile file(Big().path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no file");
            return;
        }
        QByteArray read = file.readAll();
        benchmark::DoNotOptimize(read.size());
        shown = std::move(read);
    });
}

void Save(benchmark::State& state, Start start) {
    std::optional<velmar::ShownCnt> shown = velmar::ReadShownCnt(Big().path);
    RunRounds(state, start, [&] {
        QString problem;
        if (!velmar::SaveCntRows(Big().path, shown->rows, 3, false, problem)) {
            state.SkipWithError("not saved");
        }
    });
}

void WriteBytes(benchmark::State& state, Start start) {
    RunRounds(state, start, [&] {
        if (!platform::writeFileAtomically(Big().path, Big().bytes)) {
            state.SkipWithError("not written");
        }
    });
}

void LocateLast(benchmark::State& state, Start start) {
    LoadedPage loaded;
    const velmar::tagCntRowLocate locate{.kind = velmar::tagCntRowLocate::PatLine,
                                         .value = kLastPagesLine};
    RunRounds(state, start, [&] {
        loaded.page.OnFirstRow();
        benchmark::DoNotOptimize(loaded.page.LocateRow(locate));
    });
}

void PassOverBytes(benchmark::State& state, Start start) {
    LoadedPage loaded;
    RunRounds(state, start, [&] {
        loaded.page.OnFirstRow();
        benchmark::DoNotOptimize(std::accumulate(Big().bytes.begin(), Big().bytes.end(), 0));
    });
}

void GoToLastRow(benchmark::State& state, Start start) {
    LoadedPage loaded;
    RunRounds(state, start, [&] { benchmark::DoNotOptimize(loaded.page.GoToRow(kBigCntPages)); });
}

void GoToFirstRow(benchmark::State& state, Start start) {
    LoadedPage loaded;
    RunRounds(state, start, [&] { benchmark::DoNotOptimize(loaded.page.GoToRow(1)); });
}

const WarmOnly LoadCnt{"ViewCntLoad", Load, ReadBytes, Aim::Ratio(2)};
const WarmOnly SaveCnt{"ViewCntSave", Save, WriteBytes, Aim::Ratio(2)};
const WarmOnly LocateCnt{"ViewCntLocateLastPage", LocateLast, PassOverBytes, Aim::Ratio(2)};
const WarmOnly GoToRow{"ViewCntGoToLastRow", GoToLastRow, GoToFirstRow, Aim::Ratio(2),
                       benchmark::kMicrosecond};

}  // namespace
