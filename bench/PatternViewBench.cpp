// The grid view of a 2000 x 10000 pattern as the editor shows it, in its
// window with its rulers, its scroll bars and the mirror and function-line
// views that follow it, at zoom 1, 4 and 16: the whole window painted anew,
// and what paints after a scroll by one screen, a zoom in and out again and a
// page move, each against a plain drawImage of the window's worth of pixels.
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
        round(shown.window, *view);
        QCoreApplication::processEvents();
    });
}

void Repaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom,
                   [](QWidget& window, tarvex::CPicView&) { window.repaint(); });
}

void ScrollRepaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](QWidget&, tarvex::CPicView& view) {
        QScrollBar& bar = *view.verticalScrollBar();
        const int next = bar.value() + view.viewport()->height();
        bar.setValue(next > bar.maximum() ? 0 : next);
    });
}

// One zoom step in, painted, and out again.
void ZoomRepaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](QWidget&, tarvex::CPicView& view) {
        view.OnZoomIn(1.0F, false);
        QCoreApplication::processEvents();
        view.OnZoomOut(1.0F, false);
    });
}

// One page down; back to the top at the end.
void PageMoveRepaint(benchmark::State& state, Start start, int zoom) {
    InWindowAtZoom(state, start, zoom, [](QWidget&, tarvex::CPicView& view) {
        QScrollBar& bar = *view.verticalScrollBar();
        if (bar.value() >= bar.maximum()) {
            bar.setValue(0);
        }
        view.OnMovePageDown(false);
    });
}

using ZoomedRun = void (*)(benchmark::State&, Start, int);

struct Registered {
    Registered() {
        const std::vector<std::pair<std::string, ZoomedRun>> kinds = {
            {"Repaint", Repaint},
            {"ScrollRepaint", ScrollRepaint},
            {"ZoomInAndOutRepaint", ZoomRepaint},
            {"PageMoveRepaint", PageMoveRepaint},
        };
        for (const int zoom : {1, 4, 16}) {
            for (const auto& [kind, kindRun] : kinds) {
                // clang 14 captures no structured binding: the run gets a name of its own.
                const ZoomedRun run = kindRun;
                m_cases.emplace_back(
                    "PatternView/" + kind + "/zoom" + std::to_string(zoom),
                    [zoom, run](benchmark::State& state, Start start) { run(state, start, zoom); },
                    DrawWindowImage, Aim::Ratio(kAimOverDrawImage));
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
