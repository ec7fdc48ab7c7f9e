// A pen stroke across a 2000 x 10000 canvas made into cells and undone: the
// bytes its edit keeps against the cells of the stroke's bounding box (the
// aim: at most 1), and the time of the stroke and its undo against copying
// the whole canvas once, which an edit that saved everything would pay.
#include "bench/support/Aims.h"
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/undo/CanvasActions.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const QSize kCanvas(2000, 10000);
const QLine kStroke(10, 4000, 1990, 4300);

// What a pen leaves: a one-cell line.
class Stroke : public sketchkit::CDrawObj {
public:
    Stroke() : CDrawObj(platform::Rect{kStroke.x1(), kStroke.y1(), kStroke.x2(), kStroke.y2()}) {}
    void Draw(QPainter& painter, QPoint /*offset*/, bool /*gamma*/, bool /*noTracker*/) override {
        painter.setPen(QPen(QColor::fromRgba(drawtest::kItemColors[2]), 1));
        painter.drawLine(kStroke);
    }
};

struct Bench {
    Bench() { document.addCanvas(u"VIEW_TYPE_KNIT"_qs, kCanvas); }

    drawtest::TestDocument document;
    drawtest::TestEditView view{document};
};

void StrokeAndUndo(benchmark::State& state) {
    Bench bench;
    sketchkit::CUndoManager& undo = sketchkit::CSketchkitApp::instance().GetUndoManager();
    std::size_t kept = 0;
    for (auto _ : state) {
        auto action = std::make_unique<sketchkit::CAddEmbedAction>(bench.view, 61494,
                                                                   std::make_unique<Stroke>());
        const sketchkit::CAddEmbedAction& stroke = *action;
        sketchkit::PendingAction pending;
        pending.Start(std::move(action));
        pending.Finish();
        kept = stroke.GetMemorySize();
        undo.Undo(&bench.document, 1);
        undo.RemoveAllActions(&bench.document);
    }
    const double box = (std::abs(kStroke.dx()) + 3.0) * (std::abs(kStroke.dy()) + 3.0);
    state.counters["kept/box"] = static_cast<double>(kept) / box;
    state.counters["kept/canvas"] =
        static_cast<double>(kept) / (double{1} * kCanvas.width() * kCanvas.height());
}

void CopyCanvas(benchmark::State& state) {
    Bench bench;
    const QImage& canvas = *bench.document.GetCanvas(0);
    for (auto _ : state) {
        QImage copy = canvas.copy();
        benchmark::DoNotOptimize(copy.bits());
    }
}

BENCHMARK(StrokeAndUndo)->Name("UndoMemory/PenStroke")->Unit(benchmark::kMillisecond);
const vekbench::StatedAim StrokeMemoryAim{"UndoMemory/PenStroke",
                                          vekbench::Aim::Counter("kept/box", 1)};
const vekbench::StatedAim StrokeTimeAim{"UndoMemory/PenStroke", vekbench::Aim::Ratio(1)};
BENCHMARK(CopyCanvas)->Name("UndoMemory/PenStroke/baseline")->Unit(benchmark::kMillisecond);

}  // namespace
