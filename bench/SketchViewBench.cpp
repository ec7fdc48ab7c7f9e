// The grid view over a 2000 x 10000 canvas in a 1600 x 1000 viewport, at
// zoom 1, 4 and 16: its first paint (a new view shown and painted), the
// repaint after a scroll by one screen, after a zoom in and out again and
// after a page move, each against a plain drawImage of one viewport's worth
// of pixels.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/SixCanvases.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/view/NetworkView.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using vekbench::Start;

const QSize kViewport(1600, 1000);

class BenchDocument : public sketchkit::CDrawDoc {
public:
    BenchDocument() {
        m_canvases.push_back(
            vekbench::stripedCanvas(u"VIEW_TYPE_KNIT"_qs, 0, vekbench::kCanvasHeight, 1));
        QList<QRgb> colours(256, 0xFF808080);
        for (int index = 1; index <= 5; ++index) {
            colours[index] = qRgb(index * 40, 255 - index * 40, index * 20);
        }
        m_canvases.front()->pBitmap->setColorTable(colours);
        SetCanvases(&m_canvases);
    }
    stitchbed::CStitchbedType* GetStitchbed() override { return &m_machine; }

private:
    stitchbed::CanvasList m_canvases;
    stitchbed::CStitchbedType m_machine;
};

BenchDocument& document() {
    static BenchDocument shared;
    return shared;
}

std::unique_ptr<sketchkit::CNetworkView> shownView(int zoom) {
    auto view = std::make_unique<sketchkit::CNetworkView>();
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->SetDocument(&document());
    view->SetPageIndex(0);
    view->resize(kViewport);
    view->OnInitialUpdate();
    view->SetZoom(static_cast<float>(zoom));
    view->show();
    // The window is exposed, and so painted the first time, once its events
    // have come.
    QCoreApplication::processEvents();
    return view;
}

// Closing the view counts too, so that no round pays for the one before.
void FirstPaint(benchmark::State& state, Start start, int zoom) {
    vekbench::RunRounds(state, start, [&] {
        const std::unique_ptr<sketchkit::CNetworkView> view = shownView(zoom);
    });
}

void ScrollRepaint(benchmark::State& state, Start start, int zoom) {
    const std::unique_ptr<sketchkit::CNetworkView> view = shownView(zoom);
    QScrollBar& bar = *view->verticalScrollBar();
    vekbench::RunRounds(state, start, [&] {
        const int next = bar.value() + kViewport.height();
        bar.setValue(next > bar.maximum() ? 0 : next);
        view->viewport()->repaint();
    });
}

// One zoom step in, painted, and out again, painted.
void ZoomRepaint(benchmark::State& state, Start start, int zoom) {
    const std::unique_ptr<sketchkit::CNetworkView> view = shownView(zoom);
    vekbench::RunRounds(state, start, [&] {
        view->OnZoomIn(1.0F, false);
        view->viewport()->repaint();
        view->OnZoomOut(1.0F, false);
        view->viewport()->repaint();
    });
}

// One page down, painted; back to the top at the end.
void PageMoveRepaint(benchmark::State& state, Start start, int zoom) {
    const std::unique_ptr<sketchkit::CNetworkView> view = shownView(zoom);
    QScrollBar& bar = *view->verticalScrollBar();
    vekbench::RunRounds(state, start, [&] {
        if (bar.value() >= bar.maximum()) {
            bar.setValue(0);
        }
        view->OnMovePageDown(false);
        view->viewport()->repaint();
    });
}

// One viewport's worth of pixels drawn as they are.
void DrawImage(benchmark::State& state, Start start) {
    QImage source(kViewport, QImage::Format_RGB32);
    source.fill(qRgb(40, 200, 20));
    QImage target(kViewport, QImage::Format_RGB32);
    vekbench::RunRounds(state, start, [&] {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::ClobberMemory();
    });
}

struct Registered {
    Registered() {
        for (const int zoom : {1, 4, 16}) {
            const std::string suffix = "/zoom" + std::to_string(zoom);
            m_cases.emplace_back(
                "SketchView/FirstPaint" + suffix,
                [zoom](benchmark::State& state, Start start) { FirstPaint(state, start, zoom); },
                DrawImage);
            m_cases.emplace_back(
                "SketchView/ScrollRepaint" + suffix,
                [zoom](benchmark::State& state, Start start) { ScrollRepaint(state, start, zoom); },
                DrawImage);
            m_cases.emplace_back(
                "SketchView/ZoomInAndOutRepaint" + suffix,
                [zoom](benchmark::State& state, Start start) { ZoomRepaint(state, start, zoom); },
                DrawImage);
            m_cases.emplace_back(
                "SketchView/PageMoveRepaint" + suffix,
                [zoom](benchmark::State& state, Start start) {
                    PageMoveRepaint(state, start, zoom);
                },
                DrawImage);
        }
    }

    std::vector<vekbench::WarmOnly> m_cases;
};

const Registered registered;

}  // namespace
