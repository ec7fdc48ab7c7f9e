// The simulation window over the set the compile makes from 2000 x 2000
// plain jersey, in the viewport of the pattern window: its first picture
// (the display made, every visible line drawn and painted) against the
// first paint of the pattern's grid view at zoom 16 in that viewport; a
// scroll by one line, with the lines around the view prepared ahead as the
// window's timer prepares them, against one blit of the viewport; and the
// bytes of every picture the display then holds, in viewports of ARGB pixels.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/JerseyReplay.h"
#include "bench/support/ShownPattern.h"
#include "cntformat/CntFile.h"
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/simulation/KnitReplay.h"
#include "flatmachine/simulation/SimulateDisplay.h"

#include <QPainter>

#include <benchmark/benchmark.h>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace simulatewindowbench {

using namespace vekbench;

constexpr velmar::KnitReplayMachine kMachine{.systems = 3, .machineNeedle = 4000};
constexpr double kViewportBytes = double{kWindowSize.width()} * kWindowSize.height() * 4;

// The replay of the 2000 x 2000 set, made once.
const velmar::KnitReplay& Replayed() {
    static const std::unique_ptr<velmar::KnitReplay> replay = [] {
        const ReplayInput& input = Jersey({2000, 2000});
        auto made = std::make_unique<velmar::KnitReplay>(kMachine);
        const std::optional<cntfile::CntFile> cnt = cntfile::ReadCntFile(input.cnt);
        if (!cnt || made->LoadKnitData({cnt->pages, &input.canvas, {}}, {}).status !=
                        velmar::KnitLoadStatus::Loaded) {
            qFatal("the jersey set was not replayed");
        }
        return made;
    }();
    return *replay;
}

std::unique_ptr<velmar::SimulateDisplay> Shown(const velmar::KnitReplay& replay) {
    auto display = std::make_unique<velmar::SimulateDisplay>(
        replay.Lines(), replay.NeedleCount(), replay.Width(),
        [](int carrier) { return qRgb(30 * carrier, 120, 200); },
        [](int carrier) {
            return static_cast<int>(
                compile::CCompileAssist::Yarn2ColorNo(static_cast<std::uint8_t>(carrier)));
        });
    display->SetFrameSize(kWindowSize);
    display->UpdateScrollRanges(true);
    display->RedrawPictures(0);
    return display;
}

void PaintInto(const velmar::SimulateDisplay& display, QImage& frame) {
    QPainter painter(&frame);
    display.Paint(painter);
    painter.end();
    benchmark::ClobberMemory();
}

void FirstPicture(benchmark::State& state, Start start) {
    const velmar::KnitReplay& replay = Replayed();
    QImage frame(kWindowSize, QImage::Format_RGB32);
    RunRounds(state, start, [&] { PaintInto(*Shown(replay), frame); });
}

void GridViewFirstPaint(benchmark::State& state, Start start) {
    OpenPatternWindow shown;
    tarvex::CPicView* view = shown.ViewOrSkip(state);
    if (view == nullptr) {
        return;
    }
    view->SetZoom(16.0F);
    QCoreApplication::processEvents();
    // Every cell of the view drawn again, as an edit redraws it: a repaint
    // of the window alone would paint its frames, bars and rulers, as Qt
    // leaves out the opaque viewport that was not asked to paint.
    RunRounds(state, start, [&] {
        view->GetDocument()->UpdateAllViews(nullptr, sketchkit::UpdateHint::Redraw);
        QCoreApplication::processEvents();
    });
}

void ScrollOneLine(benchmark::State& state, Start start) {
    const std::unique_ptr<velmar::SimulateDisplay> display = Shown(Replayed());
    display->ScrollLinesTo(display->LineScrollMaximum() / 2);
    for (int tick = 0; tick < 2 * velmar::SimulateDisplay::CacheTries; ++tick) {
        display->FillCache();
    }
    QImage frame(kWindowSize, QImage::Format_RGB32);
    const int middle = display->LineScrollPosition();
    // One line up, then one line back down.
    int step = 1;
    RunRounds(state, start, [&] {
        display->ScrollLinesTo(middle + step);
        step = 1 - step;
        PaintInto(*display, frame);
    });
    state.counters["viewports"] = static_cast<double>(display->PictureBytes()) / kViewportBytes;
}

const WarmOnly FirstPictureCase{"SimulateWindow/FirstPicture", FirstPicture, GridViewFirstPaint,
                                Aim::Ratio(3)};
const WarmOnly ScrollCase{"SimulateWindow/ScrollOneLine", ScrollOneLine, DrawWindowImage,
                          Aim::Ratio(2)};
const StatedAim ScrollMemory{"SimulateWindow/ScrollOneLine", Aim::Counter("viewports", 4)};

}  // namespace simulatewindowbench
