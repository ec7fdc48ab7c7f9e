// The "View CNT" page over a CNT file of 40 000 pages of 2000 needles: the
// pages of a compiled jersey swatch taken in turn. Loading it against
// reading its bytes, saving it against writing them, a locate of a PAT line
// that only the last page uses against a pass over the bytes, and going to
// the last row against going to the first.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"
#include "cntformat/CntFile.h"
#include "flatmachine/cntview/ActionView.h"
#include "platform/archive/ArchiveFile.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>
#include <numeric>

namespace {

using namespace vekbench;

constexpr SwatchSize kJersey{2000, 10000};
constexpr std::size_t kPages = 40000;
constexpr std::uint16_t kLastPagesLine = 16383;

// The big file beside the compiled swatch, whose last page alone uses PAT
// line kLastPagesLine.
struct BigCnt {
    CompiledSwatch swatch{SwatchKind::Plain, kJersey};
    QString path;
    QByteArray bytes;
};

const BigCnt& Big() {
    static const std::unique_ptr<BigCnt> big = [] {
        auto made = std::make_unique<BigCnt>();
        if (const QString failure = made->swatch.Compile(); !failure.isEmpty()) {
            qFatal("the swatch does not compile: %s", qPrintable(failure));
        }
        QFile compiled(made->swatch.Path(u"CNT"_qs));
        if (!compiled.open(QIODevice::ReadOnly)) {
            qFatal("no CNT file");
        }
        const QByteArray read = compiled.readAll();
        std::optional<cntfile::CntFile> file =
            cntfile::ReadCntFile({reinterpret_cast<const std::uint8_t*>(read.constData()),
                                  static_cast<std::size_t>(read.size())});
        if (!file || file->pages.empty()) {
            qFatal("the CNT file holds no page");
        }
        std::vector<cntfile::tagPellokCntPage> pages;
        pages.reserve(kPages);
        for (std::size_t i = 0; i < kPages; ++i) {
            pages.push_back(file->pages[i % file->pages.size()]);
            pages.back().end = 0;
        }
        pages.back().end = 1;
        pages.back().systems[0].front.patLine = kLastPagesLine;
        file->pages = std::move(pages);
        cntfile::Bytes bytes = *cntfile::WriteCntFile(*file);
        cntfile::CompleteCntHeader(bytes);
        made->bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qsizetype>(bytes.size()));
        made->path = made->swatch.Path(u"BIG.CNT"_qs);
        WriteFile(made->path, made->bytes);
        return made;
    }();
    return *big;
}

// A page with the big file loaded.
class LoadedPage {
public:
    LoadedPage() { page.LoadCntFile(Big().path, false, false); }
    velmar::CActionView page;
};

void Load(benchmark::State& state, Start start) {
    velmar::CActionView page;
    RunRounds(state, start, [&] {
        page.LoadCntFile(Big().path, false, false);
        benchmark::DoNotOptimize(page.Rows().size());
    });
}

void ReadBytes(benchmark::State& state, Start start) {
    RunRounds(state, start, [&] {
        QFile file(Big().path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no file");
            return;
        }
        benchmark::DoNotOptimize(file.readAll().size());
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
    RunRounds(state, start, [&] { benchmark::DoNotOptimize(loaded.page.GoToRow(kPages)); });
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
