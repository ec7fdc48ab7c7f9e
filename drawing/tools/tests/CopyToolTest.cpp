/*
 * Checks how a selected block is repeated along a line or as a matrix. A table test covers the
 * arithmetic that turns direction, angle and number of copies into the far corner on the page. The
 * other tests drive the tool through a view: a press inside the range starts a copy, moves stretch
 * it, and a further press or the release of a drag embeds it, depending on the selection mode.
 * They also cover a press without a range, Esc, and copying from the dialogs' settings.
 */
#include "drawing/dialogs/CopyDlgs.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "drawing/tools/CopyTool.h"
#include "drawing/tools/RectRangeTool.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

namespace {

using drawtest::TestEditView;
using platform::Rect;
using sketchkit::CCopyTool;
using sketchkit::CSketchkit;
using sketchkit::EditView;
using vektest::TextRows;

using drawtest::kLeft;

// A matrix end is the starting edge plus or minus (copies + 1) times the block size: two copies of
// a 4 x 3 block reach 12 across and 9 up. On a slanted line the width is the smallest step that
// reaches the rise. At 80 degrees, 20 copies of height 3 rise 60; ten columns give about 56.7 and
// eleven about 62.4, hence 24 + 11. The top edge then cuts the height to 0, but not the width.
TEST(CopyToolEnds, TheFarCornerFollowsTheDirectionCountAndPage) {
    struct Case {
        const char* name;
        bool line;
        Rect range;
        int direction;
        int angle;   // line copies only
        int first;   // line: number; matrix: across
        int second;  // matrix: down
        QPoint end;
    };
    // A page of 100 x 80 cells; the range is 4 wide and 3 high unless named.
    const Rect range{20, 30, 24, 33};
    // For a matrix, directions 0 to 3 mean left up, right up, left down and right down. For a
    // line, 1 turns the angle counter-clockwise and 0 clockwise. An end is measured from the range
    // edge facing away from it or, on a slanted line, from the edge nearest to it.
    for (const Case& c : {
             Case{.name = "matrix, right up, 2 and 2",
            .line = false,
            .range = range,
            .direction = 1,
            .angle = 0,
            .first = 2,
            .second = 2,
            .end = {20 + 12, 33 - 9}},
             Case{.name = "matrix, left up",
             .line = false,
             .range = range,
             .direction = 0,
             .angle = 0,
             .first = 1,
             .second = 1,
             .end = {24 - 8, 33 - 6}},
             Case{.name = "matrix, left down",
             .line = false,
             .range = range,
             .direction = 2,
             .angle = 0,
             .first = 1,
             .second = 1,
             .end = {24 - 8, 30 + 6}},
             Case{.name = "matrix, right down, beyond the page",
             .line = false,
             .range = range,
             .direction = 3,
             .angle = 0,
             .first = 30,
             .second = 30,
             .end = {100, 80}},
             Case{.name = "line, 0 degrees, 2 copies",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 0,
             .first = 2,
             .second = 0,
             .end = {20 + 12, 30}},
             Case{.name = "line, counter-clockwise 90 goes up",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 90,
             .first = 2,
             .second = 0,
             .end = {20, 33 - 9}},
             Case{.name = "line, clockwise 90 goes down",
             .line = true,
             .range = range,
             .direction = 0,
             .angle = 90,
             .first = 2,
             .second = 0,
             .end = {20, 30 + 9}},
             Case{.name = "line, 180 degrees",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 180,
             .first = 1,
             .second = 0,
             .end = {24 - 8, 30}},
             // 2 x 2, 45 degrees, 1 copy: a step of 1 rises 1, a step of 2
             // reaches the rise of 2 that one copy allows.
             Case{.name = "line, 45 degrees",
             .line = true,
             .range = {10, 10, 12, 12},
             .direction = 1,
             .angle = 45,
             .first = 1,
             .second = 0,
             .end = {12 + 2, 10 - 2}},
             Case{.name = "line, 225 degrees",
             .line = true,
             .range = {10, 10, 12, 12},
             .direction = 1,
             .angle = 225,
             .first = 1,
             .second = 0,
             .end = {10 - 2, 12 + 2}},
             Case{.name = "line, no copies keeps no rise",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 45,
             .first = 0,
             .second = 0,
             .end = {24 + 1, 30}},
             Case{.name = "line, clipped at the left edge",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 180,
             .first = 9,
             .second = 0,
             .end = {0, 30}},
             Case{.name = "line, steep, clipped at the top",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 80,
             .first = 20,
             .second = 0,
             .end = {24 + 11, 0}},
             Case{.name = "line, steep and far, clipped both ways",
             .line = true,
             .range = range,
             .direction = 1,
             .angle = 80,
             .first = 100000,
             .second = 0,
             .end = {100, 0}},
         }) {
        // Ends are edges rather than cells, so 100 and 80 are themselves valid results where a
        // copy is cut off.
        const QSize page(100, 80);
        const QPoint end =
            c.line ? CCopyTool::LineCopyEnd(c.range, page, c.direction, c.angle, c.first)
                   : CCopyTool::MatrixCopyEnd(c.range, page, c.direction, c.first, c.second);
        EXPECT_EQ(end, c.end) << c.name;
    }
}

// A 12 x 6 page with the 2 x 2 block "12" over "21" at (1, 1), the range
// over it.
class CopyTool : public StartedStore {
protected:
    // The reference is bound to the image inside the document, which works only because the
    // document is declared, and so constructed, before it.
    CopyTool() : canvas(*document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {12, 6}).pBitmap) {
        // The canvas is indexed, so these numbers are palette indexes. The block differs along
        // both axes, which makes a copy shifted by one cell show up in the text.
        canvas.setPixel(1, 1, 1);
        canvas.setPixel(2, 1, 2);
        canvas.setPixel(1, 2, 2);
        canvas.setPixel(2, 2, 1);
        CSketchkit::SetKeepTool(false);
        CSketchkit::SetEmbedNewObjects(false);
        // In mode 1 a click without a drag leaves the copy following the pointer until the next
        // press. The test of mode 0 overrides this.
        SetMainParameters(MainSelectionMode, 1);
    }
    ~CopyTool() override {
        view.EditCancel(false);
        CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
    }

    // The cast is unchecked, so pass only the line copy or matrix copy shape. The tool is chosen
    // without keep, so it gives way to select once a copy is embedded.
    CCopyTool& use(int shape) {
        view.SetSketchkit(shape, false, false, false);
        return *static_cast<CCopyTool*>(sketchkit::FindTool(shape));
    }
    // Makes the range through the range tool itself, without choosing that tool in the view, so
    // the copy tool picked by use() stays current. It covers columns 1 and 2 of rows 1 and 2.
    void selectBlock() {
        static_cast<sketchkit::CRectRangeTool*>(sketchkit::FindTool(sketchkit::kShapeRange))
            ->Selection(view, {1, 1, 3, 3});
    }
    // Press, release and move are separate, so a test can stop halfway and look at the view. A
    // drag has to pass kLeft to move(); without it the pointer moves with no button held.
    void press(int x, int y) { view.OnToolLButtonDown(kLeft, TestEditView::at(x, y)); }
    void release(int x, int y) { view.OnToolLButtonUp(0, TestEditView::at(x, y)); }
    void move(int x, int y, unsigned flags = 0) {
        view.OnToolMouseMove(flags, TestEditView::at(x, y));
    }
    TextRows cells() const { return vektest::textOfCanvas(canvas); }

    drawtest::TestDocument document;
    QImage& canvas;
    TestEditView view{document};
};

TEST_F(CopyTool, ALineCopyFollowsThePointerUntilTheNextClickAndUndoesAsOneStep) {
    use(sketchkit::kShapeLineCopy);
    selectBlock();
    const TextRows before = cells();

    press(1, 1);
    release(1, 1);
    EXPECT_TRUE(view.CanCancel()) << "a click without a drag leaves the copy following";
    move(7, 1);
    QSize size;
    view.GetDrawSize(size);
    // Both end cells count: columns 1 to 7 make 7, and staying on row 1 makes 1.
    EXPECT_EQ(size, QSize(7, 1));
    move(7, 0);
    view.GetDrawSize(size);
    // The sign carries the direction: rows 1 and 0 make a height of 2, negative because the
    // pointer went up.
    EXPECT_EQ(size, QSize(7, -2)) << "drawn upwards";
    move(7, 1);
    EXPECT_EQ(cells(), before) << "nothing is embedded before the next click";
    // The span of 7 columns holds three whole blocks of 2, the original and two copies. Column 7
    // would take half a block and stays empty.
    press(7, 1);

    EXPECT_EQ(cells(), (TextRows{
                           "000000000000",
                           "012121200000",
                           "021212100000",
                           "000000000000",
                           "000000000000",
                           "000000000000",
                       }));
    EXPECT_FALSE(view.CanCancel());
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
    // A single undo must remove both copies together.
    view.EditUndo(1);
    EXPECT_EQ(cells(), before);
}

TEST_F(CopyTool, WithSelectionModeZeroTheReleaseOfADragEmbedsAMatrix) {
    // In mode 0 the release itself ends the drag, so no second press follows.
    SetMainParameters(MainSelectionMode, 0);
    use(sketchkit::kShapeMatrixCopy);
    selectBlock();
    press(1, 1);
    move(7, 5, kLeft);
    // From (1, 1) to (7, 5) is 7 x 5 cells, room for three whole blocks across and two down.
    // Column 7 and row 5 stay empty.
    release(7, 5);
    EXPECT_FALSE(view.CanCancel());
    EXPECT_EQ(cells(), (TextRows{
                           "000000000000",
                           "012121200000",
                           "021212100000",
                           "012121200000",
                           "021212100000",
                           "000000000000",
                       }));
}

TEST_F(CopyTool, APressOutsideEveryRangeDrawsARangeAndTheToolStays) {
    use(sketchkit::kShapeLineCopy);
    // Nothing is selected yet, so this press starts a range instead of a copy.
    press(4, 2);
    move(6, 3, kLeft);
    EXPECT_TRUE(view.CanCancel());
    press(6, 3);
    EXPECT_FALSE(view.CanCancel());
    const sketchkit::CDrawObj* range = document.GetRangeObject(0, -1);
    ASSERT_NE(range, nullptr);
    // Both corner cells belong to the range, so its exclusive edges lie one past the second press
    // at (6, 3).
    EXPECT_EQ(range->GetRect(), (Rect{4, 2, 7, 4}));
    // Drawing the range doesn't use the tool up, although keep is off; only an embedded copy makes
    // it fall back. The copy can thus follow at once.
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeLineCopy);
    EXPECT_EQ(drawtest::undoNames(view).size(), 1);
}

TEST_F(CopyTool, EscDropsTheCopyAndLeavesTheCells) {
    use(sketchkit::kShapeMatrixCopy);
    selectBlock();
    const TextRows before = cells();
    press(1, 1);
    move(9, 5);
    // Only the copy is given up: the range it started from is still there for another try.
    view.OnEditCancel();
    EXPECT_FALSE(view.CanCancel());
    EXPECT_EQ(cells(), before);
    EXPECT_NE(document.GetRangeObject(0, -1), nullptr);
}

// The dialogs copy from their settings, clipped to the page, or do nothing.
TEST_F(CopyTool, TheDialogsCopyByTheirSettingsOnlyAfterOkAndOnlyWithARange) {
    CCopyTool& line = use(sketchkit::kShapeLineCopy);
    // The settings can be opened only when there is a range to copy, so the answer changes once
    // the block is selected.
    EXPECT_FALSE(line.CanEditProperties(view));
    selectBlock();
    EXPECT_TRUE(line.CanEditProperties(view));
    const TextRows before = cells();
    SetDrawParameters(DrawLineCopy, 1);
    // These ask for direction 1, angle 0 and ten copies. From column 1 the 12-column page has room
    // for five whole blocks, so four copies fit and column 11 stays empty.
    SetLineCopyParameters(0, 1);
    SetLineCopyParameters(1, 0);
    SetLineCopyParameters(2, 10);
    // Rejecting the dialog must leave the cells alone although the settings above are already
    // stored.
    vektest::whenModal<sketchkit::CLineCopyDlg>([](auto& dialog) { dialog.reject(); });
    line.LineCopyProperties(view);
    EXPECT_EQ(cells(), before);

    vektest::whenModal<sketchkit::CLineCopyDlg>([](auto& dialog) { dialog.accept(); });
    line.LineCopyProperties(view);
    EXPECT_EQ(cells()[1], "012121212120") << "ten copies end at the page's edge";
    EXPECT_EQ(cells()[2], "021212121210");

    CCopyTool& matrix = use(sketchkit::kShapeMatrixCopy);
    // Takes the whole line copy back in one step, so the matrix starts from the single block
    // again.
    view.EditUndo(1);
    // Direction 3 with one copy across and one down gives 2 x 2 blocks to the right and below, on
    // columns and rows 1 to 4.
    SetMatrixCopyParameters(0, 3);
    SetMatrixCopyParameters(1, 1);
    SetMatrixCopyParameters(2, 1);
    vektest::whenModal<sketchkit::CMatrixCopyDlg>([](auto& dialog) { dialog.accept(); });
    matrix.MatrixCopyProperties(view);
    EXPECT_EQ(cells(), (TextRows{
                           "000000000000",
                           "012120000000",
                           "021210000000",
                           "012120000000",
                           "021210000000",
                           "000000000000",
                       }));
}

}  // namespace
