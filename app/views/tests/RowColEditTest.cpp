// Canvas size and row and column edits in the pattern views of a flat-machine
// pattern: the machine changes the pages, one undo step brings them back.
#include "app/tests/EditorWindowTest.h"
#include "app/tests/FlatMachinePattern.h"
#include "app/views/MirrorView.h"
#include "drawing/dialogs/ModifySizeDlg.h"
#include "drawing/tools/ClickTool.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "settings/groups/DrawingToolSettings.h"
#include "tests/support/ModalWindow.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

// These tests drive row, column and canvas-size edits through a pattern view the way a user does,
// and compare the document's pages before and after. Each test makes a new pattern and works on
// the live images that Page looks up by view type. Click chooses a tool, turns a cell into client
// coordinates and sends a press and a release there. Since Page returns a reference into the
// document, a test keeps a deep copy for the comparison after undo.
class RowColEdit : public EditorWindowTest {
protected:
    QImage& Page(CTarvexDoc& document, const QString& viewType) {
        return velmartest::canvasOf(*document.GetStitchbed(), viewType);
    }
    void Click(CPicView& view, int shape, QPoint cell) {
        view.SetSketchkit(shape, true, false, false);
        const QPoint client = view.DocToClient(cell);
        view.OnToolLButtonDown(sketchkit::EditView::kLeftButton, client);
        view.OnToolLButtonUp(0, client);
    }
    static QStringList UndoNames(const CPicView& view) {
        QStringList names;
        view.GetUndoActionList(names);
        return names;
    }

    const QString m_knit = u"VIEW_TYPE_KNIT"_qs;
    const QString m_funcLine = u"VIEW_TYPE_FUNC_LINE"_qs;
};

TEST_F(RowColEdit, AnInsertedRowMovesEveryPageOfTheSameHeightInOneStep) {
    // DrawJersey puts colour 5 in the bottom row and 6 in the row above, so the two rows can be
    // told apart after the edit.
    CTarvexDoc& document = NewPattern();
    DrawJersey(document, 5, 6);
    CPicView& view = ActiveView();
    const QImage knit = Page(document, m_knit).copy();
    const QImage lines = Page(document, m_funcLine).copy();
    const int bottom = knit.height() - 1;
    SetDrawParameters(sketchkit::kShapeInsertRow, 1);

    Click(view, sketchkit::kShapeInsertRow, {3, bottom});
    const QImage& edited = Page(document, m_knit);
    EXPECT_EQ(edited.pixelIndex(3, bottom), 5);
    EXPECT_EQ(edited.pixelIndex(3, bottom - 1), 5) << "the clicked row, copied";
    // Row 6 was at bottom - 1 and has moved up by one, which shows that the rows above the copy
    // are shifted and not overwritten.
    EXPECT_EQ(edited.pixelIndex(3, bottom - 2), 6);
    EXPECT_NE(Page(document, m_funcLine), lines) << "the function lines follow";
    // The list holds a single entry although two pages changed, so one undo has to bring back
    // both.
    EXPECT_EQ(UndoNames(view), QStringList{u"Do insert row"_qs});

    view.EditUndo(1);
    EXPECT_EQ(Page(document, m_knit), knit);
    EXPECT_EQ(Page(document, m_funcLine), lines);
}

TEST_F(RowColEdit, DeleteRowTakesAFullWidthSelectionsRowsAndTheSettingOtherwise) {
    CTarvexDoc& document = NewPattern();
    DrawJersey(document, 5, 6);
    CPicView& view = ActiveView();
    const QImage knit = Page(document, m_knit).copy();
    const int bottom = knit.height() - 1;
    SetDrawParameters(sketchkit::kShapeDeleteRow, 1);

    // The two rows of jersey, counted from the bottom.
    view.SelectRow(bottom - 1, bottom + 1);
    // The setting says one row but the selection spans two, and both go: the end passed to
    // SelectRow, bottom + 1, lies one past the last selected row.
    Click(view, sketchkit::kShapeDeleteRow, {3, bottom});
    EXPECT_EQ(Page(document, m_knit).pixelIndex(3, bottom), 0);
    EXPECT_EQ(Page(document, m_knit).pixelIndex(3, bottom - 1), 0);
    view.EditUndo(1);
    EXPECT_EQ(Page(document, m_knit), knit);

    // Without a selection, one row at the cell.
    document.RemoveRangeObj(view.GetPageIndex(), view.GetAttachIndex());
    Click(view, sketchkit::kShapeDeleteRow, {3, bottom});
    EXPECT_EQ(Page(document, m_knit).pixelIndex(3, bottom), 6);
    EXPECT_EQ(Page(document, m_knit).pixelIndex(3, bottom - 1), 0);
}

TEST_F(RowColEdit, TheFunctionLineViewTakesRowEditsOnly) {
    CTarvexDoc& document = NewPattern();
    DrawJersey(document, 5, 6);
    CFuncView* lines = document.GetFuncView();
    ASSERT_NE(lines, nullptr);
    const int bottom = Page(document, m_funcLine).height() - 1;
    std::vector<sketchkit::ViewBitmapTag> pages;
    // The same vector serves both calls, so it must still be empty after the column edit for the
    // second check to prove anything about the row edit.
    lines->ModifyRowCol(QPoint(0, bottom), sketchkit::kShapeInsertCol, pages);
    EXPECT_TRUE(pages.empty());
    lines->ModifyRowCol(QPoint(0, bottom), sketchkit::kShapeInsertRow, pages);
    EXPECT_FALSE(pages.empty());
}

TEST_F(RowColEdit, ShrinkingTheCanvasIsUndoneWithTheCellsItCut) {
    CTarvexDoc& document = NewPattern();
    CPicView& view = ActiveView();
    QImage& drawn = Page(document, m_knit);
    const QSize size = drawn.size();
    // Opposite corners are marked so that at least one marked cell is cut whichever sides lose
    // their columns and rows. Undo must then restore cell contents as well as the size.
    drawn.setPixel(0, 0, 7);
    drawn.setPixel(size.width() - 1, size.height() - 1, 8);
    const QImage knit = drawn.copy();

    // The handler is set up before the click because the click is what opens the dialog. It enters
    // two columns and three rows fewer, then accepts.
    vektest::whenModal<sketchkit::CModifySizeDlg>([size](sketchkit::CModifySizeDlg& dialog) {
        dialog.findChild<QLineEdit*>(u"toCols"_qs)->setText(QString::number(size.width() - 2));
        dialog.findChild<QLineEdit*>(u"toRows"_qs)->setText(QString::number(size.height() - 3));
        dialog.findChild<QPushButton*>(u"ok"_qs)->click();
    });
    Click(view, sketchkit::kShapeModifyCanvasSize, {1, 1});
    EXPECT_EQ(Page(document, m_knit).size(), size - QSize(2, 3));
    EXPECT_EQ(document.GetSize(view.GetPageIndex()), size - QSize(2, 3));
    EXPECT_EQ(UndoNames(view), QStringList{u"Do modify canvas size"_qs});

    view.EditUndo(1);
    EXPECT_EQ(Page(document, m_knit), knit);
    // Redo must cut the canvas again without the dialog, as no handler is set up for a second one.
    view.EditRedo(1);
    EXPECT_EQ(Page(document, m_knit).size(), size - QSize(2, 3));
}

}  // namespace
}  // namespace tarvex
