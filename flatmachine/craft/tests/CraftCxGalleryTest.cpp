// Not a check: the "Craft Bill" dialog and its advanced settings pages, in
// English and in Chinese, as PNG files under /tmp/velmar-craft/ to be looked
// at: the dialog as it opens, with a v neck, each row grid with shaped rows,
// the cycle page with a cycle, a grid's context menu, the Load menu, the
// Check report and each page of the sheet.
// Run with --gtest_also_run_disabled_tests --gtest_filter='CraftCxGallery*'.
#include "flatmachine/craft/CheckDataWindow.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/CraftCxPreviewDlg.h"
#include "flatmachine/craft/diagram/CraftCxDiagramDlg.h"
#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "flatmachine/craft/grids/CraftCxCycleGridCtrl.h"
#include "flatmachine/craft/grids/CraftCxGridCtrl.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/CraftGalleryShots.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using CraftCxGallery = velmartest::ShapedMachine;

const QString kGalleryFolder = u"/tmp/velmar-craft"_qs;

// Keeps the folder in one place, so the callers give only the picture's name.
void GallerySave(QWidget& window, const QString& name) {
    velmartest::SaveCraftShot(window, kGalleryFolder, name);
}

// A body of three shaping steps, the first repeated by a cycle, and a neck.
void ShapeRows(velmar::CCraftCxDlg& dialog) {
    using velmar::tagCraftCx10DataRow;
    // A reference to the dialog's own rows: the writes below change its data directly, without
    // passing through the grids.
    velmar::CraftCxPartRows& parts = dialog.Parts();
    // Each row starts from a default tagCraftCx10DataRow, so the fields not named here keep their
    // defaults.
    const auto row = [](double revolutions, int needle, int times, int other) {
        tagCraftCx10DataRow r;
        r.revolutions = revolutions;
        r.Needle = needle;
        r.Times = times;
        r.Other = other;
        return r;
    };
    velmar::CraftCxRows& body = parts.Rows(velmar::PartLeftBody);
    // The steps differ on purpose: one widens, two narrow, and the last two carry a mark and a
    // clip, so the pictures show several kinds of cell content.
    body.SetRowData(row(10.5, 2, 3, 0), 0);
    body.SetRowData(row(4, -1, 6, velmar::OtherMark), 1);
    body.SetRowData(row(2, -3, 1, velmar::OtherClip), 2);
    parts.Rows(velmar::PartLeftNeck).SetRowData(row(3, -2, 4, 0), 0);
    body.AddCycle(1, 2, 3);
    // The rows were changed behind the grids, so each grid has to be refreshed before a picture is
    // taken. The cycle grid is not among the parts and needs its own call.
    for (int part = 0; part < velmar::PartCount; ++part)
        dialog.Grid(static_cast<velmar::CraftCxPart>(part)).Refresh();
    dialog.CycleGrid().Refresh();
}

// GoogleTest skips names beginning with DISABLED_, so an ordinary run writes no pictures.
TEST_F(CraftCxGallery, DISABLED_TheDialogAndItsPagesInBothLanguages) {
    velmartest::TakeCraftShotsInBothLanguages(kGalleryFolder, [this](const QString& language) {
        // The dialog is built inside the callback, so the rows and choices of one language do not
        // carry over into the other. The language also begins each file name, which keeps the two
        // sets apart.
        velmar::CCraftCxDlg dialog(*m_machine);
        GallerySave(dialog, language + u"-dialog"_qs);
        dialog.NeckKindCombo().setCurrentIndex(velmar::tagCraftCxFields::VNeck);
        // click() toggles the box and emits clicked() as a user's click would; setChecked() would
        // emit only toggled().
        dialog.SymmetryCheck(true).click();
        GallerySave(dialog, language + u"-dialog-vneck"_qs);
        ShapeRows(dialog);
        for (int tab = 0; tab < velmar::CCraftCxDlg::TabCount; ++tab) {
            const auto page = static_cast<velmar::CCraftCxDlg::Tab>(tab);
            dialog.Tabs().setCurrentWidget(&dialog.TabPage(page));
            // Tabs count from 0 but the file names from 1, so tab 0 is saved as "-rows1".
            GallerySave(dialog, language + u"-rows"_qs + QString::number(tab + 1));
        }
        velmar::CCraftCxGridCtrl& body = dialog.Grid(velmar::PartLeftBody);
        dialog.Tabs().setCurrentWidget(&dialog.TabPage(velmar::CCraftCxDlg::LeftBody));
        body.setCurrentCell(0, velmar::CCraftCxGridCtrl::NeedleColumn);
        GallerySave(dialog, language + u"-diagram"_qs);
        // The frame's size goes to the console as numbers, since it is hard to judge from the
        // picture.
        std::cout << "diagram frame " << dialog.DiagramFrame().width() << " x "
                  << dialog.DiagramFrame().height() << '\n';
        // The handler has to be set before ShowDiagram, which does not return while the modal
        // dialog is open; accept() inside it ends that wait.
        vektest::whenModal<velmar::CCraftCxDiagramDlg>(
            [&language](velmar::CCraftCxDiagramDlg& diagram) {
                GallerySave(diagram, language + u"-diagram-dialog"_qs);
                diagram.accept();
            });
        dialog.ShowDiagram();
        body.setCurrentCell(1, velmar::CCraftCxGridCtrl::NeedleColumn);
        // The range covers rows 1 to 3 of column 2. It is selected after setCurrentCell, which
        // changes the selection itself and could otherwise undo it.
        body.setRangeSelected(QTableWidgetSelectionRange(1, 2, 3, 2), true);
        // The caller owns the built menu, whereas the Load menu below belongs to its button and is
        // only borrowed.
        std::unique_ptr<QMenu> menu(body.BuildMenu());
        velmartest::SaveCraftMenuShot(*menu, body.mapToGlobal(QPoint(80, 60)), kGalleryFolder,
                                      language + u"-menu"_qs);
        QMenu& load = *dialog.Button(u"Load"_qs).menu();
        velmartest::SaveCraftMenuShot(load, dialog.Button(u"Load"_qs).mapToGlobal(QPoint(0, 0)),
                                      kGalleryFolder, language + u"-load-menu"_qs);
        dialog.Button(u"Check"_qs).click();
        auto* report = dialog.findChild<velmar::CCheckDataWindow*>();
        // A failed ASSERT returns from this lambda only, so it skips the remaining pictures of
        // this language and does not end the test function directly.
        ASSERT_NE(report, nullptr);
        GallerySave(*report, language + u"-check"_qs);
        report->close();
        // Set up before the click on Advanced for the same reason as the diagram's handler: the
        // sheet is modal.
        vektest::whenModal<prefsmith::CPropertySetting>(
            [&language](prefsmith::CPropertySetting& sheet) {
                velmartest::SaveCraftSheetPages(sheet, kGalleryFolder, language);
            });
        dialog.Button(u"Advanced"_qs).click();
    });
}

// A canvas large enough for a generated piece to preview.
class CraftCxPreviewGallery : public velmartest::ShapedMachine {
protected:
    // 200 columns by 1000 rows, the columns first.
    CraftCxPreviewGallery() : ShapedMachine({200, 1000}) {}
};

TEST_F(CraftCxPreviewGallery, DISABLED_ThePreviewInBothLanguages) {
    velmartest::TakeCraftShotsInBothLanguages(kGalleryFolder, [this](const QString& language) {
        velmar::CCraftCxDlg dialog(*m_machine);
        dialog.RibbingKindCombo().setCurrentIndex(0);
        dialog.StartNeedlesEdit().setText(u"60"_qs);
        // A new craft bill has 40 here, so 0 shortens the piece. setText works even on a disabled
        // edit.
        dialog.Edit(velmar::CraftCxControl::Rubbishs).setText(u"0"_qs);
        ShapeRows(dialog);
        for (const bool vertical : {true, false}) {
            // Typed instead of set, because the density rule belongs to leaving an edit and
            // setText() does not emit editingFinished(). Both densities are needed for a preview.
            velmartest::typeText(dialog.DensityEdit(vertical), vertical ? u"30"_qs : u"45"_qs);
        }
        vektest::whenModal<velmar::CCraftCxPreviewDlg>(
            [&language](velmar::CCraftCxPreviewDlg& preview) {
                GallerySave(preview, language + u"-preview"_qs);
                // The second picture is taken from the same open preview after the slider moves,
                // and reject() then lets OnPreview return.
                preview.Slider().setValue(4);
                GallerySave(preview, language + u"-preview-4x"_qs);
                preview.reject();
            });
        dialog.OnPreview();
        // An empty list means that no message box came up, such as the one for a piece with too
        // many rows.
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{}) << "the piece fits";
    });
}

}  // namespace
