/*
 * Checks the zoom arithmetic and the cell mapping without a window. Tables of cases go through a
 * helper that builds a state at a given zoom, and each case runs under a trace that identifies it.
 * The last test checks the mapping alone, first on chosen values and then as a property over a
 * range of pixels.
 */
#include "drawing/zoom/ZoomState.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using sketchkit::CellMapping;
using sketchkit::ZoomState;

// The capped cases below rely on this value, among them the step from 19.5 and the small canvas.
constexpr int kMaximumZoom = 20;

ZoomState zoomAt(float zoom, QSize cells = {100, 50}) {
    ZoomState state(kMaximumZoom);
    state.setLogicalSize(cells);
    // setZoom ignores the maximum zoom, so a test may also start above it.
    state.setZoom(zoom);
    return state;
}

TEST(ZoomState, StepsInAndOut) {
    const struct {
        const char* name;
        float from;
        // Chooses zoomInStep or zoomOutStep; both run with a step of 1.
        bool in;
        float to;
        // The expected return value; where it is false, the zoom must also stay as it was.
        bool changed;
    } cases[] = {
        {"in from 1", 1.0f, true, 2.0f, true},
        {"in below 1 by a quarter more", 0.5f, true, 0.625f, true},
        {"in truncated", 1.2f, true, 2.0f, true},
        {"in capped at the maximum", 19.5f, true, 20.0f, true},
        {"in at the maximum", 20.0f, true, 20.0f, false},
        {"out from 2 to 1.6, truncated", 2.0f, false, 1.0f, true},
        {"out from 5", 5.0f, false, 4.0f, true},
        {"out truncated", 3.5f, false, 2.0f, true},
        {"out from 2.5 to 1.5, truncated", 2.5f, false, 1.0f, true},
        {"out below 2", 1.5f, false, 1.5f, false},
        {"out below 1", 0.5f, false, 0.5f, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ZoomState state = zoomAt(test.from);
        EXPECT_EQ(test.in ? state.zoomInStep(1.0f) : state.zoomOutStep(1.0f), test.changed);
        EXPECT_FLOAT_EQ(state.zoom(), test.to);
    }
}

TEST(ZoomState, FactorZoomsAreNotTruncatedButStayWithinTheMappingsBounds) {
    ZoomState state = zoomAt(1.0f);
    state.zoomIn(1.5f);
    EXPECT_FLOAT_EQ(state.zoom(), 1.5f);
    EXPECT_EQ(state.viewportExtent(), 150);
    // However often the user zooms out, a cell keeps a place in the mapping.
    for (int click = 0; click < 40; ++click) {
        state.zoomOut(1.5f);
    }
    EXPECT_FLOAT_EQ(state.zoom(), ZoomState::kSmallestZoom);
    EXPECT_EQ(state.viewportExtent(), 1);
    for (int click = 0; click < 40; ++click) {
        state.zoomIn(1.5f);
    }
    EXPECT_FLOAT_EQ(state.zoom(), ZoomState::kLargestZoom);
    // Dividing by NaN gives NaN, which must land on the smallest zoom rather than stay in the
    // state.
    state.zoomOut(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(state.zoom(), ZoomState::kSmallestZoom);
}

TEST(ZoomState, FullZoomFitsTheCanvasUpToTheMaximum) {
    const struct {
        const char* name;
        QSize cells;
        QSize client;
        float zoom;
    } cases[] = {
        {"wide canvas, height decides", {2000, 1000}, {1000, 400}, 0.4f},
        {"narrow canvas, height decides", {100, 400}, {1000, 400}, 1.0f},
        {"tall canvas, width decides", {100, 1000}, {300, 4000}, 3.0f},
        {"small canvas stops at the maximum", {10, 5}, {1000, 400}, 20.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // In the tall case the client ratio 0.075 is below the canvas ratio 0.1, so the full 300
        // pixels go to 100 cells, a zoom of 3. The small canvas would reach 80 without the cap.
        ZoomState state = zoomAt(1.0f, test.cells);
        EXPECT_TRUE(state.zoomFull(test.client));
        EXPECT_FLOAT_EQ(state.zoom(), test.zoom);
    }
    // A canvas without width has no ratio, so the call must refuse and leave the zoom alone.
    ZoomState empty = zoomAt(2.0f, {0, 10});
    EXPECT_FALSE(empty.zoomFull({100, 100}));
    EXPECT_FLOAT_EQ(empty.zoom(), 2.0f);
}

TEST(ZoomState, FitToAnAxisHasNoCapAndIgnoresTheMargin) {
    ZoomState wide = zoomAt(1.0f, {10, 5});
    EXPECT_TRUE(wide.zoomFitAxis(true, {1000, 400}));
    // (1000 - 20) / 10 = 98, well past the maximum of 20 that zoomFull would keep to.
    EXPECT_FLOAT_EQ(wide.zoom(), 98.0f);

    for (const QSize margin : {QSize(0, 0), QSize(3, 3), QSize(-1, -1)}) {
        SCOPED_TRACE(margin.width());
        ZoomState state = zoomAt(1.0f, {100, 50});
        state.setMargin(margin);
        EXPECT_TRUE(state.zoomFitAxis(false, {800, 600}));
        // The height decides: 600 pixels x the canvas ratio 2 = 1200 across 100 cells, whatever
        // the margin.
        EXPECT_FLOAT_EQ(state.zoom(), 12.0f);
    }
    EXPECT_FALSE(zoomAt(1.0f, {0, 0}).zoomFitAxis(true, {800, 600}));
}

TEST(ZoomState, ScrollSizesFollowTheZoomAndTheMargin) {
    ZoomState state = zoomAt(2.0f, {30, 20});
    state.setMargin({3, -1});
    // A negative margin adds the client's size along its axis.
    EXPECT_EQ(state.totalDeviceSize({100, 80}), QSize(63, 120));

    const struct {
        float zoom;
        int bigGrid;
        int line;
        int page;
    } steps[] = {
        {3.7f, 10, 3, 30},
        // Below zoom 1 the steps still move.
        {0.5f, 10, 1, 10},
        {2.0f, 0, 2, 2},
    };
    // A zoom of 0.5 truncates to 0 and is raised to one pixel, and a grid of 0 counts as 1, so no
    // step is ever zero.
    for (const auto& test : steps) {
        SCOPED_TRACE(test.zoom);
        const ZoomState stepped = zoomAt(test.zoom);
        EXPECT_EQ(stepped.lineStep(), test.line);
        EXPECT_EQ(stepped.pageStep(test.bigGrid), test.page);
    }
}

TEST(CellMapping, EveryPixelBelongsToTheCellThatStartsAtOrBeforeIt) {
    const CellMapping three(300);
    EXPECT_EQ(three.toCell(5), 1);
    EXPECT_EQ(three.toDevice(1), 3);
    // Division has to round down, not towards zero, or pixel -1 would fall into cell 0.
    EXPECT_EQ(three.toCell(-1), -1);
    const CellMapping half(50);
    // Cells 1 and 2 both start at pixel 1 here, and the later one owns it, so cell 1 has no pixel.
    EXPECT_EQ(half.toCell(1), 2);
    EXPECT_EQ(half.toDevice(2), 1);
    const CellMapping oneAndAHalf(150);
    // Cell 1 starts at 1.5 rounded up to 2 and cell 2 at 3, so cells take two pixels and one in
    // turn.
    EXPECT_EQ(oneAndAHalf.toDevice(1), 2);
    EXPECT_EQ(oneAndAHalf.toDevice(2), 3);

    for (const int extent : {1, 50, 62, 100, 150, 300, 1250}) {
        SCOPED_TRACE(extent);
        const CellMapping mapping(extent);
        for (std::int64_t pixel = -40; pixel <= 40; ++pixel) {
            const std::int64_t cell = mapping.toCell(pixel);
            // Together the two checks say that a pixel's cell starts at or before it and the next
            // cell starts after it, which ties toCell and toDevice to each other, for negative
            // pixels too.
            EXPECT_LE(mapping.toDevice(cell), pixel);
            EXPECT_GT(mapping.toDevice(cell + 1), pixel);
        }
    }
}

}  // namespace
