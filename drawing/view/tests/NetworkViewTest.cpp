/*
 * Drives a live CNetworkView over a small knit document and checks what it paints, how it converts
 * between pixels and cells, and how tools, page moves, selection and undo act through it. show
 * fills a canvas with a known pattern and builds the view on it, render grabs the viewport, and
 * many tests then compare single pixels with the colour patternAt predicts for the cell there.
 * show has to run before m_view is used, and canvas() needs a canvas in the document. Events are
 * processed after changes that move scroll bars or post repaints, so that the next check sees the
 * settled state.
 */
#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestObjects.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/undo/ObjectActions.h"
#include "drawing/view/NetworkView.h"
#include "drawing/view/RangeCommands.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"
#include "utility/bitmap/BitmapBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace drawtest;
using platform::Rect;
using sketchkit::CNetworkView;
using sketchkit::UpdateHint;

using drawtest::kKnit;
// Narrow enough that 20 cells at zoom 12 (240 pixels) run past the right side, while at zoom 3 (60
// pixels) the area beside the canvas still shows.
const QSize kViewSize(200, 150);
// Expected wherever the viewport lies beyond the canvas, or beyond the data rectangle while an
// attach image is shown.
constexpr QRgb kOutside = 0xFF808080;
// The defaults of the main settings' grid colours, which store red lowest.
constexpr QRgb kSmallGrid = 0xFF708090;
constexpr QRgb kBigGrid = 0xFFFFFFFF;
constexpr QRgb kEdge = 0xFF00FFFF;
constexpr QRgb kMiddle = 0xFFFF0000;
// TestView answers this for colour index 0, and a cell drawn as a tip icon shows it when it has no
// icon of its own. It differs from the item colours, so the two ways of painting can be told
// apart.
constexpr QRgb kIconBackground = 0xFFFF00FF;

QRgb itemColor(int index) {
    return kItemColors[static_cast<std::size_t>(index)];
}

// The index of cell (x, y) of the test canvas.
int patternAt(int x, int y) {
    // The result runs from 0 to 4 and changes by 1 along a row and by 2 down a column, so a cell
    // differs from all its neighbours and a shift by one cell shows as a wrong colour. At (4, 3)
    // it is 4 + 6 = 10, which gives index 0.
    return (x + 2 * y) % 5;
}

// A derived view as the pattern views are: it may put the origin at the
// bottom, load tip icons and count its attach-view updates.
class TestView : public CNetworkView {
public:
    using CNetworkView::GetZoomState;
    using CNetworkView::SetAttachImage;

    bool OriginIsTop() override { return originIsTop; }
    void UpdateAttachView() override { ++attachUpdates; }
    // Takes the icons when the view asks for them. The tests fill the list after show and
    // SetHintScale and expect the icons in the next grab. An empty list is reported as nothing
    // loaded.
    bool LoadTipIconList() override {
        m_tipIcons = icons;
        return !icons.empty();
    }
    QColor GetRGB_Color(std::uint8_t index) override {
        return index == 0 ? QColor::fromRgb(kIconBackground) : QColor(Qt::black);
    }
    void NotifyCross(QPoint client) override { crossNotices.push_back(client); }

    bool originIsTop = true;
    int attachUpdates = 0;
    std::vector<QImage> icons;
    std::vector<QPoint> crossNotices;
};

class NetworkView : public StartedStore {
protected:
    // A knit canvas of `size` cells in the pattern above, shown at `zoom`.
    void show(QSize size, float zoom, bool originIsTop = true) {
        CanvasInfoTag& canvas = m_document.addCanvas(kKnit, size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // The indexes go straight into the 8-bit rows, which tells no view; here none
                // exists yet.
                canvas.pBitmap->scanLine(y)[x] = static_cast<uchar>(patternAt(x, y));
            }
        }
        m_view = std::make_unique<TestView>();
        m_view->originIsTop = originIsTop;
        // Document and page are set before the initial update, and the zoom after it, so that the
        // tests find the zoom they asked for whatever the initial update chose. Processing events
        // at the end lets layout and scroll bars settle before the first grab.
        m_view->SetDocument(&m_document);
        m_view->SetPageIndex(0);
        m_view->resize(kViewSize);
        m_view->show();
        m_view->OnInitialUpdate();
        m_view->SetZoom(zoom);
        QCoreApplication::processEvents();
    }

    // Needs a canvas in the document, since front() of an empty list is undefined.
    CanvasInfoTag& canvas() { return *m_document.m_canvases.front(); }

    QImage render() {
        // The grab paints the viewport afresh instead of reading the screen. In RGB32 pixel()
        // returns an opaque 0xFFrrggbb value, which compares directly with the constants above.
        return m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The pixel at the centre of a cell of a whole zoom.
    static QRgb centreOf(const QImage& frame, int zoom, int x, int y) {
        // Holds for an unscrolled view. At zoom 12, cell (4, 3) is read at (54, 42), clear of the
        // grid lines, which take the first pixel of a cell.
        return frame.pixel(x * zoom + zoom / 2, y * zoom + zoom / 2);
    }

    // Declared before m_view so that the view, which was given a pointer to the document, is
    // destroyed first.
    TestDocument m_document;
    std::unique_ptr<TestView> m_view;
};

TEST_F(NetworkView, PaintsNothingOfTheDocumentWithoutAMachineType) {
    // Comes before show, so the view has no machine type from its first paint on.
    m_document.dropMachine();
    show({20, 12}, 1.0f);
    const QImage frame = render();
    const QRgb background =
        m_view->viewport()->palette().color(m_view->viewport()->backgroundRole()).rgb();
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // The assertion ends the test at the first wrong pixel; an expectation could report
            // thousands of them.
            ASSERT_EQ(frame.pixel(x, y), background) << x << ", " << y;
        }
    }
}

TEST_F(NetworkView, PaintsCellsGridAndDataEdgesAtEachZoom) {
    show({20, 12}, 1.0f);
    // Right and bottom are exclusive: the data covers columns 2 to 14 and rows 1 to 9, so its edge
    // lines lie at the start of columns 2 and 15 and of rows 1 and 10.
    canvas().rcData = {2, 1, 15, 10};
    for (const int zoom : {1, 3, 12}) {
        SCOPED_TRACE(zoom);
        m_view->SetZoom(static_cast<float>(zoom));
        const QImage frame = render();
        for (const QPoint cell : {QPoint(0, 0), QPoint(1, 0), QPoint(4, 3), QPoint(13, 9)}) {
            EXPECT_EQ(centreOf(frame, zoom, cell.x(), cell.y()),
                      itemColor(patternAt(cell.x(), cell.y())));
        }
        // At zoom 12 the canvas is wider than the view, and no pixel right of it exists to sample.
        if (20 * zoom < frame.width()) {
            EXPECT_EQ(frame.pixel(20 * zoom + 1, 1), kOutside);  // right of the canvas
        }
        if (zoom < 5) {
            // No grid below the grid size: the first pixel of a cell is the cell.
            EXPECT_EQ(frame.pixel(zoom, 0), itemColor(patternAt(1, 0)));
            // Column 2 is the data's left edge, so this shows that the edge lines go away together
            // with the grid.
            EXPECT_EQ(frame.pixel(2 * zoom, 5 * zoom), itemColor(patternAt(2, 5)));
            continue;
        }
        // Each sample takes the first pixel of a cell in one direction and pixel 5 of a cell in
        // the other, so a single line passes through it. Column 10 is a big-grid line, and row 10
        // is the data's bottom edge, which replaces the big line there.
        EXPECT_EQ(frame.pixel(zoom, 5), kSmallGrid);
        EXPECT_EQ(frame.pixel(10 * zoom, 5), kBigGrid);
        EXPECT_EQ(frame.pixel(2 * zoom, 5 * zoom + 5), kEdge);
        EXPECT_EQ(frame.pixel(15 * zoom, 5 * zoom + 5), kEdge);
        EXPECT_EQ(frame.pixel(5, zoom), kEdge);
        EXPECT_EQ(frame.pixel(5, 10 * zoom), kEdge);
        EXPECT_EQ(frame.pixel(5, 5 * zoom), kSmallGrid);
        // Nothing along column and row 0.
        EXPECT_EQ(frame.pixel(0, 5), itemColor(patternAt(0, 0)));
        EXPECT_EQ(frame.pixel(5, 0), itemColor(patternAt(0, 0)));
    }
}

TEST_F(NetworkView, DrawsTheGridFromTheGridSizeWhileTheFlagAndTheHintAllowIt) {
    show({20, 12}, 5.0f);
    // At zoom 5, pixel (5, 2) is the first one of column 1, where the grid line covers the cell.
    EXPECT_EQ(render().pixel(5, 2), kSmallGrid);
    m_view->SetGridFlag(false);
    EXPECT_EQ(render().pixel(5, 2), itemColor(patternAt(1, 0)));
    m_view->SetGridFlag(true);
    // The view's own flag is on again here, so the hint setting alone hides the grid.
    SetHintParameters(HintGrid, 0);
    EXPECT_EQ(render().pixel(5, 2), itemColor(patternAt(1, 0)));
    SetHintParameters(HintGrid, 1);
    m_view->SetZoom(3.0f);
    EXPECT_EQ(render().pixel(3, 2), itemColor(patternAt(1, 0)));
    // Lowering the grid size to the current zoom brings the lines back in the next grab, with no
    // further call on the view.
    SetMainParameters(MainGridSize, 3);
    EXPECT_EQ(render().pixel(3, 2), kSmallGrid);
}

TEST_F(NetworkView, BigGridRowsCountFromTheBottomWhenTheOriginIsThere) {
    show({20, 30}, 5.0f, false);
    canvas().rcData = {0, 0, 20, 25};
    const QImage frame = render();
    // Rows count up from the data's bottom at row 25: 25 - 10 = 15 and 25 - 20 = 5 are big, while
    // 10 and 20 are ordinary. Pixel 7 lies inside column 1, away from the column lines.
    EXPECT_EQ(frame.pixel(7, 5 * 5), kBigGrid);
    EXPECT_EQ(frame.pixel(7, 15 * 5), kBigGrid);
    EXPECT_EQ(frame.pixel(7, 10 * 5), kSmallGrid);
    EXPECT_EQ(frame.pixel(7, 20 * 5), kSmallGrid);
    EXPECT_EQ(frame.pixel(7, 25 * 5), kEdge);
}

TEST_F(NetworkView, ClientPointsAndCellsConvertAsTheCellsArePainted) {
    show({100, 100}, 3.0f);
    EXPECT_EQ(m_view->ClientToDoc(QPoint(5, 5)), QPoint(1, 1));
    EXPECT_EQ(m_view->ClientToDoc(QPoint(6, 2)), QPoint(2, 0));
    // Thirty pixels are ten cells at zoom 3: client pixel 5 becomes (5 + 30) / 3 = 11, and cell 11
    // starts at 33 - 30 = 3.
    m_view->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(m_view->ClientToDoc(QPoint(5, 5)), QPoint(11, 1));
    EXPECT_EQ(m_view->DocToClient(QPoint(11, 1)), QPoint(3, 3));
    m_view->horizontalScrollBar()->setValue(0);

    m_view->SetZoom(0.5f);
    EXPECT_EQ(m_view->ClientToDoc(QPoint(10, 3)), QPoint(20, 6));
    EXPECT_EQ(m_view->DocToClient(QPoint(20, 6)), QPoint(10, 3));
    // The last pixel across is 9, which is cell 18, and the last one down is 3, which is cell 6.
    // The result's right and bottom lie one past these, at 19 and 7.
    EXPECT_EQ(m_view->ClientToDoc(QRect(0, 0, 10, 4)), (Rect{0, 0, 19, 7}));

    // At a fractional zoom the pixel of a cell shows that cell.
    m_view->SetZoom(1.5f);
    const QImage frame = render();
    for (const QPoint cell : {QPoint(1, 1), QPoint(2, 3), QPoint(7, 4), QPoint(33, 20)}) {
        SCOPED_TRACE(cell.x());
        // Cell starts that fall between pixels have to round up. Cell 7 starts at 10.5; pixel 10
        // would convert back to cell 6 (10 / 1.5 = 6.67), while pixel 11 gives 7.
        const QPoint client = m_view->DocToClient(cell);
        EXPECT_EQ(m_view->ClientToDoc(client), cell);
        EXPECT_EQ(frame.pixel(client), itemColor(patternAt(cell.x(), cell.y())));
    }
}

TEST_F(NetworkView, PagesScrollByTheBigGridAtAnyZoom) {
    show({20, 400}, 3.0f);
    QScrollBar& bar = *m_view->verticalScrollBar();
    // A single step is one cell, 3 pixels at this zoom, and a page is ten cells, 30 pixels.
    EXPECT_EQ(bar.singleStep(), 3);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.value(), 30);
    m_view->SetZoom(0.5f);
    bar.setValue(0);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Ten cells would be just 5 pixels at zoom 0.5; the page step stays at 10.
    EXPECT_EQ(bar.value(), 10);
}

TEST_F(NetworkView, AttachAndPageSizeHintsReadThePageSizeAgain) {
    show({20, 12}, 3.0f);
    for (const UpdateHint hint : {UpdateHint::AttachView, UpdateHint::PageSize}) {
        SCOPED_TRACE(static_cast<int>(hint));
        // The size is changed behind the view's back, so only the hint can make it read the new
        // one.
        canvas().szCanvas = {150, 90};
        m_view->OnUpdate(nullptr, hint, nullptr);
        // The scroll bars come and go after the change.
        QCoreApplication::processEvents();
        // 150 columns at zoom 3 are 450 pixels, and the scroll range is what the viewport leaves
        // uncovered. Zoom and scroll position have to survive the change.
        EXPECT_EQ(m_view->horizontalScrollBar()->maximum(), 450 - m_view->viewport()->width());
        EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 3.0f);
        EXPECT_EQ(m_view->DocToClient(QPoint(1, 1)), QPoint(3, 3));
        // Back at 60 pixels the page fits the view again and no scroll range may remain.
        canvas().szCanvas = {20, 12};
        m_view->OnUpdate(nullptr, hint, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_view->horizontalScrollBar()->maximum(), 0);
    }
    // The attach hint composes the attach image in any case; the size hint
    // only with an attach canvas.
    EXPECT_EQ(m_view->attachUpdates, 2);
    m_view->SetAttachIndex(0);
    m_view->OnUpdate(nullptr, UpdateHint::PageSize, nullptr);
    EXPECT_EQ(m_view->attachUpdates, 3);
}

TEST_F(NetworkView, AnAttachImageShowsInTheDataRectangleInPlaceOfThePage) {
    show({20, 12}, 2.0f);
    canvas().rcData = {2, 1, 15, 10};
    // One pixel stands for one cell, so the image has the size of the canvas.
    QImage composite(20, 12, QImage::Format_RGB32);
    composite.fill(qRgb(10, 200, 30));
    m_view->SetAttachIndex(0);
    m_view->SetAttachImage(&composite, 1);
    const QImage frame = render();
    // (2, 1) and (14, 9) are the first and last data cells. Cells (1, 1) and (15, 9) lie just
    // beyond, and show the outside colour although the page has cells there.
    EXPECT_EQ(centreOf(frame, 2, 2, 1), qRgb(10, 200, 30));
    EXPECT_EQ(centreOf(frame, 2, 14, 9), qRgb(10, 200, 30));
    EXPECT_EQ(centreOf(frame, 2, 1, 1), kOutside);
    EXPECT_EQ(centreOf(frame, 2, 15, 9), kOutside);
}

TEST_F(NetworkView, TheCrossFollowsThePointerUnlessTheSettingsHideIt) {
    show({100, 100}, 1.0f);
    const QImage before = render();
    const QPoint pointer(30, 40);
    // Sending the event directly runs the handler before sendEvent returns and leaves the real
    // pointer alone.
    QMouseEvent move(QEvent::MouseMove, QPointF(pointer), QPointF(pointer), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view->viewport(), &move);
    EXPECT_EQ(m_view->crossNotices, std::vector<QPoint>{pointer});
    // At zoom 1 without scrolling, client pixels and cells are the same numbers, so the pointer
    // position serves as the expected cell too.
    EXPECT_EQ(m_view->GetOldDocCrossPoint(), pointer);
    const QImage after = render();
    for (const QPoint onLine : {QPoint(5, 40), QPoint(30, 7), QPoint(90, 40)}) {
        // The cross is drawn by inversion with 0xC0 in each channel, which flips the top two bits
        // of red, green and blue. Two points lie on the horizontal line and one on the vertical.
        EXPECT_EQ(after.pixel(onLine), before.pixel(onLine) ^ 0x00C0C0C0U);
    }
    // Inverted twice where the lines cross; elsewhere untouched.
    EXPECT_EQ(after.pixel(pointer), before.pixel(pointer));
    EXPECT_EQ(after.pixel(31, 41), before.pixel(31, 41));

    SetMainParameters(MainDisplayCross, 0);
    // With the setting off DrawCross draws nothing and returns false, and the cross drawn earlier
    // is gone from the next grab.
    EXPECT_FALSE(m_view->DrawCross({60, 60}, CNetworkView::kCrossBoth));
    EXPECT_EQ(render().pixel(5, 40), before.pixel(5, 40));
}

TEST_F(NetworkView, MiddleLinesRunDownTheirColumns) {
    show({40, 40}, 3.0f);
    m_view->SetOldDocMiddleLinePoint({4, 0}, {-1, 3});
    // The getter counts the two points from 1.
    EXPECT_EQ(m_view->GetOldDocMiddleLinePoint(1), QPoint(4, 0));
    EXPECT_EQ(m_view->GetOldDocMiddleLinePoint(2), QPoint(-1, 3));
    QImage frame = render();
    // Column 4 starts at pixel 12. The line is one pixel wide and runs down the view, so pixel 13
    // shows the cell again; pixel 110 down is row 110 / 3 = 36.
    EXPECT_EQ(frame.pixel(12, 0), kMiddle);
    EXPECT_EQ(frame.pixel(12, 110), kMiddle);
    EXPECT_EQ(frame.pixel(13, 110), itemColor(patternAt(4, 36)));
    SetHintParameters(HintMiddle, 0);
    EXPECT_EQ(render().pixel(12, 0), itemColor(patternAt(4, 0)));
    // The hint is switched on again first, so that the missing line below is due to the reset
    // alone.
    SetHintParameters(HintMiddle, 1);
    m_view->ResetOldDocMiddleLinePoint();
    EXPECT_EQ(render().pixel(12, 0), itemColor(patternAt(4, 0)));
}

// Sizes are compared first because pixel() must not be asked for a point beyond the image. Going
// through pixel() keeps row padding and the unused byte of RGB32 out of the comparison.
bool samePixels(const QImage& one, const QImage& other) {
    if (one.size() != other.size()) {
        return false;
    }
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The page's 8-bit cells against the same cells in colour as an attach
// image, which the view paints by another path: the pixels agree at every
// zoom and scroll, with the grid, the cross, the middle lines and a
// selection over them, and again after cells change.
TEST_F(NetworkView, CellsShowAsTheSameCellsInColourWithEverythingOverThem) {
    show({300, 200}, 1.0f);
    canvas().rcData = {2, 3, 280, 190};
    TestView reference;
    // The same steps as in show, on the same document and page, so the two views differ only in
    // where their cells come from.
    reference.SetDocument(&m_document);
    reference.SetPageIndex(0);
    reference.resize(kViewSize);
    reference.show();
    reference.OnInitialUpdate();
    QImage colours = canvas().pBitmap->convertToFormat(QImage::Format_RGB32);
    reference.SetAttachImage(&colours, 1);
    // Made through m_view alone. Both views have the same document, and the comparison needs the
    // selection to look the same in each.
    sketchkit::SelectRange(*m_view, {5, 4, 23, 17});
    for (CNetworkView* view :
         {static_cast<CNetworkView*>(m_view.get()), static_cast<CNetworkView*>(&reference)}) {
        // Middle lines belong to a view, as the cross does, so both views are given the same ones.
        view->SetOldDocMiddleLinePoint({9, 0}, {14, 0});
    }
    const auto expectSame = [&] {
        // Zooms 1 to 4 lie below the grid size and 16 above it, so the comparison runs both
        // without and with grid lines.
        for (const int zoom : {1, 2, 3, 4, 16}) {
            for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 51)}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << scroll.x());
                for (CNetworkView* view : {static_cast<CNetworkView*>(m_view.get()),
                                           static_cast<CNetworkView*>(&reference)}) {
                    view->SetZoom(static_cast<float>(zoom));
                    view->ScrollToPosition(scroll);
                    view->DrawCross({45, 33}, CNetworkView::kCrossBoth);
                }
                // The scroll bars come and go with the zoom.
                QCoreApplication::processEvents();
                const QImage expected =
                    reference.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(samePixels(render(), expected));
            }
        }
    };
    expectSame();
    for (int y = 10; y < 60; ++y) {
        for (int x = 20; x < 90; ++x) {
            // The new value differs from patternAt in each row whose number is not a multiple of
            // 5, so a view that went on showing old cells would fail.
            canvas().pBitmap->scanLine(y)[x] = static_cast<uchar>((x + y) % 5);
        }
    }
    // The reference view still has the pointer to colours, so assigning a new image renews what it
    // shows without another SetAttachImage.
    colours = canvas().pBitmap->convertToFormat(QImage::Format_RGB32);
    // Writing through scanLine tells no view, so the redraw has to be asked for.
    m_document.UpdateAllViews(nullptr, UpdateHint::Redraw);
    expectSame();
}

// The view writes its pixels straight into the window's backing store, and
// into a frame buffer for any other device: the window shows what a grab
// paints, with everything over the cells, after zooms, scrolls and edits.
TEST_F(NetworkView, TheWindowShowsWhatAGrabOfTheViewPaints) {
    show({300, 200}, 1.0f);
    canvas().rcData = {2, 3, 280, 190};
    sketchkit::SelectRange(*m_view, {5, 4, 23, 17});
    m_view->SetOldDocMiddleLinePoint({9, 0}, {14, 0});
    const auto shownInWindow = [&] {
        QWidget& viewport = *m_view->viewport();
        // repaint paints at once, where update would wait for the event loop, so the window is up
        // to date when it is read.
        viewport.repaint();
        // The grab takes coordinates of the view's window, and the viewport may start inside the
        // view's frame, so its corner is mapped first.
        const QPoint at = viewport.mapTo(m_view.get(), QPoint());
        return m_view->screen()
            ->grabWindow(m_view->winId(), at.x(), at.y(), viewport.width(), viewport.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto expectSame = [&] {
        for (const int zoom : {1, 2, 5, 16}) {
            for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 51)}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << scroll.x());
                m_view->SetZoom(static_cast<float>(zoom));
                m_view->ScrollToPosition(scroll);
                m_view->DrawCross({45, 33}, CNetworkView::kCrossBoth);
                QCoreApplication::processEvents();
                const QImage window = shownInWindow();
                // A failed assertion leaves just the lambda: the edit and the second round below
                // still run.
                ASSERT_FALSE(window.isNull());
                EXPECT_TRUE(samePixels(window, render()));
            }
        }
    };
    expectSame();
    for (int y = 10; y < 60; ++y) {
        for (int x = 20; x < 90; ++x) {
            canvas().pBitmap->scanLine(y)[x] = static_cast<uchar>((x + y) % 5);
        }
    }
    m_document.UpdateAllViews(nullptr, UpdateHint::Redraw);
    expectSame();
}

TEST_F(NetworkView, CellsBecomeTipIconsFromTheHintScale) {
    // Zoom 20 is at or above the hint scale of 18, which is what turns cells into icons.
    show({10, 7}, 20.0f);
    m_view->SetHintScale(18);
    // Icons for indexes 1 and 3; index 2 has none.
    for (const QRgb colour : {qRgb(0, 0, 0), qRgb(1, 2, 3), qRgb(0, 0, 0), qRgb(40, 50, 60)}) {
        QImage icon(4, 4, QImage::Format_RGB32);
        icon.fill(colour);
        m_view->icons.push_back(icon);
    }
    // A null image keeps its place in the list, so index 3 still finds its own icon.
    m_view->icons[2] = QImage();
    const QImage frame = render();
    const struct {
        int index;
        // Index 0 shows the background although the list holds a black icon for it. The null icon
        // of index 2 and index 4, past the end of the list, fall back to the same colour.
        QRgb shown;
    } cases[] = {{0, kIconBackground},
                 {1, qRgb(1, 2, 3)},
                 {2, kIconBackground},
                 {3, qRgb(40, 50, 60)},
                 // No icon for index 4 in the list.
                 {4, kIconBackground}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.index);
        // Row 0 holds the indexes in column order.
        EXPECT_EQ(centreOf(frame, 20, test.index, 0), test.shown);
    }
    // Zoom 20 is now below the scale, and the plain colour returns.
    m_view->SetHintScale(21);
    EXPECT_EQ(centreOf(render(), 20, 1, 0), itemColor(1));
}

TEST_F(NetworkView, ObjectsShowAsTheIconsOfTheirColours) {
    show({10, 7}, 20.0f);
    m_view->SetHintScale(18);
    for (int index = 0; index < 6; ++index) {
        QImage icon(4, 4, QImage::Format_RGB32);
        // The red channel carries ten times the index, so a pixel tells which icon was drawn: 40
        // means index 4.
        icon.fill(qRgb(index * 10, 1, 2));
        m_view->icons.push_back(icon);
    }
    // Cells (1, 0) and (2, 0) hold indexes 1 and 2 under the object.
    m_document.Add(
        std::make_unique<drawtest::FilledObject>(platform::Rect{1, 0, 3, 2}, kItemColors[4]), 0,
        -1);
    const QImage frame = render();
    // The object was given a colour, not an index; the view has to find index 4 for that colour to
    // choose the icon. The cells below would give red 10 and 20.
    EXPECT_EQ(centreOf(frame, 20, 1, 0), qRgb(40, 1, 2));
    EXPECT_EQ(centreOf(frame, 20, 2, 0), qRgb(40, 1, 2));
    EXPECT_EQ(centreOf(frame, 20, 3, 0), qRgb(30, 1, 2)) << "beside it, the cell's own icon";
}

TEST_F(NetworkView, TheAnimationTimerAnimatesTheObjectsOfThePage) {
    show({20, 12}, 1.0f);
    // The second argument of Add is the page: 0 is the one shown, 1 is another. The pointers stay
    // usable because the document holds the objects.
    auto* onPage = static_cast<TestObject*>(
        m_document.Add(std::make_unique<TestObject>(Rect{0, 0, 2, 2}), 0, -1));
    auto* elsewhere = static_cast<TestObject*>(
        m_document.Add(std::make_unique<TestObject>(Rect{0, 0, 2, 2}), 1, -1));
    QElapsedTimer waited;
    waited.start();
    // Ends at two animations or after five seconds, so a timer that passes the object by ends in a
    // failed expectation and not in an endless wait.
    while (onPage->animations < 2 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(onPage->animations, 2);
    EXPECT_EQ(elsewhere->animations, 0);
}

TEST_F(NetworkView, PrintsThePageToPdfAndOntoAnyPainter) {
    show({20, 12}, 1.0f);
    const QString path = vektest::scratchFolder() + u"page.pdf"_qs;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(m_view->Print(printer));
    EXPECT_TRUE(vektest::readFile(path).startsWith("%PDF-"));

    // 20 x 12 cells in 240 x 180 less the margins: 10 pixels a cell from
    // (20, 30), the rows centred.
    QImage page(240, 180, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    m_view->OnPrint(painter, page.rect());
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    // (10, 90) lies in the left margin, and (120, 25) is above the centred rows, which run from 30
    // to 150. (25, 35) is the middle of the first cell, and (215, 145) that of the last: 20 + 19 *
    // 10 + 5 and 30 + 11 * 10 + 5.
    EXPECT_EQ(page.pixel(10, 90), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(120, 25), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(25, 35), itemColor(patternAt(0, 0)));
    EXPECT_EQ(page.pixel(215, 145), itemColor(patternAt(19, 11)));
}

}  // namespace

namespace {

TEST_F(NetworkView, TheZoomToolClicksAndTheTwoFixedZooms) {
    show({40, 30}, 3.0f);
    m_view->ZoomOriginal();
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 1.0f);
    m_view->ZoomMax();
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(),
                    static_cast<float>(m_view->GetZoomState().maximumZoom()));

    m_view->ZoomOriginal();
    // Sends press and release separately and compares the zoom in between, because the zoom has to
    // change on the release.
    const auto click = [this](QPoint client) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(client), QPointF(client),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        const float before = m_view->GetZoomRatio();
        QCoreApplication::sendEvent(m_view->viewport(), &press);
        EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), before) << "the press does not zoom";
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(client), QPointF(client),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &release);
    };
    m_view->SetSketchkit(sketchkit::kShapeZoom, true, false, false);
    click({10, 10});
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 1.0f);  // no zoom mode: a plain click
    m_view->SetZoomClick(sketchkit::CZoomView::ZoomClick::In);
    click({10, 10});
    // One click goes from 1 to 1.5, and a click with Out goes back the same step.
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 1.5f);
    m_view->SetZoomClick(sketchkit::CZoomView::ZoomClick::Out);
    click({10, 10});
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 1.0f);
    // The current shape is shared through CSketchkit and not kept by the fixture's view, so the
    // zoom tool must not stay current after this test.
    m_view->SetSketchkit(sketchkit::kShapeSelect, false, false, false);

    const QCursor cursor = sketchkit::CZoomView::ZoomCursor();
    EXPECT_FALSE(cursor.pixmap().isNull());
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 11));
}

TEST_F(NetworkView, ObjectsShowOverTheirCellsAndSelectedOnesShowTheirHandles) {
    show({20, 12}, 4.0f);
    sketchkit::CDrawObj* object = m_document.Add(
        std::make_unique<drawtest::FilledObject>(platform::Rect{2, 2, 10, 8}, kItemColors[4]), 0,
        -1);
    m_view->viewport()->repaint();
    QImage frame = render();
    EXPECT_EQ(centreOf(frame, 4, 3, 3), kItemColors[4] | 0xFF000000);
    EXPECT_EQ(centreOf(frame, 4, 12, 3), itemColor(patternAt(12, 3))) << "beside the object";
    // The object is painted over the cells; their stored indexes are untouched until it is
    // embedded.
    EXPECT_EQ(canvas().pBitmap->pixelIndex(3, 3), patternAt(3, 3)) << "the cells stay as they are";

    SetDrawParameters(DrawSingleCopy, 0);  // object mode
    SetDrawParameters(DrawEnabledEmbed, 1);
    m_view->Select(object, false);
    m_view->viewport()->repaint();
    frame = render();
    // Handle 1 sits on the corner of cell (2, 2), at pixel (8, 8): the
    // square round it shows the object's colour inverted.
    EXPECT_EQ(frame.pixel(10, 10), ~kItemColors[4] | 0xFF000000);
    EXPECT_EQ(centreOf(frame, 4, 4, 4), kItemColors[4] | 0xFF000000) << "no handle there";
}

// An object that leaves the document leaves every view's selection: the next
// selection change would otherwise repaint an object the edit deleted.
TEST_F(NetworkView, ObjectsTakenOutOfTheDocumentLeaveTheSelection) {
    show({20, 12}, 4.0f);
    SetDrawParameters(DrawEnabledEmbed, 1);
    auto made =
        std::make_unique<drawtest::FilledObject>(platform::Rect{2, 2, 6, 6}, kItemColors[4]);
    // Taken before the object is moved into the action. The pointer stays good across undo and
    // redo, as the redo brings the same object back and the test selects it again.
    sketchkit::CDrawObj* object = made.get();
    sketchkit::CUndoManager& undo = sketchkit::CSketchkitApp::instance().GetUndoManager();
    // StartAction and ActionFinish enclose one undo step, which Undo and Redo below then move
    // over.
    m_view->StartAction(std::make_unique<sketchkit::CAddAction>(*m_view, 61499, std::move(made)));
    m_view->ActionFinish(false, false);
    m_view->Select(object, false);

    undo.Undo(&m_document, 1);
    EXPECT_TRUE(m_view->GetSelection().empty()) << "an undone add";
    undo.Redo(&m_document, 1);
    m_view->Select(object, false);
    m_view->StartAction(std::make_unique<sketchkit::CDeleteAction>(
        *m_view, 61473, sketchkit::ObjectRefs{object}, false));
    m_view->ActionFinish(false, false);
    EXPECT_TRUE(m_view->GetSelection().empty()) << "a delete";
    // Undoing the delete restores the selection as well, so the redo after it runs with the object
    // selected and has to remove it again.
    undo.Undo(&m_document, 1);
    EXPECT_EQ(m_view->GetSelection(), sketchkit::ObjectRefs{object}) << "back and selected";
    undo.Redo(&m_document, 1);
    EXPECT_TRUE(m_view->GetSelection().empty()) << "a redone delete";

    sketchkit::CDrawObj* range =
        m_document.Add(std::make_unique<drawtest::TestObject>(platform::Rect{1, 1, 3, 3},
                                                              drawtest::ObjectKind::Range),
                       0, -1);
    m_view->Select(range, false);
    // A range leaves here without an action, which is another way out of the document that has to
    // clear the selection.
    m_document.RemoveRangeObj(0, -1);
    EXPECT_TRUE(m_view->GetSelection().empty()) << "a deleted range";
}

TEST_F(NetworkView, APencilStrokeThroughTheViewChangesTheCellsUnderItAndCtrlZRestoresThem) {
    show({20, 12}, 4.0f);
    // A copy of its own, since the stroke changes the canvas.
    const QImage before = canvas().pBitmap->copy();
    sketchkit::DrawObjPropTag properties;
    // The index is what ends up in the cells; the colour is what the shape is drawn with.
    properties.colourIndex = 4;
    properties.colour = kItemColors[4];
    m_document.SetDrawObjProp(properties);
    m_view->SetSketchkit(sketchkit::kShapePencil, false, false, false);
    const auto send = [this](QEvent::Type type, QPoint client, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(client), QPointF(m_view->viewport()->mapToGlobal(client)),
                          Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };
    // Cell (x, y) shows at zoom 4 from pixel (4x, 4y).
    send(QEvent::MouseButtonPress, {9, 9}, Qt::LeftButton);
    send(QEvent::MouseMove, {13, 9}, Qt::LeftButton);
    send(QEvent::MouseMove, {17, 9}, Qt::LeftButton);
    // The buttons of a release event are those still held after it, hence none.
    send(QEvent::MouseButtonRelease, {17, 9}, Qt::NoButton);

    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool stroked = y == 2 && x >= 2 && x <= 4;
            EXPECT_EQ(canvas().pBitmap->pixelIndex(x, y), stroked ? 4 : before.pixelIndex(x, y))
                << x << ", " << y;
        }
    }
    EXPECT_EQ(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapeSelect)
        << "the pencil was not kept";
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(m_view.get(), &undo);
    // A single undo takes back the whole stroke, not just its last cell.
    EXPECT_EQ(*canvas().pBitmap, before);
}

// Clicking cells while "Select Color" shows marks their colours there, and
// the panel's colours then stand for the colour selection.
TEST_F(NetworkView, AClickMarksTheCellsColourInTheShownSelectColorPanel) {
    show({20, 12}, 4.0f);
    m_view->SetSketchkit(sketchkit::kShapeSelect, false, false, false);
    const auto click = [this](QPoint client) {
        // The press alone marks the colour, so no release is sent.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(client),
                          QPointF(m_view->viewport()->mapToGlobal(client)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };
    std::vector<std::uint32_t> indexes;
    click({9, 1});  // cell (2, 0): no panel yet, nothing marked
    m_view->OnColorSelect();
    m_view->GetSelectedColorIndex(indexes, false);
    EXPECT_TRUE(indexes.empty());

    // Pixel (9, 1) is cell (2, 0) with index 2, and the next click adds index (1 + 2) % 5 = 3, so
    // the list reads 2, 3 in the order of the clicks.
    click({9, 1});
    click({5, 5});  // cell (1, 1), colour 3
    m_view->GetSelectedColorIndex(indexes, true);
    EXPECT_EQ(indexes, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(patternAt(2, 0)),
                                                   static_cast<std::uint32_t>(patternAt(1, 1))}));
    // The list starts with an entry so that leaving it alone can be told from emptying it.
    std::vector<std::uint32_t> shielded{7};
    m_view->GetShieldColorIndex(shielded);
    EXPECT_EQ(shielded, (std::vector<std::uint32_t>{7})) << "no shield panel: the list stays";
}

TEST_F(NetworkView, PageMovesStepByTheMoveSettingsTimesTheWholeZoom) {
    SetMoveParameters(0, 7);   // up and down
    SetMoveParameters(1, 10);  // left and right
    show({400, 300}, 2.7f);
    QScrollBar& across = *m_view->horizontalScrollBar();
    QScrollBar& down = *m_view->verticalScrollBar();
    // The whole part of 2.7 is 2, which gives 10 * 2 = 20 pixels across and 7 * 2 = 14 down.
    m_view->OnMovePageRight(false);
    EXPECT_EQ(across.value(), 20) << "zoom 2.7 steps twice the setting";
    m_view->OnMovePageXY(1, -1);
    EXPECT_EQ(across.value(), 0) << "positive moves go towards the origin";
    EXPECT_EQ(down.value(), 14);
    // Already at the left end, so the move stops at 0.
    m_view->OnMovePageLeft(false);
    EXPECT_EQ(across.value(), 0);
    // The flag goes all the way to the end instead of one step.
    m_view->OnMovePageRight(true);
    EXPECT_EQ(across.value(), across.maximum());
    m_view->OnMovePageLeftUp();
    EXPECT_EQ(across.value(), across.maximum() - 20);
    EXPECT_EQ(down.value(), 0);

    m_view->SetZoom(1.5f);
    // The zoom change may have moved the scroll, so it is put back to 0 before the step is
    // measured.
    down.setValue(0);
    m_view->OnMovePageDown(false);
    EXPECT_EQ(down.value(), 7) << "below zoom 2 the step is the setting";
}

TEST_F(NetworkView, CentringOnACellDoesNotDependOnTheScrollBefore) {
    show({400, 300}, 3.0f);
    m_view->OnMovePageMiddle(QPoint(100, 80));
    const QPoint first = m_view->GetScrollPosition();
    // Moves both bars well away, so that a result that depended on the old scroll would differ the
    // second time.
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(500);
    m_view->OnMovePageMiddle(QPoint(100, 80));
    EXPECT_EQ(m_view->GetScrollPosition(), first);
    const QSize client = m_view->viewport()->size();
    // Rounded up for odd sizes: a width of 201 gives 101.
    const QPoint half((client.width() + 1) / 2, (client.height() + 1) / 2);
    EXPECT_EQ(m_view->GetOldScreenCrossPoint(), half);

    const QPoint before = m_view->GetScrollPosition();
    m_view->OnMovePageMiddle(false, true, false);
    EXPECT_EQ(m_view->GetScrollPosition(), before - half) << "left and up by half";
}

TEST_F(NetworkView, ExactZoomsAndTheWheelAboutThePointer) {
    show({400, 300}, 1.0f);
    m_view->OnZoom(3.5f);
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 3.5f);
    m_view->OnViewZoom100();
    // The event carries a fixed point inside the viewport. A delta of 120 is one notch of an
    // ordinary wheel, and a negative one turns towards the user.
    const auto wheel = [this](int delta) {
        QWheelEvent event(QPointF(50, 40), QPointF(m_view->viewport()->mapToGlobal(QPoint(50, 40))),
                          {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };
    wheel(-120);
    EXPECT_FLOAT_EQ(m_view->GetZoomRatio(), 1.0f) << "never below 1";
    wheel(120);
    EXPECT_GT(m_view->GetZoomRatio(), 1.0f);
}

// A pattern view that changes its canvas size by what it is asked.
class SizedView : public TestView {
public:
    // Just records the request and leaves the canvas as it is, so both the change and its undo can
    // be read from the list.
    void ModifyCanvasSize(QPoint anchor, QSize change) override {
        asked.emplace_back(anchor, change);
    }
    std::vector<std::pair<QPoint, QSize>> asked;
};

TEST_F(NetworkView, ACanvasSizeChangeIsOneUndoStep) {
    m_document.addCanvas(kKnit, {20, 12});
    SizedView view;
    view.SetDocument(&m_document);
    view.SetPageIndex(0);
    view.OnInitialUpdate();
    view.AddCanvasSize(4, -2);
    // No action is left open: AddCanvasSize both starts and finishes its step.
    EXPECT_EQ(view.GetPendingAction(), nullptr);
    QStringList names;
    view.GetUndoActionList(names);
    EXPECT_EQ(names, QStringList{u"Do modify canvas size"_qs});
    view.EditUndo(1);
    ASSERT_EQ(view.asked.size(), 2u);
    EXPECT_EQ(view.asked[0], std::make_pair(QPoint(0, 0), QSize(4, -2)));
    // The undo asks for the opposite change at the same anchor.
    EXPECT_EQ(view.asked[1], std::make_pair(QPoint(0, 0), QSize(-4, 2)));
}

TEST_F(NetworkView, ExpandedCellsOfSeveralPlacesAreOneUndoStep) {
    show({20, 12}, 1.0f);
    const QImage before = canvas().pBitmap->copy();
    QImage cells(2, 2, QImage::Format_Indexed8);
    cells.setColorTable(canvasColorTable());
    // For an 8-bit indexed image fill takes the index, not a colour.
    cells.fill(4);
    m_view->DoExpandKnit(
        {{m_view.get(), {1, 1, 3, 3}, cells}, {m_view.get(), {10, 5, 12, 7}, cells}});
    // (2, 2) is the last cell of the first place and (11, 6) that of the second, since right and
    // bottom are exclusive.
    EXPECT_EQ(canvas().pBitmap->pixelIndex(2, 2), 4);
    EXPECT_EQ(canvas().pBitmap->pixelIndex(11, 6), 4);
    QStringList names;
    m_view->GetUndoActionList(names);
    EXPECT_EQ(names, QStringList{u"Expand Knit"_qs});
    m_view->EditUndo(1);
    EXPECT_EQ(*canvas().pBitmap, before);
}

// The paint regions a widget is sent.
class PaintRecorder : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Adds up the regions, as a single invalidation may arrive in several paint events.
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // Lets the event go on to the widget, which still paints itself.
        return false;
    }
    QRegion painted;
};

TEST_F(NetworkView, ARectangleBeingDrawnShowsAsTheIconOfItsColourAndEmbedsAsOneStep) {
    // Keeps the inverted lines of the cross, which would follow the pointer, away from the sampled
    // pixels.
    SetMainParameters(MainDisplayCross, 0);
    show({10, 7}, 20.0f);
    m_view->SetHintScale(18);
    for (int index = 0; index < 6; ++index) {
        QImage icon(4, 4, QImage::Format_RGB32);
        icon.fill(qRgb(index * 10, 1, 2));
        m_view->icons.push_back(icon);
    }
    const QImage before = canvas().pBitmap->copy();
    sketchkit::DrawObjPropTag properties;
    properties.colourIndex = 4;
    properties.colour = kItemColors[4];
    m_document.SetDrawObjProp(properties);
    m_view->SetSketchkit(sketchkit::kShapeRect, false, false, true);
    const auto click = [this](QEvent::Type type, QPoint cell, Qt::MouseButtons held) {
        // The middle of the cell: (4, 3) becomes pixel (90, 70).
        const QPoint client = cell * 20 + QPoint(10, 10);
        QMouseEvent event(type, QPointF(client), QPointF(m_view->viewport()->mapToGlobal(client)),
                          Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->viewport(), &event);
    };
    // Drawn by clicks, not by dragging: the first click sets a corner, the move without a button
    // stretches the box, and the second press finishes it.
    click(QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton);
    click(QEvent::MouseButtonRelease, {1, 1}, Qt::NoButton);
    click(QEvent::MouseMove, {4, 3}, Qt::NoButton);
    const QImage drawing = render();
    EXPECT_EQ(centreOf(drawing, 20, 1, 1), qRgb(40, 1, 2));
    EXPECT_EQ(centreOf(drawing, 20, 4, 3), qRgb(40, 1, 2));
    // Only the outline is drawn, so cell (2, 2) keeps the icon of its own index, (2 + 4) % 5 = 1.
    EXPECT_EQ(centreOf(drawing, 20, 2, 2), qRgb(patternAt(2, 2) * 10, 1, 2)) << "inside it";
    click(QEvent::MouseButtonPress, {4, 3}, Qt::LeftButton);

    // Once finished the shape is written into the cells and no object stays in the document.
    EXPECT_TRUE(m_document.GetObjects().empty());
    EXPECT_EQ(canvas().pBitmap->pixelIndex(4, 3), 4);
    EXPECT_EQ(canvas().pBitmap->pixelIndex(2, 2), before.pixelIndex(2, 2));
    QStringList names;
    m_view->GetUndoActionList(names);
    EXPECT_EQ(names, QStringList{u"Draw rectangle"_qs});
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(m_view.get(), &undo);
    EXPECT_EQ(*canvas().pBitmap, before);
}

// Whatever a line or box of width 1 to 20 paints lies inside the area the
// view redraws for it, so dragging it leaves no stale pixels.
TEST_F(NetworkView, TheRedrawOfAShapeCoversEveryCellItPaints) {
    show({60, 40}, 4.0f);
    // At zoom 20 the canvas takes 1200 x 800 pixels, so the whole of it is in view and no part of
    // the shape is cut off.
    m_view->resize(1300, 900);
    QCoreApplication::processEvents();
    for (const float zoom : {4.0f, 20.0f}) {
        m_view->SetZoom(zoom);
        QCoreApplication::processEvents();
        for (const int kind : {sketchkit::CDrawRect::kLine, sketchkit::CDrawRect::kRectangle,
                               sketchkit::CDrawRect::kArrowLine}) {
            for (const int width : {1, 2, 7, 20}) {
                sketchkit::CDrawRect shape(Rect{25, 18, 33, 24}, kind);
                shape.InitObject(sketchkit::DrawObjPropTag{
                    .lineWidth = static_cast<std::uint8_t>(width), .colour = kItemColors[4]});
                // The ground is transparent, so the bounds found below are those of the shape's
                // own paint.
                QImage cells(60, 40, QImage::Format_ARGB32);
                cells.fill(Qt::transparent);
                {
                    // The inner block ends the painter before the bitmap is read.
                    QPainter painter(&cells);
                    shape.Draw(painter);
                }
                platform::Rect inked{0, 0, 60, 40};
                ASSERT_TRUE(handykit::GetBitmapRect(cells, inked));
                PaintRecorder recorder;
                m_view->viewport()->installEventFilter(&recorder);
                // InvalObj marks the area, and the paint event arrives while events are processed,
                // so the recorder has to be installed before both. Earlier paints were already
                // handled, so they do not count here.
                m_view->InvalObj(shape);
                QCoreApplication::processEvents();
                m_view->viewport()->removeEventFilter(&recorder);
                // The widget cannot be asked to paint beyond its viewport, so only the visible
                // part of the shape is required.
                const QRect painted =
                    m_view->CZoomView::DocToClient(inked).intersected(m_view->viewport()->rect());
                // What remains after the subtraction is area the shape inks but the view did not
                // redraw; it must be empty.
                EXPECT_TRUE((QRegion(painted) - recorder.painted).isEmpty())
                    << "kind " << kind << " width " << width << " zoom " << zoom;
            }
        }
    }
}

}  // namespace
