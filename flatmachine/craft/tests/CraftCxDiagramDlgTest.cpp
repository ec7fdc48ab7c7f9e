// The piece diagram of the "Craft Bill" dialog as the user works it: the
// frame and its read-outs following the rows, the "Diagram" dialog, Contour,
// the tabs committing a typed cell and Preview.
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/CraftCxPreviewDlg.h"
#include "flatmachine/craft/diagram/CraftCxDiagramDlg.h"
#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "flatmachine/craft/grids/CraftCxCycleGridCtrl.h"
#include "flatmachine/craft/grids/CraftCxGridCtrl.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "tests/support/ModalWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftCxDlg;
using Place = velmar::CraftCxOutline::ReadOutPlace;

// Delivers only the release, at the middle of the widget, so it works on widgets that act on
// release. sendEvent returns after the handler has run, and a modal dialog opened there holds this
// call until it is closed.
void Click(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// The canvas width is chosen so that 100 start needles just fit and 101 do not; changing it breaks
// the Contour test and the expected geometry.
class CraftCxDiagramTest : public velmartest::ShapedMachine {
protected:
    // A knit canvas exactly as wide as the geometry of 100 start needles.
    CraftCxDiagramTest() : ShapedMachine({120, 200}) {}

    // Each dialog starts from the defaults, not from an earlier test's bill.
    void SetUp() override {
        // The base prepares the machine first. The stored bill must be gone before a test builds
        // its dialog, because the dialog reads it when it is constructed.
        ShapedMachine::SetUp();
        QFile::remove(velmar::DefaultCraftCxPath());
    }

    // 100 start needles of a sleeve, narrowed by 3 four times on the left.
    static void Shape(CCraftCxDlg& dialog) {
        // The values go in through the controls where there are some, so the dialog's own rules
        // run as they would for a user.
        dialog.NeckKindCombo().setCurrentIndex(velmar::tagCraftCxFields::Sleeve);
        velmartest::typeText(dialog.StartNeedlesEdit(), u"100"_qs);
        velmartest::typeText(dialog.Edit(velmar::CraftCxControl::Rubbishs), u"0"_qs);
        // 10 revolutions are 20 rows, so four times make 80 rows and take off 12 needles.
        velmar::tagCraftCx10DataRow row;
        row.revolutions = 10;
        row.Needle = -3;
        row.Times = 4;
        // Writing to the rows directly bypasses the grid. Without the Refresh and RedrawDiagram
        // that follow, the grid and the frame would still show the old row.
        dialog.Parts().Rows(velmar::PartLeftBody).SetRowData(row, 0);
        dialog.Grid(velmar::PartLeftBody).Refresh();
        dialog.RedrawDiagram();
    }
};

TEST_F(CraftCxDiagramTest, TheFrameAndItsReadOutsFollowTheCurrentRow) {
    CCraftCxDlg dialog(*m_machine);
    Shape(dialog);
    // A click toggles, so it is sent only when the box is off.
    if (!dialog.SymmetryCheck(true).isChecked())
        dialog.SymmetryCheck(true).click();
    dialog.Tabs().setCurrentWidget(&dialog.TabPage(CCraftCxDlg::LeftBody));
    const auto& outline = dialog.DiagramFrame().Outline();
    ASSERT_TRUE(outline);
    // The geometry is larger than the knitted piece: 100 needles give a width of 120 and 80 rows a
    // height of 100, 20 more each way.
    EXPECT_EQ(outline->geometry.Width, 120);
    EXPECT_EQ(outline->geometry.Height, 100);
    EXPECT_TRUE(dialog.ReadOut(Place::CentreReadOut).text().isEmpty()) << "no current row";

    // Symmetric, both sides lose 12 needles: 100 − 2 × 12 = 76, at the height where the row ends.
    // One centre read-out then serves both sides, and the right one stays empty.
    dialog.Grid(velmar::PartLeftBody).setCurrentCell(0, velmar::CCraftCxGridCtrl::NeedleColumn);
    EXPECT_EQ(dialog.ReadOut(Place::CentreReadOut).text(), u"Width: 76 Height: 80"_qs);
    EXPECT_TRUE(dialog.ReadOut(Place::RightReadOut).text().isEmpty());

    // Without symmetry each side has its own read-out, counted from the middle: 50 − 12 = 38
    // needles at row 80.
    dialog.SymmetryCheck(true).click();
    EXPECT_EQ(dialog.ReadOut(Place::LeftReadOut).text(), u"(38,80)"_qs);
}

TEST_F(CraftCxDiagramTest, ACycleTypedIntoItsGridRedrawsThePiece) {
    CCraftCxDlg dialog(*m_machine);
    Shape(dialog);
    ASSERT_EQ(dialog.DiagramFrame().Outline()->geometry.Height, 100);
    velmar::CCraftCxCycleGridCtrl& cycles = dialog.CycleGrid();
    using Column = velmar::CCraftCxCycleGridCtrl::Column;
    // The cells are set one at a time, as typing would, so the cycle is incomplete until its times
    // arrive and the height is checked only after that.
    cycles.item(0, Column::BodyColumn)->setCheckState(Qt::Checked);
    cycles.item(0, Column::LeftColumn)->setCheckState(Qt::Checked);
    cycles.item(0, Column::EndColumn)->setData(Qt::EditRole, 2);
    cycles.item(0, Column::StartColumn)->setData(Qt::EditRole, 1);
    cycles.item(0, Column::TimesColumn)->setData(Qt::EditRole, 2);
    // The 80 rows of the first craft row are knitted twice, 160, plus the 20 rows the geometry
    // adds.
    EXPECT_EQ(dialog.DiagramFrame().Outline()->geometry.Height, 180)
        << "rows 1 and 2 knitted twice";
}

TEST_F(CraftCxDiagramTest, WithoutAPieceTheFrameIsBlackAndNothingOpens) {
    CCraftCxDlg dialog(*m_machine);
    dialog.NeckKindCombo().setCurrentIndex(velmar::tagCraftCxFields::Sleeve);
    // Zero start needles leave nothing to draw, so the outline is absent rather than empty, and
    // callers must test it before use.
    velmartest::typeText(dialog.StartNeedlesEdit(), u"0"_qs);
    EXPECT_FALSE(dialog.DiagramFrame().Outline());
    dialog.show();
    Click(dialog.DiagramFrame());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no Diagram";
    // Contour must stop as well. Rejected is also the result a QDialog starts with, so this shows
    // that the dialog was not accepted, and the absent file that no entries were kept.
    dialog.Button(u"Contour"_qs).click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(velmar::DefaultCraftCxPath()));
}

TEST_F(CraftCxDiagramTest, AClickShowsTheOutlineInTheDiagramDialog) {
    CCraftCxDlg dialog(*m_machine);
    Shape(dialog);
    dialog.show();
    bool shown = false;
    // The handler has to be in place before the click, because the click does not return while the
    // modal dialog runs. It must also close the dialog, or the test would wait forever.
    vektest::whenModal<velmar::CCraftCxDiagramDlg>([&](velmar::CCraftCxDiagramDlg& diagram) {
        shown = true;
        EXPECT_EQ(diagram.windowTitle(), u"Diagram"_qs);
        ASSERT_TRUE(diagram.Frame().Outline());
        // The large frame draws the same outline, so the number of strokes agrees while the frame
        // is wider.
        EXPECT_EQ(diagram.Frame().Outline()->strokes.size(),
                  dialog.DiagramFrame().Outline()->strokes.size());
        EXPECT_GT(diagram.Frame().width(), dialog.DiagramFrame().width());
        diagram.accept();
    });
    Click(dialog.DiagramFrame());
    // Without this flag a dialog that never opened would skip the checks in the handler and the
    // test would pass.
    EXPECT_TRUE(shown);
}

TEST_F(CraftCxDiagramTest, ContourEndsWithTheOutlineAloneWhenTheCanvasHoldsIt) {
    // One needle too many comes first, then the number that just fits.
    for (const int startNeedles : {101, 100}) {
        SCOPED_TRACE(startNeedles);
        // Each pass looks at whether the file appears, and a bill left from the pass before would
        // also change the entries the dialog starts with.
        QFile::remove(velmar::DefaultCraftCxPath());
        CCraftCxDlg dialog(*m_machine);
        Shape(dialog);
        velmartest::typeText(dialog.StartNeedlesEdit(), QString::number(startNeedles));
        dialog.Button(u"Contour"_qs).click();
        const bool fits = startNeedles == 100;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, fits);
        EXPECT_EQ(QFile::exists(velmar::DefaultCraftCxPath()), fits);
        if (!fits) {
            // A piece that does not fit is refused before a bitmap exists, not drawn and cut off.
            EXPECT_EQ(dialog.Pattern().Bitmap(velmar::CraftCxPattern::Knit), nullptr);
            continue;
        }
        const QImage* knit = dialog.Pattern().Bitmap(velmar::CraftCxPattern::Knit);
        ASSERT_NE(knit, nullptr);
        // Image rows count from the top but the piece grows from the bottom, so heights are
        // subtracted from the last row.
        const int bottom = knit->height() - 1;
        EXPECT_EQ(knit->pixelIndex(2, bottom), 1);
        // The first step is 20 rows high, and bottom − 19 is its twentieth row, still on the edge.
        EXPECT_EQ(knit->pixelIndex(1, bottom - 19), 1) << "the first vertical";
        // Contour draws the edge only; a filled piece would have a stitch here.
        EXPECT_EQ(knit->pixelIndex(30, bottom - 40), 0) << "inside";
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        dialog.GetBitmapList(bitmaps);
        EXPECT_FALSE(bitmaps.empty());
        // A dialog built after the accept reads the stored bill, so it shows 100 instead of the
        // default number.
        CCraftCxDlg next(*m_machine);
        EXPECT_EQ(next.StartNeedlesEdit().text(), u"100"_qs) << "the entries were kept";
    }
}

TEST_F(CraftCxDiagramTest, LeavingATabCommitsTheTypedCell) {
    CCraftCxDlg dialog(*m_machine);
    dialog.show();
    dialog.Tabs().setCurrentWidget(&dialog.TabPage(CCraftCxDlg::LeftBody));
    velmar::CCraftCxGridCtrl& grid = dialog.Grid(velmar::PartLeftBody);
    grid.setCurrentCell(0, velmar::CCraftCxGridCtrl::TimesColumn);
    // Opens the editor as a child of the grid, which is why it can be found there. Its text is not
    // yet in the rows.
    grid.edit(grid.currentIndex());
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // setText alone commits nothing, so the 7 can reach the rows only through the change of tab
    // below.
    editor->setText(u"7"_qs);
    dialog.Tabs().setCurrentWidget(&dialog.TabPage(CCraftCxDlg::Cycle));
    EXPECT_EQ(dialog.Parts().Rows(velmar::PartLeftBody).GetRowData(0)->Times, 7);
}

TEST_F(CraftCxDiagramTest, PreviewShowsTheDrawnCellsByTheDensities) {
    CCraftCxDlg dialog(*m_machine);
    Shape(dialog);
    dialog.RibbingKindCombo().setCurrentIndex(0);
    // Both densities are given because Preview depends on the two of them.
    velmartest::typeText(dialog.DensityEdit(true), u"25"_qs);
    velmartest::typeText(dialog.DensityEdit(false), u"100"_qs);
    bool shown = false;
    // Registered before OnPreview, which blocks until the preview is closed. Rejecting it must
    // leave the craft dialog's own result untouched.
    vektest::whenModal<velmar::CCraftCxPreviewDlg>([&](velmar::CCraftCxPreviewDlg& preview) {
        shown = true;
        EXPECT_EQ(preview.Slider().maximum(), 24);
        EXPECT_EQ(preview.ZoomLabel().text(), u"1X"_qs);
        preview.reject();
    });
    dialog.OnPreview();
    EXPECT_TRUE(shown);
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "Preview commits nothing";
}

}  // namespace
