// The canvas size, stretch and smooth move dialogs.
#include "drawing/dialogs/CanvasSizePresets.h"
#include "drawing/dialogs/ModifySizeDlg.h"
#include "drawing/dialogs/MoveDlg.h"
#include "drawing/dialogs/StretchDlg.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tools/RangeMoveTool.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

using drawtest::button;
using drawtest::edit;

class SizeDialogs : public StartedStore {};

// A dialog of a canvas of `cols` x `rows`, as the canvas-size tool sets it up.
void setCurrentSize(sketchkit::CModifySizeDlg& dialog, int cols, int rows) {
    // Target and current size start equal, so the dialog opens with no change asked for. Call this
    // before show(): the edits are then expected to hold these numbers.
    dialog.m_nCurCols = dialog.m_nToCols = cols;
    dialog.m_nCurRows = dialog.m_nToRows = rows;
}

// The presets are the menu of the select button, so a test can trigger its actions directly
// without popping the menu up.
QMenu* selectMenu(const QWidget& dialog) {
    return drawtest::control<QPushButton>(dialog, u"select").menu();
}

QStringList menuTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QAction* item : selectMenu(dialog)->actions()) {
        texts.push_back(item->text());
    }
    return texts;
}

TEST_F(SizeDialogs, PresetsSetTheTargetAndTheAddValues) {
    sketchkit::CModifySizeDlg dialog(2);
    setCurrentSize(dialog, 500, 800);
    dialog.show();
    EXPECT_EQ(edit(dialog, u"toCols").text(), u"500"_qs);
    EXPECT_EQ(menuTexts(dialog).at(4), u"1024*2048"_qs);
    selectMenu(dialog)->actions().at(4)->trigger();
    EXPECT_EQ(dialog.m_nToCols, 1024);
    EXPECT_EQ(dialog.m_nToRows, 2048);
    // The add values are target minus current: 1024 - 500 = 524 columns and 2048 - 800 = 1248
    // rows.
    EXPECT_EQ(dialog.m_nAddCols, 524);
    EXPECT_EQ(dialog.m_nAddRows, 1248);
    EXPECT_EQ(edit(dialog, u"addRows").text(), u"1248"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SizeDialogs, EachMachineTypeHasItsMenu) {
    struct Case {
        int machineType;
        int items;
        const char16_t* first;
        int command;
        std::optional<QSize> size;
    };
    // A command counts only together with its machine type: 32785 is 2048 x 2048 for type 2 but
    // has no size for types 3 and 4. Type 3 shows a menu that begins like that of type 2, yet its
    // command gives nullopt.
    for (const Case& type : {
             Case{.machineType = 2,
            .items = 6,
            .first = u"512*512",
            .command = 32785,
            .size = QSize(2048, 2048)},
             Case{.machineType = 4,
             .items = 6,
             .first = u"100*100",
             .command = 32815,
             .size = QSize(100, 200)},
             Case{.machineType = 5,
             .items = 14,
             .first = u"56*500",
             .command = 32808,
             .size = QSize(240, 500)},
             Case{.machineType = 3,
             .items = 6,
             .first = u"512*512",
             .command = 32785,
             .size = std::nullopt},
             Case{.machineType = 4,
             .items = 6,
             .first = u"100*100",
             .command = 32785,
             .size = std::nullopt},
         }) {
        SCOPED_TRACE(type.machineType);
        const auto menu = sketchkit::CanvasSizeMenu(type.machineType);
        EXPECT_EQ(menu.size(), static_cast<std::size_t>(type.items));
        EXPECT_EQ(menu.front().Text(), QString::fromUtf16(type.first));
        EXPECT_EQ(sketchkit::CanvasSizeOf(type.machineType, type.command), type.size);
    }
}

TEST_F(SizeDialogs, AnotherTypeShowsTheFlatMachineSizesAndKeepsTheTarget) {
    sketchkit::CModifySizeDlg dialog(3);
    setCurrentSize(dialog, 500, 800);
    dialog.show();
    edit(dialog, u"toRows").setText(u"900"_qs);
    EXPECT_EQ(menuTexts(dialog).front(), u"512*512"_qs);
    // The item has no size for type 3, so it sets no target. Triggering it still takes over the
    // 900 typed above, and 900 - 800 gives the 100 rows to add.
    selectMenu(dialog)->actions().front()->trigger();
    EXPECT_EQ(dialog.m_nToCols, 500);
    EXPECT_EQ(dialog.m_nToRows, 900);
    EXPECT_EQ(dialog.m_nAddRows, 100) << "the add values follow the target";
    EXPECT_EQ(dialog.m_nAddCols, 0);
}

// Sends the focus event straight to the edit, so the result does not depend on the window system
// moving the focus. The reason lets a test tell tabbing away from the window losing activation.
void leave(QLineEdit& edit, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(&edit, &out);
}

TEST_F(SizeDialogs, LeavingAnEditTakesItOver) {
    sketchkit::CModifySizeDlg dialog(2);
    setCurrentSize(dialog, 50, 100);
    dialog.show();
    QLineEdit& toRows = edit(dialog, u"toRows");
    toRows.setText(u"120"_qs);
    leave(toRows);
    // Leaving the target recomputes the other side: 120 - 100 = 20 rows to add.
    EXPECT_EQ(edit(dialog, u"addRows").text(), u"20"_qs);
    QLineEdit& addCols = edit(dialog, u"addCols");
    addCols.setText(u"-49"_qs);
    leave(addCols);
    // 50 - 49 leaves one column, the smallest size that is accepted.
    EXPECT_EQ(edit(dialog, u"toCols").text(), u"1"_qs);
    // 50 - 50 leaves no column, one below the limit. The first leave has the window reason and is
    // not checked; the second has the Tab reason and is refused.
    addCols.setText(u"-50"_qs);
    leave(addCols, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{})
        << "a message box taking the focus leaves no edit";
    leave(addCols);
    drawtest::expectRefused(dialog, u"error value"_qs, addCols);
    EXPECT_EQ(addCols.text(), u"-50"_qs) << "the value stays in the edit";
    // The refused value reached no member: the 1 is still the one that -49 gave.
    EXPECT_EQ(dialog.m_nToCols, 1);
}

// OK takes over the edit typed into last, also without leaving it (Enter),
// and refuses a size below one row or column on either axis.
TEST_F(SizeDialogs, OkTakesOverWhatWasTypedLast) {
    // A refused case leaves the four numbers at 0, as the loop goes on to the next case before
    // comparing them.
    struct Case {
        const char* name;
        const char16_t* edit;
        const char16_t* typed;
        int toRows = 0;
        int addRows = 0;
        int toCols = 0;
        int addCols = 0;
        const char16_t* refusedAt = nullptr;  // null: accepted
    };
    // The current size is 50 columns by 100 rows. A target of 130 rows means 30 to add, -40 rows
    // leave 60, and 7 columns make 57. The refused ones leave 100 - 100 = 0 rows, 100 - 150 = -50
    // rows, 50 - 50 = 0 columns, or name 0 columns outright; each is reported at the edit typed
    // into.
    for (const Case& entry : {
             Case{.name = "a target",
            .edit = u"toRows",
            .typed = u"130",
            .toRows = 130,
            .addRows = 30,
            .toCols = 50,
            .addCols = 0},
             Case{.name = "rows to add",
             .edit = u"addRows",
             .typed = u"-40",
             .toRows = 60,
             .addRows = -40,
             .toCols = 50,
             .addCols = 0},
             Case{.name = "columns to add",
             .edit = u"addCols",
             .typed = u"7",
             .toRows = 100,
             .addRows = 0,
             .toCols = 57,
             .addCols = 7},
             Case{.name = "all rows removed",
             .edit = u"addRows",
             .typed = u"-100",
             .refusedAt = u"addRows"},
             Case{.name = "more rows removed",
             .edit = u"addRows",
             .typed = u"-150",
             .refusedAt = u"addRows"},
             Case{.name = "no columns left",
             .edit = u"addCols",
             .typed = u"-50",
             .refusedAt = u"addCols"},
             Case{.name = "a target of none",
             .edit = u"toCols",
             .typed = u"0",
             .refusedAt = u"toCols"},
         }) {
        SCOPED_TRACE(entry.name);
        // The presenter outlives the pass of the loop, so messages of the case before have to be
        // dropped first.
        vektest::presenter().clear();
        sketchkit::CModifySizeDlg dialog(2);
        setCurrentSize(dialog, 50, 100);
        dialog.show();
        QLineEdit& typedInto = edit(dialog, entry.edit);
        typedInto.setFocus();
        typedInto.clear();
        // Typed key by key because QLineEdit emits textEdited for key input but not for setText(),
        // and the dialog has to learn which edit was typed into last. The edit inserts the text of
        // the event, so the key code can stay 0.
        for (const QChar key : QString::fromUtf16(entry.typed)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(&typedInto, &press);
        }
        // Stops here if the edit did not take a key, for example the minus sign, as the checks
        // below would then be about another number.
        ASSERT_EQ(typedInto.text(), QString::fromUtf16(entry.typed));
        // click() does not move the focus, so the edit gets no FocusOut and OK itself has to take
        // the text over.
        button(dialog, u"ok").click();
        if (entry.refusedAt != nullptr) {
            EXPECT_TRUE(dialog.isVisible());
            drawtest::expectRefused(dialog, u"error value"_qs, edit(dialog, entry.refusedAt));
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
        EXPECT_EQ(dialog.m_nToRows, entry.toRows);
        EXPECT_EQ(dialog.m_nAddRows, entry.addRows);
        EXPECT_EQ(dialog.m_nToCols, entry.toCols);
        EXPECT_EQ(dialog.m_nAddCols, entry.addCols);
    }
}

// A view whose canvas size changes are recorded.
class SizedView : public sketchkit::CNetworkView {
public:
    // Records the change instead of passing it to the base class, so the canvas of the document
    // stays as it was.
    void ModifyCanvasSize(QPoint /*anchor*/, QSize change) override { asked.push_back(change); }
    std::vector<QSize> asked;
};

TEST_F(SizeDialogs, TheCanvasGrowsByTheAddValuesInOneUndoStep) {
    // Declared before the view, so it is destroyed after it; the view keeps a pointer to it.
    drawtest::TestDocument document;
    document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {50, 100});
    SizedView view;
    view.SetDocument(&document);
    view.SetPageIndex(0);
    view.OnInitialUpdate();
    sketchkit::CModifySizeDlg dialog(2);
    setCurrentSize(dialog, 50, 100);
    // Set directly, with the target still at 50 x 100. This shows that ResizeCanvas hands the view
    // the add values and does not work them out from the target: 14 columns more, 20 rows fewer.
    dialog.m_nAddCols = 14;
    dialog.m_nAddRows = -20;
    sketchkit::ResizeCanvas(dialog, view);
    EXPECT_EQ(view.asked, std::vector<QSize>{QSize(14, -20)});
    QStringList names;
    view.GetUndoActionList(names);
    EXPECT_EQ(names, QStringList{u"Do modify canvas size"_qs});

    // The add values are still 14 and -20, so it is the missing target alone that stops the second
    // call.
    dialog.m_nToRows = 0;
    sketchkit::ResizeCanvas(dialog, view);
    EXPECT_EQ(view.asked.size(), 1u) << "without a target nothing changes";
}

TEST_F(SizeDialogs, StretchPresetsScaleTheOldSize) {
    // Both sides are cut down to whole cells, not rounded: 50% of 7 is 3.5 and gives 3, 150% gives
    // 10.5 and so 10, 25% of 10 x 7 is 2.5 x 1.75 and gives 2 x 1. A small range can vanish: 25%
    // of 3 x 1 gives 0 x 0.
    EXPECT_EQ(sketchkit::StretchedSize({10, 7}, 50), QSize(5, 3));
    EXPECT_EQ(sketchkit::StretchedSize({10, 7}, 150), QSize(15, 10));
    EXPECT_EQ(sketchkit::StretchedSize({10, 7}, 25), QSize(2, 1));
    EXPECT_EQ(sketchkit::StretchedSize({3, 1}, 25), QSize(0, 0));

    sketchkit::CStretchDlg dialog(10, 7);
    dialog.show();
    EXPECT_FALSE(edit(dialog, u"oldWidth").isEnabled());
    EXPECT_EQ(edit(dialog, u"newHeight").text(), u"7"_qs);
    const QList<QAction*> items = selectMenu(dialog)->actions();
    // An assertion and not an expectation, because items[2] is read next.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[2]->text(), u"150%"_qs);
    items[2]->trigger();
    EXPECT_EQ(edit(dialog, u"newWidth").text(), u"15"_qs);
    EXPECT_EQ(edit(dialog, u"newHeight").text(), u"10"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nNewWidth, 15);
    EXPECT_EQ(dialog.m_nNewHeight, 10);
}

TEST_F(SizeDialogs, StretchToNothingIsRefusedWidthFirst) {
    sketchkit::CStretchDlg dialog(3, 1);
    dialog.show();
    // 25% of 3 x 1 is 0 x 0, so both edits are wrong at once. OK reports the width first, and the
    // height only after the width is put right.
    selectMenu(dialog)->actions().front()->trigger();  // 25%
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input width"_qs, edit(dialog, u"newWidth"));
    edit(dialog, u"newWidth").setText(u"2"_qs);
    // Drops the message about the width so that the next check sees only the one about the height.
    vektest::presenter().clear();
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input height"_qs, edit(dialog, u"newHeight"));
    EXPECT_TRUE(dialog.isVisible());
}

// A range tool that keeps the range's offset: each step moves it, finishing
// keeps it and cancelling puts it back.
class SteppedRange : public sketchkit::RangeMoveTool {
public:
    SteppedRange() : RangeMoveTool(13) {}

    void MoveDrawRange(sketchkit::EditView& /*view*/, int direction, int cut) override {
        // Indexed by direction, which must be 0 to 3: up, left, right, down. y grows downwards, so
        // up is -1.
        static constexpr QPoint kSteps[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
        offset += kSteps[direction];
        cuts.push_back(cut);
    }
    // `kept` stays empty until this call, which lets a test tell a finished move from a cancelled
    // one even when the offset is zero.
    void FinishAction(sketchkit::EditView& /*view*/) override { kept = offset; }
    // Puts the offset back in one go however many steps were made, and notes whether the dialog
    // asked for all of them.
    bool CancelAction(sketchkit::EditView& /*view*/, bool all) override {
        cancelledAll = all;
        offset = {};
        return true;
    }

    QPoint offset;
    std::optional<QPoint> kept;
    std::vector<int> cuts;
    bool cancelledAll = false;
};

class SmoothMove : public SizeDialogs {
protected:
    SmoothMove() {
        m_document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {40, 40});
        m_view.SetDocument(&m_document);
        m_view.SetPageIndex(0);
        m_view.OnInitialUpdate();
    }

    // The order matters: members go in reverse, so the range and the view are gone before the
    // document the view points to.
    drawtest::TestDocument m_document;
    sketchkit::CNetworkView m_view;
    SteppedRange m_range;
};

TEST_F(SmoothMove, CancelTakesTheStepsBackAndStoresCut) {
    sketchkit::CMoveDlg dialog(m_view, m_range);
    dialog.show();
    // Ticks cut before the first step, so each of the three steps carries a 1.
    button(dialog, u"cut").click();
    for (int click = 0; click < 3; ++click) {
        button(dialog, u"right").click();
    }
    EXPECT_EQ(m_range.offset, QPoint(3, 0));
    EXPECT_EQ(m_range.cuts, (std::vector<int>{1, 1, 1}));
    // Cancelling takes all three steps back but still stores the cut tick, as key 0 shows below.
    dialog.reject();
    EXPECT_EQ(m_range.offset, QPoint(0, 0));
    EXPECT_TRUE(m_range.cancelledAll);
    EXPECT_FALSE(m_range.kept.has_value());
    EXPECT_EQ(GetSelectionParameters(0), 1);
}

TEST_F(SmoothMove, OkKeepsTheMovedRange) {
    // Cut is stored as set before the dialog is built, so the click below turns it off: both steps
    // carry 0 and key 0 ends as 0.
    SetSelectionParameters(0, 1);
    sketchkit::CMoveDlg dialog(m_view, m_range);
    dialog.show();
    button(dialog, u"cut").click();
    button(dialog, u"up").click();
    button(dialog, u"left").click();
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One step up and one left add up: (0, -1) + (-1, 0).
    EXPECT_EQ(m_range.kept, QPoint(-1, -1));
    EXPECT_EQ(m_range.cuts, (std::vector<int>{0, 0}));
    EXPECT_EQ(GetSelectionParameters(0), 0);
}

TEST_F(SmoothMove, AHeldArrowStepsOnEveryMoveAndTheWheelWhileFocused) {
    sketchkit::CMoveDlg dialog(m_view, m_range);
    dialog.show();
    // A widget has the focus only in the active window, so hasFocus() below needs this.
    QApplication::setActiveWindow(&dialog);
    auto& down = drawtest::control<sketchkit::CArrowButton>(dialog, u"down");
    const QPoint inside = down.rect().center();
    const auto send = [&down, inside](QEvent::Type type, Qt::MouseButton button,
                                      Qt::MouseButtons held) {
        QMouseEvent event(type, inside, down.mapToGlobal(inside), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&down, &event);
    };
    // With no button held the move brings the focus but no step.
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(down.hasFocus()) << "the pointer passing over it gives it the focus";
    EXPECT_EQ(m_range.offset, QPoint(0, 0));
    // The press itself adds no step. The two moves with the button held make two, and the release
    // inside the arrow counts as a click and makes the third.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_range.offset, QPoint(0, 2));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_range.offset, QPoint(0, 3)) << "and the click";
    EXPECT_FALSE(down.m_bPressed);

    // One notch of the wheel, 120 units, towards the user. It is sent to the given arrow whether
    // or not that has the focus.
    const auto wheel = [inside](QWidget& target) {
        QWheelEvent event(inside, target.mapToGlobal(inside), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&target, &event);
    };
    wheel(down);
    EXPECT_EQ(m_range.offset, QPoint(0, 4));
    // The focus is still on the down arrow, so the same notch over this one moves nothing and the
    // offset stays at 4.
    wheel(drawtest::control<sketchkit::CArrowButton>(dialog, u"up"));
    EXPECT_EQ(m_range.offset, QPoint(0, 4)) << "an arrow without the focus";
}

}  // namespace
