// Keys and commands of the pattern views that edit drawing objects and
// their tools, typed and clicked in the editor's main window.
#include "app/frame/UserShortcuts.h"
#include "app/tests/EditorWindowTest.h"
#include "app/workspace/ColorWorkSpace.h"
#include "drawing/tests/ToolTesting.h"
#include "language/LanguageHelper.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QAction>
#include <QTest>

namespace tarvex {
namespace {

using ObjectEditingTest = EditorWindowTest;

constexpr std::uint8_t kPlainKey = 3;  // a virtual key, as the accelerator page stores it

TEST(UserShortcuts, TheTablesKeysBecomeQtKeysAndTheFirstBindingCounts) {
    struct Case {
        const char* name;
        ACCEL accel;
        std::optional<QKeyCombination> key;
    };
    // The flag byte holds the modifiers beside the virtual-key bit 1: 9 is 1 + 8 and gives Ctrl,
    // while 4 gives Shift and 16 gives Alt. A key code without a counterpart yields no value
    // instead of a wrong key.
    for (const Case& c : {
             Case{.name = "letter", .accel = {kPlainKey, 'P', 40102}, .key = Qt::Key_P},
             {.name = "digit", .accel = {kPlainKey, '7', 1}, .key = Qt::Key_7},
             {.name = "Ctrl+F5", .accel = {9, 116, 1}, .key = Qt::CTRL | Qt::Key_F5},
             {.name = "Shift+Alt+Esc",
             .accel = {1 | 4 | 16, 27, 1},
             .key = Qt::SHIFT | Qt::ALT | Qt::Key_Escape},
             {.name = "no such key", .accel = {kPlainKey, 0x25, 1}, .key = std::nullopt},
         }) {
        EXPECT_EQ(UserShortcuts::KeyOf(c.accel), c.key) << c.name;
    }
    // P is bound twice and the earlier entry, 40102, wins. The keypad modifier is ignored in a
    // lookup, but Shift is not: Shift+P is another key and has no command.
    const UserShortcuts shortcuts({{kPlainKey, 'P', 40102}, {kPlainKey, 'P', 40104}});
    EXPECT_EQ(shortcuts.CommandFor(Qt::Key_P), 40102);
    EXPECT_EQ(shortcuts.CommandFor(Qt::KeypadModifier | Qt::Key_P), 40102);
    EXPECT_EQ(shortcuts.CommandFor(Qt::SHIFT | Qt::Key_P), std::nullopt);
}

TEST_F(ObjectEditingTest, AShortcutStoredForAToolChoosesItInAPatternView) {
    // The order matters: the key is stored while the language manager runs, and the frame reads
    // the shortcuts only after that.
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetAcceleratorKey('P', kPlainKey, 40102, 0));
    m_frame.LoadUserShortcuts();
    NewPattern();
    ActiveView().setFocus();
    QTest::keyClick(&ActiveView(), Qt::Key_P);
    EXPECT_EQ(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapePencil);
    EXPECT_EQ(m_frame.GetSelectedToolId(), 40102u);
    // Takes the stored key out again before the manager stops, so that P is not left bound for the
    // tests that follow.
    CLanguageHelper::DelAcceleratorKey(40102, 0);
    CLanguageHelper::StopLanguageManager();
}

TEST_F(ObjectEditingTest, UndoReachesTheActiveViewWhereverTheFocusIs) {
    CTarvexDoc& document = NewPencilPattern(1);
    DrawAcross({{1, 1}, {2, 1}, {3, 1}});
    ASSERT_EQ(Code(document, {2, 1}), 1);
    QApplication::processEvents();
    // The key goes to the colour palette, which has no drawing to undo, so the edit can be taken
    // back only if the shortcut is passed on to the active view.
    m_frame.colorWorkSpace().setFocus();
    QTest::keyClick(&m_frame.colorWorkSpace(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Code(document, {2, 1}), 0);
}

TEST_F(ObjectEditingTest, EscapeDropsAPolygonInProgressAndNothingElse) {
    CTarvexDoc& document = NewPencilPattern(1);
    CPicView& view = ActiveView();
    view.SetSketchkit(sketchkit::kShapePolygon, true, false, false);
    // copy() gives the image its own pixels, so later drawing on the canvas cannot change what it
    // is compared with.
    const QImage before = document.GetCanvas(0)->copy();
    for (const QPoint cell : {QPoint(1, 1), QPoint(8, 1), QPoint(8, 6)}) {
        const QPoint client = view.DocToClient(cell) + QPoint(2, 2);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, client);
    }
    // Three clicks leave the polygon unfinished. This has to hold first, or Escape would have
    // nothing to drop and the checks below would pass by themselves.
    ASSERT_TRUE(view.ActionRuning());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.ActionRuning());
    EXPECT_EQ(*document.GetCanvas(0), before);
    EXPECT_TRUE(drawtest::undoNames(view).isEmpty());
    EXPECT_TRUE(document.GetObjects().empty());
}

// The main tool bar's object commands follow the selection of the active
// view: greyed without two objects, and Move To Front leaves the topmost one.
TEST_F(ObjectEditingTest, ObjectCommandsFollowTheSelection) {
    SetDrawParameters(DrawEnabledEmbed, 1);
    CTarvexDoc& document = NewPattern();
    CPicView& view = ActiveView();
    QAction& alignLeft = *m_frame.action(32850);
    QAction& toFront = *m_frame.action(32871);
    QApplication::processEvents();
    EXPECT_FALSE(alignLeft.isEnabled());
    EXPECT_FALSE(toFront.isEnabled());

    // Both objects go to the end of the list, so `second` lies on top, and Move To Front has
    // nothing to change for it.
    sketchkit::CDrawObj* first =
        document.Add(std::make_unique<sketchkit::CDrawObj>(platform::Rect{0, 0, 4, 2}), 0, -1);
    sketchkit::CDrawObj* second =
        document.Add(std::make_unique<sketchkit::CDrawObj>(platform::Rect{10, 10, 12, 12}), 0, -1);
    view.Select(second, false);
    // The buttons are looked at only after a mouse release and a round of events, which give the
    // tool bar the chance to follow the new selection.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(alignLeft.isEnabled()) << "one object";
    EXPECT_TRUE(toFront.isEnabled());
    toFront.trigger();
    EXPECT_TRUE(drawtest::undoNames(view).isEmpty()) << "the topmost object stays where it is";

    // Passing true adds to the selection, which is now `second` and then `first`. The reference
    // for aligning is therefore `second`, with its left edge at 10: `first`, 4 wide, moves from
    // 0–4 to 10–14 and keeps its top and bottom.
    view.Select(first, true);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(alignLeft.isEnabled());
    alignLeft.trigger();
    EXPECT_EQ(first->GetRect(), (platform::Rect{10, 0, 14, 2})) << "aligned on the first selected";
}

}  // namespace
}  // namespace tarvex
