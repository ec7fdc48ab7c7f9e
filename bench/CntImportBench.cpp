// Import CNT File of the set the compile makes from 2000 x 10000 plain
// jersey, into canvases of that size: reading the files, decoding every
// system page and building the four bitmaps, against reading the same files
// and unpacking every PAT line once.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"
#include "cntformat/PatFile.h"
#include "flatmachine/VelmarType.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace cntimportbench {

using namespace vekbench;

constexpr SwatchSize kJersey{2000, 10000};

// Compiled at the first use, so that a filtered run compiles only what it runs.
const CompiledSwatch& Jersey() {
    static const std::unique_ptr<CompiledSwatch> swatch = [] {
        auto compiled = std::make_unique<CompiledSwatch>(SwatchKind::Plain, kJersey);
        if (const QString failure = compiled->Compile(); !failure.isEmpty()) {
            qFatal("the swatch does not compile: %s", qPrintable(failure));
        }
        return compiled;
    }();
    return *swatch;
}

// A machine whose canvases are as large as the swatch.
class JerseyMachine : public velmar::CVelmarType {
public:
    JerseyMachine() : CVelmarType(QStringLiteral("Morvalt"), {}) {
        const int width = static_cast<int>(kJersey.needles);
        const int rows = static_cast<int>(kJersey.rows);
        SetCanvasSize({width, rows});
        m_canvases.clear();
        for (const char16_t* view : {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_INTARSIA",
                                     u"VIEW_TYPE_JACQUARD", u"VIEW_TYPE_FUNC_LINE"}) {
            auto canvas = std::make_unique<stitchbed::CanvasInfoTag>();
            canvas->strViewType = QString::fromUtf16(view);
            const int columns = canvas->isViewType(stitchbed::kViewTypeFuncLine) ? 106 : width;
            canvas->szCanvas = {columns, rows};
            canvas->rcData = {0, 0, columns, rows};
            m_canvases.push_back(std::move(canvas));
        }
    }
};

void ImportJersey(benchmark::State& state, Start start) {
    JerseyMachine machine;
    const QString base = Jersey().BasePath();
    RunRounds(state, start, [&] {
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        if (!machine.DoImportCnt(base, bitmaps)) {
            state.SkipWithError("the set was not imported");
        }
        benchmark::DoNotOptimize(bitmaps.front().pBitmap->constBits());
    });
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ReadAndUnpack(benchmark::State& state, Start start) {
    const CompiledSwatch& swatch = Jersey();
    RunRounds(state, start, [&] {
        for (const char16_t* extension : {u"CNT", u"PRM", u"YTX"}) {
            benchmark::DoNotOptimize(ReadAll(swatch.Path(QString::fromUtf16(extension))).size());
        }
        const QByteArray pat = ReadAll(swatch.Path(u"PAT"_qs));
        const auto view =
            cntfile::PatFileView::Of({reinterpret_cast<const std::uint8_t*>(pat.constData()),
                                      static_cast<std::size_t>(pat.size())});
        if (!view) {
            state.SkipWithError("no PAT file");
            return;
        }
        for (std::size_t line = 1; line <= view->LineCount(); ++line) {
            benchmark::DoNotOptimize(view->Line(line)->data());
        }
    });
}

const WarmOnly ImportCnt{"ImportCntJersey", ImportJersey, ReadAndUnpack, Aim::Ratio(3)};

}  // namespace cntimportbench
