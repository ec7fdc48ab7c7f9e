/*
 * Sends synthetic mouse and context-menu events to the buttons of a two-page tool box and checks
 * what the box reports. RecordingToolBox overrides the box's virtual callbacks and stores every
 * call as a Click, so a test compares one whole sequence instead of single flags. Repeating is
 * driven by a timer fired by hand, which makes the interval sequence checkable without waiting.
 * The fixture keeps the recorded intervals and a plain pointer to that timer, while the timer
 * object itself is handed to the second page.
 */
#include "app/workspace/CustomToolBoxEx.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

// Fires by hand; remembers every interval it was started with.
class ManualTimer final : public RepeatTimer {
public:
    explicit ManualTimer(std::vector<int>& starts) : m_starts(starts) {}
    void start(int milliseconds, std::function<void()> onTimeout) override {
        m_starts.push_back(milliseconds);
        m_pending = std::move(onTimeout);
    }
    // Touches only the pending callback. The fixture destroys its interval list before the box, so
    // a stop during the box's destruction must not record anything.
    void stop() override { m_pending = nullptr; }
    // Returns false when nothing is pending, which is how the tests see that a repeat was stopped.
    bool fire() {
        if (!m_pending) {
            return false;
        }
        // The callback is taken out before it runs, because a repeating button calls start() again
        // from inside it. Clearing m_pending afterwards would wipe out the newly set callback.
        std::exchange(m_pending, nullptr)();
        return true;
    }

private:
    std::vector<int>& m_starts;
    std::function<void()> m_pending;
};

// The defaulted comparison is what lets EXPECT_EQ compare whole vectors, so order and duplicates
// count too.
struct Click {
    int page;
    int index;
    bool alternative;
    bool operator==(const Click&) const = default;
};

class RecordingToolBox : public CCustomToolBoxEx {
public:
    void OnClickTool(int page, int index) override { clicks.push_back({page, index, false}); }
    void OnClickToolAlt(int page, int index) override { clicks.push_back({page, index, true}); }
    // The position is dropped. `alternative` has no meaning for a menu and stays false in these
    // records.
    bool OnShowToolboxMenu(QPoint, int page, int index) override {
        menus.push_back({page, index, false});
        return true;
    }
    std::vector<Click> clicks;
    std::vector<Click> menus;
};

QList<QIcon> images(int count) {
    QList<QIcon> icons;
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap(16, 16);
        // Hues step by 30, so 12 images end at 330. A thirteenth would ask for 360, which is
        // outside the range of QColor.
        pixmap.fill(QColor::fromHsv(i * 30, 200, 200));
        icons.append(QIcon(pixmap));
    }
    return icons;
}

void mouse(QWidget& widget, QEvent::Type type, QPoint at = {4, 4},
           Qt::MouseButton button = Qt::LeftButton) {
    // Qt reports the buttons still down after the event, so a release carries none, while a move
    // keeps the button held and counts as a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so a test can check the result on its next line.
    QApplication::sendEvent(&widget, &event);
}

void rightClick(QWidget& widget) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, {4, 4}, widget.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&widget, &event);
}

// Two pages of three buttons: page 0 latches (tool modes), page 1 springs
// back and repeats (view actions).
class ToolBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            box.AddToolsPageFromImages(u"Tools"_qs, images(3), {16, 16}, {u"a"_qs, u"b"_qs}, {}));
        ASSERT_TRUE(box.AddToolsPageFromImages(u"Views"_qs, images(3), {16, 16}, {},
                                               {false, false, false}));
        auto timer = std::make_unique<ManualTimer>(starts);
        // The plain pointer must be taken before the move below. It is good only as long as the
        // second page keeps the timer.
        repeatTimer = timer.get();
        views().SetRepeat(true);
        views().SetRepeatTimer(std::move(timer));
        box.resize(200, 400);
        box.show();
    }
    CCustomToolBoxPage& tools() { return *box.GetPage(0); }
    // Looks the page up by position, so after RemovePage(1) this would name a different page.
    CCustomToolBoxPage& views() { return *box.GetPage(1); }

    RecordingToolBox box;
    std::vector<int> starts;
    ManualTimer* repeatTimer = nullptr;
};

TEST_F(ToolBoxTest, PagesAreBuiltFromImagesLabelsAndStates) {
    ASSERT_EQ(box.GetPageCount(), 2);
    EXPECT_EQ(tools().GetButtonCount(), 3);
    EXPECT_EQ(tools().GetSelected(), -1);  // a tool box's page selects nothing by itself
    // A shorter label list leaves the later buttons without a label, a
    // shorter state list leaves them latching.
    EXPECT_EQ(tools().GetButton(1)->toolTip(), u"b"_qs);
    EXPECT_EQ(tools().GetButton(2)->toolTip(), u""_qs);
    EXPECT_TRUE(tools().GetButton(2)->IsLatching());
    EXPECT_FALSE(views().GetButton(2)->IsLatching());
    // A missing image file and an empty image list are both refused, and neither leaves an empty
    // page behind.
    EXPECT_FALSE(box.AddToolsPage(u""_qs, u":/none.png"_qs, 16, {}, {}));
    EXPECT_FALSE(box.AddToolsPageFromImages(u"Empty"_qs, {}, {16, 16}, {}, {}));
    EXPECT_EQ(box.GetPageCount(), 2);
}

TEST_F(ToolBoxTest, LatchingButtonStaysPressedAndOneShotSpringsBack) {
    mouse(*tools().GetButton(1), QEvent::MouseButtonPress);
    mouse(*tools().GetButton(1), QEvent::MouseButtonRelease);
    EXPECT_TRUE(tools().GetButton(1)->IsPressed());
    mouse(*tools().GetButton(2), QEvent::MouseButtonPress);
    mouse(*tools().GetButton(2), QEvent::MouseButtonRelease);
    // Latching buttons of one page exclude each other: pressing button 2 releases button 1, which
    // becomes the previous selection.
    EXPECT_FALSE(tools().GetButton(1)->IsPressed());
    EXPECT_TRUE(tools().GetButton(2)->IsPressed());
    EXPECT_EQ(tools().GetPreviousSelected(), 1);

    // A one-shot button springs back on the release even off the button.
    mouse(*views().GetButton(0), QEvent::MouseButtonPress);
    EXPECT_TRUE(views().GetButton(0)->IsPressed());
    mouse(*views().GetButton(0), QEvent::MouseButtonRelease, {500, 500});
    EXPECT_FALSE(views().GetButton(0)->IsPressed());

    // Three presses give three clicks. The last release fell outside the button and its click is
    // still listed, so a click does not depend on where the button is let go.
    EXPECT_EQ(box.clicks, (std::vector<Click>{{0, 1, false}, {0, 2, false}, {1, 0, false}}));
}

TEST_F(ToolBoxTest, HeldButtonRepeatsAtShrinkingIntervals) {
    CCustomToolBoxButton& held = *views().GetButton(2);
    mouse(held, QEvent::MouseButtonPress);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(repeatTimer->fire());
    }
    // The press starts the timer with 600 and each repeat starts it again, hence eight entries for
    // seven firings. Each step is two thirds of the last, rounded down: 400 gives 266, then 177,
    // 118 and 78. There it stays, though another step would give 52.
    EXPECT_EQ(starts, (std::vector<int>{600, 400, 266, 177, 118, 78, 78, 78}));
    EXPECT_EQ(box.clicks.size(), 8u);  // the press and seven repeats

    // Leaving the button stops the repeat; a new press starts at 600 again.
    mouse(held, QEvent::MouseMove, {500, 500});
    EXPECT_FALSE(repeatTimer->fire());
    mouse(held, QEvent::MouseButtonRelease);
    starts.clear();
    mouse(held, QEvent::MouseButtonPress);
    mouse(held, QEvent::MouseButtonRelease);
    EXPECT_EQ(starts, std::vector<int>{600});
    EXPECT_FALSE(repeatTimer->fire());
    // Eight clicks from the first hold plus one for the new press; neither release adds any.
    EXPECT_EQ(box.clicks.size(), 9u);
}

TEST_F(ToolBoxTest, DoubleClickIsTheAlternativeClick) {
    CCustomToolBoxButton& button = *tools().GetButton(1);
    mouse(button, QEvent::MouseButtonPress);
    mouse(button, QEvent::MouseButtonRelease);
    // Qt sends the second press of a double click as MouseButtonDblClick, after a full press and
    // release. The ordinary click is therefore reported first and the alternative one follows it.
    mouse(button, QEvent::MouseButtonDblClick);
    mouse(button, QEvent::MouseButtonRelease);
    EXPECT_EQ(box.clicks, (std::vector<Click>{{0, 1, false}, {0, 1, true}}));
}

TEST_F(ToolBoxTest, RightClickSelectsAndRemembersThePreviousButton) {
    // Selected without notifying, so the empty click list at the end speaks for the right click
    // alone.
    tools().SetSelected(true, 0, false);
    rightClick(*tools().GetButton(2));
    EXPECT_EQ(box.menus, (std::vector<Click>{{0, 2, false}}));
    EXPECT_EQ(tools().GetSelected(), 2);
    EXPECT_EQ(tools().GetPreviousSelected(), 0);
    EXPECT_TRUE(box.clicks.empty());
}

TEST_F(ToolBoxTest, SetSelectedNotifiesOnlyWhenPressingWithNotify) {
    tools().SetSelected(true, 1, false);
    tools().SetSelected(false, 1, true);
    // The page has buttons 0 to 2; an index beyond them is ignored even when notifying is asked
    // for.
    tools().SetSelected(true, 7, true);  // no such button
    EXPECT_TRUE(box.clicks.empty());
    tools().SetSelected(true, 2, true);
    EXPECT_EQ(box.clicks, (std::vector<Click>{{0, 2, false}}));
    EXPECT_EQ(tools().GetSelected(), 2);
}

TEST_F(ToolBoxTest, RemovingAPageRenumbersTheLaterOnes) {
    ASSERT_TRUE(box.AddToolsPageFromImages(u"Machine"_qs, images(2), {16, 16}, {}, {}));
    box.RemovePage(1);
    ASSERT_EQ(box.GetPageCount(), 2);
    // The page added as number 2 has moved to 1, and its buttons must report the new number.
    mouse(*box.GetPage(1)->GetButton(1), QEvent::MouseButtonPress);
    EXPECT_EQ(box.clicks, (std::vector<Click>{{1, 1, false}}));
    // No event loop runs here, so objects waiting for deleteLater() are destroyed now, while the
    // fixture still exists.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ToolBoxTest, RowsFollowTheWidthUnlessTheColumnsAreFixed) {
    CCustomToolBoxPage page;
    ASSERT_TRUE(page.CreateFromImages(images(12), {16, 16}, {}, {}));
    const int row = 24;  // the image and the frame of the pressed state
    // 96 pixels hold four columns of 24, so 12 buttons take three rows. The 5 spare pixels below
    // add no column, and a width of 10 still gives one column with 12 rows.
    EXPECT_EQ(page.heightForWidth(4 * row), 3 * row);
    EXPECT_EQ(page.heightForWidth(6 * row + 5), 2 * row);
    EXPECT_EQ(page.heightForWidth(10), 12 * row);
    page.SetColumnCount(4);
    // There is width for all 12 buttons in one row, but the fixed four columns keep three rows.
    EXPECT_EQ(page.heightForWidth(12 * row), 3 * row);
}

TEST_F(ToolBoxTest, ReloadReplacesTheButtons) {
    tools().SetSelected(true, 2, false);
    // Five images are offered with a count of 4, so only four buttons appear. Button 2 exists
    // again, yet its old selection is dropped.
    ASSERT_TRUE(tools().ReloadFromImages(images(5), {16, 16}, 4, {}, {}));
    EXPECT_EQ(tools().GetButtonCount(), 4);
    EXPECT_EQ(tools().GetSelected(), -1);
}

}  // namespace
}  // namespace tarvex
