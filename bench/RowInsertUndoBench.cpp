// One row inserted by click into a 2000 x 10000 pattern and undone: the
// machine's edit, the one undoable step it becomes and its undo, against
// copying the canvas once; and the bytes the step keeps against the cells the
// insertion changed.
#include "bench/support/Aims.h"
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/objects/DrawRowCol.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/undo/CanvasActions.h"
#include "machinebase/StitchbedType.h"

#include <benchmark/benchmark.h>

#include <list>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace rowinsertundobench {

const QSize kCanvas(2000, 10000);
// Row 0 at the top; the pattern fills all but the bottom row, so one row
// fits.
const int kDataBottom = kCanvas.height() - 1;
const QPoint kClicked(0, 5000);

class OneCanvasMachine : public stitchbed::CStitchbedType {
public:
    OneCanvasMachine() {
        auto& canvas = m_canvases.emplace_back(drawtest::makeCanvas(u"VIEW_TYPE_KNIT"_qs, kCanvas));
        canvas->rcData.bottom = kDataBottom;
        QImage& cells = *canvas->pBitmap;
        for (int y = 0; y < kDataBottom; ++y) {
            std::fill_n(cells.scanLine(y), cells.width(), static_cast<uchar>(1 + y % 4));
        }
    }
    stitchbed::CanvasList& canvases() { return m_canvases; }
};

class MachineDocument : public drawtest::TestDocument {
public:
    MachineDocument() { SetCanvases(&machine.canvases()); }
    stitchbed::CStitchbedType* GetStitchbed() override { return &machine; }

    OneCanvasMachine machine;
};

void InsertRowAndUndo(benchmark::State& state) {
    MachineDocument document;
    drawtest::TestEditView view(document);
    sketchkit::CUndoManager& undo = sketchkit::CSketchkitApp::instance().GetUndoManager();
    std::size_t kept = 0;
    double changed = 0;
    for (auto _ : state) {
        std::list<stitchbed::BitmapPlaceTag> places;
        document.machine.ModifyRowCol(kClicked, true, true, false, 1, kCanvas, places);
        if (places.size() != 1) {
            state.SkipWithError("the insertion was refused");
            return;
        }
        stitchbed::BitmapPlaceTag& place = places.front();
        changed = static_cast<double>(place.rcPlace.width() * place.rcPlace.height());
        auto action = std::make_unique<sketchkit::CRowColAction>(view, 61520);
        action->Add(view, std::make_unique<sketchkit::CDrawRowCol>(nullptr, place.rcPlace,
                                                                   std::move(*place.pBitmap)));
        const sketchkit::CRowColAction& inserted = *action;
        sketchkit::PendingAction pending;
        pending.Start(std::move(action));
        pending.Finish();
        kept = inserted.GetMemorySize();
        undo.Undo(&document, 1);
        undo.RemoveAllActions(&document);
    }
    state.counters["kept/changed"] = static_cast<double>(kept) / changed;
}

void CopyCanvas(benchmark::State& state) {
    MachineDocument document;
    const QImage& canvas = *document.GetCanvas(0);
    for (auto _ : state) {
        QImage copy = canvas.copy();
        benchmark::DoNotOptimize(copy.bits());
    }
}

BENCHMARK(InsertRowAndUndo)->Name("RowInsertUndo")->Unit(benchmark::kMillisecond);
const vekbench::StatedAim InsertTimeAim{"RowInsertUndo", vekbench::Aim::Ratio(5)};
BENCHMARK(CopyCanvas)->Name("RowInsertUndo/baseline")->Unit(benchmark::kMillisecond);

}  // namespace rowinsertundobench
