// The grid view of a 2000 x 10000 pattern as the editor shows it, in its
// window with its rulers, its scroll bars and the mirror and function-line
// views that follow it, at zoom 1, 4 and 16: what paints after an edit
// redraws the document's views, after a scroll by one screen, a zoom in and
// out again and a page move, each against a plain drawImage of the window's
// worth of pixels for every frame it shows.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/ShownPattern.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace vekbench;

// The open pattern window with its view at `zoom`; runs `round` as the
// benchmark's rounds, each followed by every paint it asked for.
template <typename Round>
void InWindowAtZoom(benchmark::State& state, Start start, int zoom, Round&& round) {
    OpenPatternWindow shown;
    tarvex::CPicView* view = shown.ViewOrSkip(state);
    if (view == nullptr) {
        return;
    }
    // As the zoom commands do: the rulers and the views that follow the
    // view take the zoom too.
    view->OnZoom(static_cast<float>(zoom));
    QCoreApplication::processEvents();
    RunRounds(state, start, [&] {
        round(*view);
        QCoreApplication::processEvents();
    });
}

// As an edit redraws: every view of the document. (A repaint of the window
// would paint its frames, bars and rulers alone: Qt leaves out the opaque
// viewports that were not asked to paint.)
void Repaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](tarvex::CPicView& view) {
        view.GetDocument()->UpdateAllViews(nullptr, sketchkit::UpdateHint::Redraw);
    });
}

void ScrollRepaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](tarvex::CPicView& view) {
        QScrollBar& bar = *view.verticalScrollBar();
        const int next = bar.value() + view.viewport()->height();
        bar.setValue(next > bar.maximum() ? 0 : next);
    });
}

// One zoom step in, painted, and out again: two frames.
void ZoomRepaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](tarvex::CPicView& view) {
        view.OnZoomIn(1.0F, false);
        QCoreApplication::processEvents();
        view.OnZoomOut(1.0F, false);
    });
}

// One page down; back to the top at the end.
void PageMoveRepaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](tarvex::CPicView& view) {
        QScrollBar& bar = *view.verticalScrollBar();
        if (bar.value() >= bar.maximum()) {
            bar.setValue(0);
        }
        view.OnMovePageDown(false);
    });
}

using ZoomedRun = void (*)(benchmark::State&, Start, int);

// A kind of round and the frames each round shows.
struct Kind {
    std::string name;
    ZoomedRun run;
    int frames;
};

struct Registered {
    Registered() {
        const std::vector<Kind> kinds = {
            {"Repaint", Repaint, 1},
            {"ScrollRepaint", ScrollRepaint, 1},
            {"ZoomInAndOutRepaint", ZoomRepaint, 2},
            {"PageMoveRepaint", PageMoveRepaint, 1},
        };
        for (const int zoom : {1, 4, 16}) {
            for (const Kind& kind : kinds) {
                const ZoomedRun run = kind.run;
                const int frames = kind.frames;
                m_cases.emplace_back(
                    "PatternView/" + kind.name + "/zoom" + std::to_string(zoom),
                    [zoom, run](benchmark::State& state, Start start) { run(state, start, zoom); },
                    [frames](benchmark::State& state, Start start) {
                        DrawWindowImages(state, start, frames);
                    },
                    Aim::Ratio(kAimOverDrawImage));
            }
        }
    }

    // A frame of cells, grid, rulers and scroll bars within a few plain
    // copies of its pixels.
    static constexpr double kAimOverDrawImage = 5;

    std::vector<WarmOnly> m_cases;
};

const Registered registered;

}  // namespace
