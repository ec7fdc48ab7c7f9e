// The undo and redo drop-downs of the standard tool bar and the options
// command, driven through the main window.
#include "app/frame/UndoDropDown.h"
#include "app/tests/EditorWindowTest.h"
#include "settings/groups/MainSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "tests/support/ModalWindow.h"

#include <QMenu>
#include <QPushButton>

#include <chrono>

namespace tarvex {
namespace {

// Fixture that draws a known number of undo steps and then works the drop-down lists with mouse
// events sent straight to their viewports, so no real pointer is involved. It shares the main
// window `m_frame` and the drawing helpers with its base class.
class UndoDropDownTest : public EditorWindowTest {
protected:
    // One stroke on each of `rows`, from the top.
    void DrawStrokes(int rows) {
        // Row 0 draws from (2, 2) to (4, 2), row 1 from (2, 3) to (4, 3). Each stroke becomes one
        // action, so `rows` is also the length of the undo list the tests expect.
        for (int row = 0; row < rows; ++row) {
            DrawAcross({{2, 2 + row}, {4, 2 + row}});
        }
    }

    // Opens the drop-down of `button` as its arrow does.
    static CUndoListBox& Open(CUndoButton& button) {
        // popup() returns at once, so the test can go on sending events while the drop-down is
        // open.
        button.dropDown().popup(button.mapToGlobal(QPoint(0, button.height())));
        return button.bar().list();
    }

    static void Send(CUndoListBox& list, QEvent::Type type, QPoint at) {
        // A move reports the left button as held, while a release reports no button, because Qt
        // leaves the button just released out of the held ones.
        const Qt::MouseButtons held = type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }

    // The centre is in viewport coordinates, as Send expects; the row must exist.
    static QPoint Entry(CUndoListBox& list, int row) {
        return list.visualItemRect(list.item(row)).center();
    }

    static std::vector<int> SelectedRows(CUndoListBox& list) {
        std::vector<int> rows;
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->isSelected()) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    // The number of actions the view can undo or redo.
    static int Count(const CPicView& view, UndoDirection direction) {
        QStringList names;
        if (direction == UndoDirection::Undo) {
            view.GetUndoActionList(names);
        } else {
            view.GetRedoActionList(names);
        }
        return static_cast<int>(names.size());
    }
};

TEST_F(UndoDropDownTest, HoveringAnEntrySelectsItAndAllAboveIt) {
    NewPencilPattern(kDrawnCode);
    DrawStrokes(4);
    CUndoListBox& list = Open(m_frame.undoButton());
    ASSERT_EQ(list.count(), 4);

    // Row 2 is the third entry, so the label counts 3.
    Send(list, QEvent::MouseMove, Entry(list, 2));
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_frame.undoButton().bar().label(), u"Undo 3 Actions"_qs);

    // Moving back up has to shrink the selection, not only extend it.
    Send(list, QEvent::MouseMove, Entry(list, 0));
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{0}));
    EXPECT_EQ(m_frame.undoButton().bar().label(), u"Undo 1 Actions"_qs);
}

TEST_F(UndoDropDownTest, ReleasingBelowTheLastEntryDoesNothing) {
    NewPencilPattern(kDrawnCode);
    DrawStrokes(2);
    CUndoListBox& list = Open(m_frame.undoButton());
    ASSERT_EQ(list.count(), 2);
    // Both entries are selected first, so a release that went by the selection instead of the
    // pointer's position would undo two actions.
    Send(list, QEvent::MouseMove, Entry(list, 1));
    // Four pixels under the last entry's lower edge; the check after it makes sure that no entry
    // is hit there.
    const QPoint below = list.visualItemRect(list.item(1)).bottomLeft() + QPoint(2, 4);
    ASSERT_FALSE(list.indexAt(below).isValid()) << "the list leaves room below its entries";

    Send(list, QEvent::MouseButtonRelease, below);
    EXPECT_EQ(Count(ActiveView(), UndoDirection::Undo), 2);
    EXPECT_TRUE(m_frame.undoButton().dropDown().isVisible());
}

TEST_F(UndoDropDownTest, ChosenCountsAreUndoneAndRedoneOnce) {
    CTarvexDoc& made = NewPencilPattern(kDrawnCode);
    // A deep copy, which the strokes drawn later cannot change.
    const QImage before = made.GetCanvas(0)->copy();
    DrawStrokes(4);
    CPicView& view = ActiveView();
    // Without a visible change here, the comparison after the undo would prove nothing.
    ASSERT_NE(*made.GetCanvas(0), before);

    CUndoListBox& undoList = Open(m_frame.undoButton());
    Send(undoList, QEvent::MouseMove, Entry(undoList, 3));
    // Releasing on row 3 undoes 3 + 1 = 4 actions, which all move to the redo list.
    Send(undoList, QEvent::MouseButtonRelease, Entry(undoList, 3));
    EXPECT_EQ(*made.GetCanvas(0), before);
    EXPECT_EQ(Count(view, UndoDirection::Redo), 4);
    EXPECT_FALSE(m_frame.undoButton().dropDown().isVisible());

    CUndoListBox& redoList = Open(m_frame.redoButton());
    ASSERT_EQ(redoList.count(), 4);
    Send(redoList, QEvent::MouseMove, Entry(redoList, 1));
    EXPECT_EQ(m_frame.redoButton().bar().label(), u"Redo 2 Actions"_qs);
    // Row 1 redoes two of the four, which leaves two on each side.
    Send(redoList, QEvent::MouseButtonRelease, Entry(redoList, 1));
    EXPECT_EQ(Count(view, UndoDirection::Undo), 2);
    EXPECT_EQ(Count(view, UndoDirection::Redo), 2);

    // Posted events are delivered first, since trigger() does nothing on an action that is still
    // disabled.
    QApplication::sendPostedEvents();
    m_frame.action(command::Undo)->trigger();
    EXPECT_EQ(Count(view, UndoDirection::Undo), 1) << "the button undoes one action";
}

TEST_F(UndoDropDownTest, TheButtonsFollowTheActiveView) {
    EXPECT_FALSE(m_frame.action(command::Undo)->isEnabled());
    CUndoListBox& list = Open(m_frame.undoButton());
    EXPECT_EQ(list.count(), 0) << "no pattern, an empty list";
    // An open pop-up takes the mouse input, so it is closed before anything is drawn.
    m_frame.undoButton().dropDown().close();

    NewPencilPattern(kDrawnCode);
    DrawStrokes(1);
    QApplication::sendPostedEvents();
    EXPECT_TRUE(m_frame.action(command::Undo)->isEnabled());
    EXPECT_FALSE(m_frame.action(command::Redo)->isEnabled());
    m_frame.action(command::Undo)->trigger();
    // The single stroke was the only step, so one undo swaps the two states, with no event
    // handling in between.
    EXPECT_FALSE(m_frame.action(command::Undo)->isEnabled());
    EXPECT_TRUE(m_frame.action(command::Redo)->isEnabled());
}

TEST_F(UndoDropDownTest, OptionsReapplyTheAutoSaveTimer) {
    using std::chrono::minutes;
    const auto accept = [](prefsmith::CPropertySetting& sheet) {
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    };
    SetMainParameters(MainAutoSave, 7);
    // The handler has to be in place before OnOptions, which does not return until the sheet is
    // closed.
    vektest::whenModal<prefsmith::CPropertySetting>(accept);
    m_frame.OnOptions();
    EXPECT_TRUE(m_frame.timers().isActive(FrameTimer::AutoSave));
    EXPECT_EQ(m_frame.timers().interval(FrameTimer::AutoSave), minutes(7));

    // Zero has to stop the timer, not set it to an interval of zero.
    SetMainParameters(MainAutoSave, 0);
    vektest::whenModal<prefsmith::CPropertySetting>(accept);
    m_frame.OnOptions();
    EXPECT_FALSE(m_frame.timers().isActive(FrameTimer::AutoSave));
}

}  // namespace
}  // namespace tarvex
