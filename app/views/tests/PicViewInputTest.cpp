/*
 * Checks how the pattern view answers the pointer, wheel and keys, along with the helpers for view
 * tools, colour search and right drags. The helpers are tested with plain values; the rest runs on
 * a real document whose view is shown in a plain window. Events are sent to the viewport, and
 * their effect is read from the view's own state or from the calls that the recording frame
 * collects as text. SetUp empties that record, and tests clear it again before a step whose calls
 * must be told apart from earlier ones.
 */
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/tests/DocumentDoubles.h"
#include "app/views/CellToolTip.h"
#include "app/views/ColorSearch.h"
#include "app/views/RightDrag.h"
#include "drawing/tools/Sketchkit.h"
#include "machinebase/MachineKinds.h"
#include "platform/messages/WindowMessage.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using tarvex::CPicView;
using tarvex::tagFindColor;

// Must differ from 0, the value the canvases are filled with before cells are set.
constexpr int kColour = 5;

// The ids go up by 1 per column and by 4 per row from 40301, so the bottom right is 40301 + 2 * 4
// + 2 = 40311. The centre has no tool and gives 0, the same answer as a point outside.
TEST(ViewToolNinths, ThePointersNinthNamesTheViewToolAndBordersBelongToTheMiddle) {
    struct Case {
        const char* name;
        QPoint point;
        int tool;
    };
    // The inner borders lie at x 40 and 70 and at y 40 and 60. Points exactly on them count as
    // middle, so x 39 is left and x 71 is right. The last points inside are x 99 and y 79, which
    // makes x 100 outside.
    const QRect client(10, 20, 90, 60);  // thirds of 30 across, 20 down
    for (const Case& c : {
             Case{.name = "top left", .point = {10, 20}, .tool = 40301},
             {.name = "top middle", .point = {55, 25}, .tool = 40302},
             {.name = "top right", .point = {99, 20}, .tool = 40303},
             {.name = "middle left", .point = {39, 50}, .tool = 40305},
             {.name = "centre", .point = {55, 50}, .tool = 0},
             {.name = "middle right", .point = {71, 50}, .tool = 40307},
             {.name = "bottom left", .point = {10, 79}, .tool = 40309},
             {.name = "bottom middle", .point = {55, 61}, .tool = 40310},
             {.name = "bottom right", .point = {99, 79}, .tool = 40311},
             {.name = "left border", .point = {40, 25}, .tool = 40302},
             {.name = "right border", .point = {70, 25}, .tool = 40302},
             {.name = "top border", .point = {15, 40}, .tool = 40305},
             {.name = "bottom border", .point = {15, 60}, .tool = 40305},
             {.name = "outside", .point = {100, 20}, .tool = 0},
         }) {
        EXPECT_EQ(CPicView::ViewToolAt(client, c.point), c.tool) << c.name;
    }
}

// A canvas of 4 x 3 cells, the colour at the cells given.
QImage CanvasWith(std::initializer_list<QPoint> cells) {
    // Indexed8 holds one byte per pixel, so a byte of a scan line is the colour code of one cell.
    QImage canvas(4, 3, QImage::Format_Indexed8);
    canvas.fill(0);
    for (const QPoint cell : cells) {
        canvas.scanLine(cell.y())[cell.x()] = kColour;
    }
    return canvas;
}

// The search starts beside the position, goes through the area row by row and wraps at its end.
// Direction 1 goes forward, while 0 and 2 both go backward. The position itself is not a hit, so a
// colour that stands there alone is not found.
TEST(ColorSearch, RowMajorFromThePositionWrappingAndNeverThePositionItself) {
    struct Case {
        const char* name;
        std::initializer_list<QPoint> cells;
        int direction;
        QPoint position;
        platform::Rect area;
        std::optional<QPoint> found;
    };
    // Right and bottom are exclusive. The position {4, 3} is therefore the corner past the last
    // cell: forward from it comes {0, 0} first, backward {3, 2}.
    const platform::Rect whole{0, 0, 4, 3};
    for (const Case& c : {
             Case{.name = "from the end corner the first cell is the first examined",
            .cells = {{0, 0}, {3, 2}},
            .direction = 1,
            .position = {4, 3},
            .area = whole,
            .found = QPoint(0, 0)},
             {.name = "backward from the end corner the last cell comes first",
             .cells = {{0, 0}, {3, 2}},
             .direction = 2,
             .position = {4, 3},
             .area = whole,
             .found = QPoint(3, 2)},
             {.name = "the start corner itself is passed over",
             .cells = {{0, 0}, {2, 1}},
             .direction = 1,
             .position = {0, 0},
             .area = whole,
             .found = QPoint(2, 1)},
             {.name = "row by row",
             .cells = {{0, 2}, {3, 0}},
             .direction = 1,
             .position = {1, 0},
             .area = whole,
             .found = QPoint(3, 0)},
             {.name = "forward wraps to the first cell",
             .cells = {{1, 0}, {2, 2}},
             .direction = 1,
             .position = {2, 2},
             .area = whole,
             .found = QPoint(1, 0)},
             {.name = "backward wraps to the last cell",
             .cells = {{1, 0}, {2, 2}},
             .direction = 2,
             .position = {1, 0},
             .area = whole,
             .found = QPoint(2, 2)},
             {.name = "direction 0 searches backward",
             .cells = {{1, 0}, {2, 2}},
             .direction = 0,
             .position = {2, 2},
             .area = whole,
             .found = QPoint(1, 0)},
             {.name = "only at the position: not found",
             .cells = {{2, 1}},
             .direction = 1,
             .position = {2, 1},
             .area = whole,
             .found = std::nullopt},
             {.name = "nothing outside the area is read",
             .cells = {{0, 0}, {3, 2}},
             .direction = 1,
             .position = {3, 3},
             .area = {1, 1, 3, 3},
             .found = std::nullopt},
             {.name = "inside a part of the canvas",
             .cells = {{0, 0}, {2, 2}},
             .direction = 1,
             .position = {3, 3},
             .area = {1, 1, 3, 3},
             .found = QPoint(2, 2)},
             {.name = "an empty area",
             .cells = {{0, 0}},
             .direction = 1,
             .position = {0, 0},
             .area = {1, 1, 1, 3},
             .found = std::nullopt},
         }) {
        const tagFindColor find{
            .direction = c.direction, .colour = kColour, .position = c.position, .area = c.area};
        EXPECT_EQ(tarvex::FindColorCell(CanvasWith(c.cells), find), c.found) << c.name;
    }
}

// EndForMenu ends a running drag and answers whether the menu may open. It refuses just after a
// drag that lasted longer than 100 ms, so a slightly shaky click still gets its menu.
TEST(RightDrag, TheMenuStaysClosedOnlyAfterADragOfMoreThan100Milliseconds) {
    using namespace std::chrono_literals;
    // Captured by reference, so adding to it moves the drag's clock without any waiting.
    std::chrono::steady_clock::time_point now{};
    tarvex::RightDrag drag([&now] { return now; });
    EXPECT_TRUE(drag.EndForMenu()) << "a click";

    drag.OnMouseMove(true, {5, 5});
    EXPECT_FALSE(drag.IsDragging()) << "the first move only notes the point";
    drag.OnMouseMove(true, {6, 5});
    ASSERT_TRUE(drag.IsDragging());
    now += 100ms;
    EXPECT_TRUE(drag.EndForMenu()) << "100 ms are not more than the threshold";
    EXPECT_FALSE(drag.IsDragging());

    // The clock stands still between these two moves, so the drag is exactly 101 ms old when it
    // ends.
    drag.OnMouseMove(true, {7, 5});
    drag.OnMouseMove(true, {8, 5});
    now += 101ms;
    EXPECT_FALSE(drag.EndForMenu());
    EXPECT_FALSE(drag.IsDragging());

    // Drops whatever point the drags above have left, so that the next move starts afresh.
    drag.OnMouseMove(false, {});
    drag.OnMouseMove(true, {0, 0});
    drag.OnMouseMove(false, {1, 0});
    // The move without the button has forgotten {0, 0}, so this one is a first move again and
    // merely notes its point.
    drag.OnMouseMove(true, {2, 0});
    EXPECT_FALSE(drag.IsDragging()) << "a move without the button forgets the point";
    drag.OnMouseMove(true, {0, 3});
    EXPECT_TRUE(drag.IsDragging()) << "a point on column 0 counts";
}

// The knit view of a new flat-machine pattern, on screen.
class PicViewInput : public StartedStore {
protected:
    // The machine choice goes into the profile before OnNewDocument, because the document is to be
    // made for that machine. The view is taken from the tabs and activated after that. The calls
    // are cleared last, so that those made during the set-up don't reach a test.
    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        // Three icons are enough to tell the palette's set from the 256 numbered ones by its
        // count.
        m_frame.tipIcons.assign(3, QImage(4, 4, QImage::Format_RGB32));
        tarvex::StoreMachineChoice(m_profile, {Plugin(), u"MV-60 3S"_qs, kFlatMachine}, true);
        ASSERT_TRUE(m_document.OnNewDocument());
        m_window.TabView()->show();
        m_view = m_window.tabs.front();
        m_view->OnPageActivate();
        m_frame.calls.clear();
    }

    static QString Plugin() { return QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs); }

    // This is the document's live bitmap: a write through the reference changes the cell at once,
    // without a drawing tool.
    QImage& Canvas() { return *m_document.GetCanvasInfo(m_view->GetViewType())->pBitmap; }
    // The type must belong to one of the window's tabs, as the result of the search is
    // dereferenced directly.
    CPicView& Tab(const QString& viewType) {
        const auto tab =
            std::find_if(m_window.tabs.begin(), m_window.tabs.end(),
                         [&](CPicView* view) { return view->GetViewType() == viewType; });
        return **tab;
    }
    // Hands out the machine's own bar, not a copy. Tests change its view type to see other cases
    // and must set it back before they check something that relies on a knit bar.
    stitchbed::ColorBarInfoTag& KnitBar() {
        for (const auto& bar : *m_document.GetStitchbed()->GetColorBarList()) {
            if (bar->strViewType == u"VIEW_TYPE_KNIT") {
                return *bar;
            }
        }
        throw std::logic_error("no knit bar");
    }
    // The lookup throws for a code that has no item, so call it with defined codes only.
    QString ItemName(int code) {
        return m_document.GetColorItemDefMap(m_view->GetViewType())
            ->at(static_cast<std::uint8_t>(code))
            ->strName;
    }
    QPoint Scroll() const { return m_view->GetScrollPosition(); }

    // A delta of 120 is one notch of a usual wheel, positive when turned away from the user. The
    // event goes to the centre of the viewport and is handled before the call returns.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPoint client = m_view->viewport()->rect().center();
        QWheelEvent event(client, m_view->viewport()->mapToGlobal(client), {}, {0, delta},
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    // A move has no button of its own; those held down are passed separately, as Qt expects.
    void Move(QPoint client, Qt::MouseButtons held = Qt::NoButton) {
        QMouseEvent event(QEvent::MouseMove, client, m_view->viewport()->mapToGlobal(client),
                          Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    // Sends one half of a click, so a test can act between press and release. The list of held
    // buttons contains the button during a press but no longer during its release.
    void Click(QEvent::Type type, Qt::MouseButton button) {
        const QPoint client = m_view->viewport()->rect().center();
        QMouseEvent event(type, client, m_view->viewport()->mapToGlobal(client), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    // The wheel at a point of the view's own window.
    bool WheelAt(QPoint inView, int delta) {
        // Calls the handler directly because its answer is wanted, which a sent event would not
        // hand back. The handler takes a global position.
        return m_view->OnMouseWheel(Qt::NoModifier, delta, m_view->mapToGlobal(inView));
    }

    // The order of these members matters: the document is given pointers to the profile and the
    // frame, and the window refers to the document. Members are destroyed in reverse, so each one
    // outlives those that use it.
    tarvex::ApplicationProfile m_profile{registry()};
    vektest::RecordingFrame m_frame;
    tarvex::CTarvexDoc m_document{{&m_profile, vektest::programFolder(), &m_frame}};
    vektest::PlainWindow m_window{m_document};
    CPicView* m_view = nullptr;
};

// The added (2, 2) puts the pointer inside the cell rather than on its corner. Cell (3, 2) appears
// as column 4 because the pane counts from 1.
TEST_F(PicViewInput, AMoveShowsTheCellsColourAndPositionAndTheDrawingsSize) {
    m_view->OnZoom(8);
    m_view->ScrollToPosition({0, 0});
    Canvas().scanLine(2)[3] = kColour;
    Move(m_view->DocToClient(QPoint(3, 2)) + QPoint(2, 2));
    EXPECT_TRUE(m_frame.calls.contains(u"colour pane %1"_qs.arg(kColour)));
    EXPECT_EQ(m_frame.calls.filter(u"cursor pane (4, "_qs).size(), 1) << "counted from 1";
    EXPECT_TRUE(m_frame.calls.contains(u"selection pane 0x0"_qs));

    m_view->OnZoomFull();
    // At full zoom the far corner of the viewport lies past the canvas, which the assertion makes
    // sure of. There is no colour to report there, while the size of the selection is still shown.
    const QPoint beyond = m_view->viewport()->rect().bottomRight();
    ASSERT_FALSE(Canvas().rect().contains(m_view->ClientToDoc(beyond)));
    m_frame.calls.clear();
    Move(beyond);
    EXPECT_TRUE(m_frame.calls.filter(u"colour pane"_qs).isEmpty()) << "off the canvas";
    EXPECT_FALSE(m_frame.calls.filter(u"selection pane"_qs).isEmpty());
}

// With the left button held the same move must not recentre the navigator. Centring the view by
// command does so without any pointer move.
TEST_F(PicViewInput, TheZoomNavigatorFollowsThePointerWhileTheLeftButtonIsUp) {
    m_view->OnZoom(8);
    m_view->ScrollToPosition({0, 0});
    const QPoint client = m_view->DocToClient(QPoint(3, 2)) + QPoint(2, 2);
    Move(client);
    EXPECT_TRUE(m_frame.calls.contains(u"centre navigator 3, 2"_qs));

    m_frame.calls.clear();
    Move(client, Qt::LeftButton);
    EXPECT_TRUE(m_frame.calls.filter(u"centre navigator"_qs).isEmpty());

    m_view->OnCenterOnLogPt({40, 30});
    EXPECT_TRUE(m_frame.calls.contains(u"centre navigator 40, 30"_qs)) << "centring the view";
}

// The key event carries no position, so the cursor itself is placed first and the view looks up
// where it stands. Two pixels in from a corner is well within the outer ninth.
TEST_F(PicViewInput, SpaceSelectsTheViewToolOfThePointersNinth) {
    const QRect client = m_view->viewport()->rect();
    for (const auto& [point, call] :
         {std::pair{client.topLeft() + QPoint(2, 2), u"view tool 40301"_qs},
          {client.bottomRight() - QPoint(2, 2), u"view tool 40311"_qs}}) {
        QCursor::setPos(m_view->viewport()->mapToGlobal(point));
        Key(Qt::Key_Space);
        EXPECT_EQ(m_frame.calls.last(), call);
    }
    // Both key presses share one check: the record must still be empty after the centre and after
    // a point outside the viewport.
    m_frame.calls.clear();
    QCursor::setPos(m_view->viewport()->mapToGlobal(client.center()));
    Key(Qt::Key_Space);
    QCursor::setPos(m_view->viewport()->mapToGlobal(client.bottomRight() + QPoint(40, 40)));
    Key(Qt::Key_Space);
    EXPECT_TRUE(m_frame.calls.isEmpty()) << "the centre and outside select nothing";
}

// Comparing the whole list also proves that neither key causes a further call and that the order
// is kept.
TEST_F(PicViewInput, DigitsTypeAColourNumberAndTabBringsBackTheRememberedColour) {
    m_frame.calls.clear();
    Key(Qt::Key_7);
    Key(Qt::Key_Tab);
    EXPECT_EQ(m_frame.calls, (QStringList{u"colour digit 7"_qs, u"restore colour"_qs}));
}

// One notch changes the zoom by 1: up from 2 to 3, then down to 2 and 1, where it stays. A zoom of
// 0.5, set by other means, is left as it is instead of being raised to 1.
TEST_F(PicViewInput, TheWheelZoomsByWheelModeAndNeverBelow1) {
    SetMainParameters(MainWheelMode, 1);
    m_view->OnZoom(2);
    Wheel(120);
    EXPECT_EQ(m_view->GetZoomRatio(), 3.0f);
    for (const float zoom : {2.0f, 1.0f, 1.0f}) {
        Wheel(-120);
        EXPECT_EQ(m_view->GetZoomRatio(), zoom);
    }
    m_view->OnZoom(0.5f);
    Wheel(-120);
    EXPECT_EQ(m_view->GetZoomRatio(), 0.5f) << "a zoom below 1 is not made smaller";
}

// A negative delta moves towards larger coordinates. Shift and Ctrl alike turn the movement
// sideways, and the zoom must not change in this mode.
TEST_F(PicViewInput, WithoutWheelModeTheWheelAndThePageKeysMoveThePage) {
    SetMainParameters(MainWheelMode, 0);
    m_view->OnZoom(8);
    m_view->ScrollToPosition({40, 40});
    // The expected scroll is in pixels, so it follows from the zoom set above; change both
    // together.
    const int step = 8;  // one cell of the Move setting at zoom 8
    struct Case {
        const char* name;
        int delta;
        Qt::KeyboardModifiers modifiers;
        QPoint move;
    };
    for (const Case& c : {Case{"down", -120, Qt::NoModifier, {0, step}},
                          {"up", 120, Qt::NoModifier, {0, -step}},
                          {"right with Shift", -120, Qt::ShiftModifier, {step, 0}},
                          {"left with Ctrl", 120, Qt::ControlModifier, {-step, 0}}}) {
        const QPoint before = Scroll();
        Wheel(c.delta, c.modifiers);
        EXPECT_EQ(Scroll() - before, c.move) << c.name;
    }
    EXPECT_EQ(m_view->GetZoomRatio(), 8.0f);

    const QPoint before = Scroll();
    Key(Qt::Key_PageDown);
    // The scroll bar could react to the key as well, and the view would then move further than
    // these 8 pixels.
    EXPECT_EQ(Scroll(), before + QPoint(0, step)) << "one move, not a page of the bar too";
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Scroll(), before);
}

// Wheel mode is on, so a notch over the cells would zoom. Over a bar it scrolls that bar by one
// single step instead, and the zoom stays 8. The corner between the bars and points outside the
// view are not handled.
TEST_F(PicViewInput, OverTheScrollBarsTheWheelScrollsALineAndOnTheCornerItAnswersFalse) {
    SetMainParameters(MainWheelMode, 1);
    m_view->OnZoom(8);
    QCoreApplication::processEvents();  // the bars show
    m_view->ScrollToPosition({40, 40});
    // The viewport's area in coordinates of the whole view, which is what WheelAt takes. Three
    // pixels past its right or bottom edge is on a bar, and past both is the corner.
    const QRect cells(m_view->viewport()->mapTo(m_view, QPoint(0, 0)), m_view->viewport()->size());
    const QScrollBar& vertical = *m_view->verticalScrollBar();
    const QScrollBar& horizontal = *m_view->horizontalScrollBar();

    EXPECT_TRUE(WheelAt({cells.right() + 3, cells.center().y()}, -120));
    EXPECT_EQ(Scroll(), QPoint(40, 40 + vertical.singleStep()));
    EXPECT_TRUE(WheelAt({cells.center().x(), cells.bottom() + 3}, 120));
    EXPECT_EQ(Scroll(), QPoint(40 - horizontal.singleStep(), 40 + vertical.singleStep()));
    EXPECT_EQ(m_view->GetZoomRatio(), 8.0f) << "WheelMode counts over the cells only";

    EXPECT_FALSE(WheelAt({cells.right() + 3, cells.bottom() + 3}, -120)) << "the corner";
    EXPECT_FALSE(WheelAt({-5, 10}, -120)) << "outside the view";

    // This event goes to the bar itself, not through the view's handler. By default Qt scrolls
    // three lines per notch, so a single step shows that the view has taken over.
    const QPoint onBar = vertical.rect().center();
    QWheelEvent event(onBar, vertical.mapToGlobal(onBar), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const int before = vertical.value();
    QApplication::sendEvent(m_view->verticalScrollBar(), &event);
    EXPECT_EQ(vertical.value(), before + vertical.singleStep()) << "one line, not the bar's three";
}

// From zoom 4 the first press goes to 1 and the second to the largest zoom. Its value isn't fixed
// here; that a further OnZoomIn changes nothing proves it is the limit.
TEST_F(PicViewInput, TheMiddleButtonTogglesBetweenZoom1AndTheLargestZoom) {
    m_view->OnZoom(4);
    Click(QEvent::MouseButtonPress, Qt::MiddleButton);
    EXPECT_EQ(m_view->GetZoomRatio(), 1.0f);
    Click(QEvent::MouseButtonPress, Qt::MiddleButton);
    const float largest = m_view->GetZoomRatio();
    EXPECT_GT(largest, 4.0f);
    m_view->OnZoomIn(1.0f, false);
    EXPECT_EQ(m_view->GetZoomRatio(), largest);
}

// Platforms may send the context request while the button is still down, when it isn't known yet
// whether a drag follows. The request is therefore sent between press and release, and the tool
// must remain the pencil until the release.
TEST_F(PicViewInput, TheContextRequestOfAClickWaitsForTheRightButtonsRelease) {
    m_view->SetSketchkit(sketchkit::kShapePencil, true, false, false);
    Click(QEvent::MouseButtonPress, Qt::RightButton);
    const QPoint client = m_view->viewport()->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, client,
                              m_view->viewport()->mapToGlobal(client));
    QApplication::sendEvent(m_view->viewport(), &request);
    EXPECT_EQ(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapePencil);
    bool menuShown = false;
    // Has to be set up before the release, which brings up the menu; the callback notes the menu
    // and closes it so that the test can go on.
    vektest::whenPopupAppears<QMenu>([&menuShown](QMenu& menu) {
        menuShown = true;
        menu.close();
    });
    Click(QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapeSelect)
        << "a click without a drag asks for the menu, which leaves the tool";
}

// The found cell is written back into the request, so each search continues from the last hit. The
// test relies on this: the second search starts at the cell just found and, as it is the only one,
// fails.
TEST_F(PicViewInput, AFoundColourIsNotedAndItsPatternRowBlinksWithoutChangingTheCanvas) {
    QImage& canvas = Canvas();
    const platform::Rect area{2, 3, 6, 7};
    // Clears the area first, so that the cell set below is its only match whatever the new pattern
    // holds there.
    for (int y = area.top; y < area.bottom; ++y) {
        std::fill_n(canvas.scanLine(y) + area.left, area.width(), 0);
    }
    canvas.scanLine(5)[4] = kColour;
    // QImage shares its data until one side is written to, so this copy keeps the old pixels if
    // the canvas changes later.
    const QImage before = canvas;
    tagFindColor find{.direction = 1, .colour = kColour, .position = {6, 7}, .area = area};
    const auto send = [&] {
        return platform::sendWindowMessage(m_view, CPicView::kFindColorMessage,
                                           reinterpret_cast<std::uintptr_t>(&find), 0, nullptr);
    };
    EXPECT_EQ(send(), CPicView::kColorFound);
    EXPECT_EQ(find.position, QPoint(4, 5));
    // Row 5 from the top is height - 1 - 5 from the bottom: 94 on a canvas 100 rows high. Counted
    // within the area, which ends at 7, it would be 1.
    EXPECT_EQ(m_view->GetBlinkRows(), std::vector<int>{canvas.height() - 1 - 5})
        << "the row counted from the bottom origin, not within the area";
    m_view->OnBlinkTimer();
    EXPECT_TRUE(m_view->IsBlinkShown());
    EXPECT_EQ(canvas, before);

    EXPECT_EQ(send(), CPicView::kColorNotFound) << "the only cell is the position";
    // A colour of -1 and an area one column too wide are refused before any search, with an answer
    // distinct from "not found".
    find.colour = -1;
    EXPECT_EQ(send(), CPicView::kCannotSearch);
    find.colour = kColour;
    find.area = {0, 0, canvas.width() + 1, 2};
    EXPECT_EQ(send(), CPicView::kCannotSearch) << "an area beyond the canvas";
}

// The first and last cells can't reach the middle of the view because the scroll range ends before
// that. Cross and pointer must be on the cell itself, not in the centre of the view, so both are
// converted back to cells and compared.
TEST_F(PicViewInput, CentringOnACellPutsTheCrossOnItAlsoWhereTheScrollStopsShort) {
    m_view->OnZoom(8);
    const QSize cells = m_document.GetSize(m_view->GetPageIndex());
    for (const QPoint cell : {QPoint(cells.width() / 2, cells.height() / 2), QPoint(0, 0),
                              QPoint(cells.width() - 1, cells.height() - 1)}) {
        const tarvex::CenterCellTag centre{.x = cell.x(), .y = cell.y(), .movePointer = true};
        platform::sendWindowMessage(m_view, CPicView::kCenterCellMessage,
                                    reinterpret_cast<std::uintptr_t>(&centre), 0, nullptr);
        EXPECT_EQ(m_view->ClientToDoc(m_view->GetOldScreenCrossPoint()), cell);
        EXPECT_EQ(m_view->ClientToDoc(m_view->viewport()->mapFromGlobal(QCursor::pos())), cell);
    }
}

}  // namespace

namespace {

// Follows one tip through its life: shown by a move, hidden by a key, shown again, then held back
// by the hint setting and by the canvas edge. The reference stays valid throughout, as the view
// reuses the same tip window.
TEST_F(PicViewInput, TheCellTipTellsTheMachinesTextWithTheStitchIconAndHidesForAKey) {
    m_view->OnZoom(8);
    m_view->ScrollToPosition({0, 0});
    Canvas().scanLine(2)[3] = kColour;
    Move(m_view->DocToClient(QPoint(3, 2)) + QPoint(2, 2));
    const tarvex::CCellToolTip& tip = m_view->GetCellTip();
    ASSERT_TRUE(tip.IsActive());
    // The pane's text has two lines: the first is the tip's text and the second, code and item
    // name, its description.
    const QStringList lines = m_frame.calls.filter(u"cursor pane"_qs).last().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(u"cursor pane "_qs + tip.GetText(), lines[0]);
    EXPECT_EQ(lines[1], u"%1: %2"_qs.arg(kColour).arg(ItemName(kColour)));
    EXPECT_EQ(tip.GetDesrciption(), lines[1]);
    EXPECT_EQ(tip.GetIcon(), kColour);
    EXPECT_EQ(tip.imageCount(), m_frame.tipIcons.size()) << "the icons of the palette's bar";
    // The icons are fetched from the frame once. The same count after the tip has been hidden and
    // shown again proves they are not requested anew.
    EXPECT_EQ(m_frame.calls.count(u"tip icons VIEW_TYPE_KNIT"_qs), 1);

    Key(Qt::Key_Left);
    EXPECT_FALSE(tip.IsActive()) << "a key hides the tip";
    EXPECT_FALSE(tip.isVisible());
    // Another pixel of the same cell, so the tip returns although the pointer has not reached a
    // new cell.
    Move(m_view->DocToClient(QPoint(3, 2)) + QPoint(3, 3));
    EXPECT_TRUE(tip.IsActive()) << "the next move shows it again";
    EXPECT_EQ(m_frame.calls.count(u"tip icons VIEW_TYPE_KNIT"_qs), 1) << "the icons are kept";

    SetHintParameters(HintDisplay, 0);
    Move(m_view->DocToClient(QPoint(2, 2)) + QPoint(2, 2));
    EXPECT_FALSE(tip.IsActive()) << "tips switched off";

    SetHintParameters(HintDisplay, 1);
    m_view->OnZoomFull();
    Move(m_view->viewport()->rect().bottomRight());
    EXPECT_FALSE(tip.IsActive()) << "no machine text off the canvas";
    // Calls the tip directly, since a real move off the canvas shows none; a cell without a code
    // must give icon -1.
    m_view->ShowCellTip(u"beyond"_qs, -1, {500, 500}, {});
    EXPECT_EQ(tip.GetIcon(), -1) << "no stitch icon off the canvas";
}

// A name needs three things: a code from 0 to 255, a bar that lists it for this view or for every
// view, and a canvas with colour items. Each check takes one of them away and expects an empty
// name.
TEST_F(PicViewInput, TheColourItemNameIsTheCodesItemWhenABarOfTheViewListsIt) {
    stitchbed::ColorBarInfoTag& bar = KnitBar();
    // The code in slot 6 of the bar is not 6, so a lookup that mixed up slot and code would return
    // a different item.
    const int listedOffPosition = bar.byColors[6];
    ASSERT_NE(listedOffPosition, 6);
    EXPECT_EQ(m_view->GetColorItemName(listedOffPosition), ItemName(listedOffPosition))
        << "the cell holds the item's code, not a bar position";
    EXPECT_EQ(m_view->GetColorItemName(246), QString()) << "an item that no bar lists";
    for (const int outside : {-1, 256}) {
        EXPECT_EQ(m_view->GetColorItemName(outside), QString()) << outside;
    }

    bar.strViewType = u"VIEW_TYPE_ALL"_qs;
    EXPECT_EQ(m_view->GetColorItemName(kColour), ItemName(kColour)) << "a bar for every view";
    bar.strViewType = u"VIEW_TYPE_PAT"_qs;
    EXPECT_EQ(m_view->GetColorItemName(kColour), QString()) << "only another view's bars";
    // Set back so that the next check can fail for the canvas flag alone and not for the missing
    // bar.
    bar.strViewType = u"VIEW_TYPE_KNIT"_qs;

    m_document.GetCanvasInfo(m_view->GetViewType())->bColorItems = false;
    EXPECT_EQ(m_view->GetColorItemName(kColour), QString()) << "a canvas without colour items";
}

// Icons are stricter than names: a bar for every view gives names but no icons. A canvas without
// colour items does without the palette and numbers its icons by code.
TEST_F(PicViewInput, AViewWithoutABarOfItsOwnTypeHasNoIconsAndOneWithoutColourItemsNumbersThem) {
    stitchbed::ColorBarInfoTag& bar = KnitBar();
    EXPECT_EQ(m_view->GetColorBarBitmapId(), static_cast<int>(bar.nBitmapId));

    bar.strViewType = u"VIEW_TYPE_ALL"_qs;
    EXPECT_EQ(m_view->GetColorBarBitmapId(), -1) << "only a bar of exactly the view's type";
    m_view->ShowCellTip(u"(1, 1)"_qs, kColour, {0, 0}, {});
    EXPECT_EQ(m_view->GetCellTip().GetIcon(), -1);
    // Without a bar of its own type the view has neither an icon nor a list of images, though the
    // tip itself can still be shown.
    EXPECT_EQ(m_view->GetCellTip().imageCount(), 0u);
    bar.strViewType = u"VIEW_TYPE_KNIT"_qs;

    CPicView& jacquard = Tab(u"VIEW_TYPE_JACQUARD"_qs);
    ASSERT_FALSE(m_document.GetCanvasInfo(jacquard.GetViewType())->bColorItems);
    jacquard.ShowCellTip(u"(1, 1)"_qs, kColour, {0, 0}, {});
    EXPECT_EQ(jacquard.GetCellTip().GetIcon(), kColour);
    EXPECT_EQ(jacquard.GetCellTip().imageCount(), 256u) << "a numbered icon for every code";
    // The numbered icons are made without asking the frame, so no request for this view type may
    // be recorded.
    EXPECT_FALSE(m_frame.calls.contains(u"tip icons VIEW_TYPE_JACQUARD"_qs));
}

}  // namespace
