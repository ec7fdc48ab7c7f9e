// The gloves "Craft Bill" dialog worked as the user works it, and the
// standard template that runs it, on the glove machine of the copied
// database with a knit canvas of 120 needles and 1000 rows.
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "flatmachine/tests/ShownTexts.h"
#include "settings/controls/ListCellEditing.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/SentKeys.h"
#include "settings/tests/ShippedDictionary.h"
#include "tests/support/ModalWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftGlovesDlg;
using velmar::CraftGlovesParts;
using GlovesDlgFocus = velmar::CraftGlovesFocus;

constexpr int kGlovesDlgColumns = 120;

class CraftGlovesDlgTest : public velmartest::ShapedMachine {
protected:
    CraftGlovesDlgTest() : ShapedMachine({kGlovesDlgColumns, 1000}, u"MV-20 2S Gloves"_qs) {}

    static QString Cell(const CCraftGlovesDlg& dialog, int row, int column) {
        return dialog.PartsList().item(row, column)->text();
    }
    // Runs the events still waiting in the queue, so that editors and focus are in their final
    // state before a test looks at them.
    static void Settle() { QCoreApplication::processEvents(); }
};

// Fingers of 10 sharing 1, a thumb of 12 sharing 2, palms of 37 and 47 and
// a ribbing of 40: a glove of 107 needles.
CraftGlovesParts FittingParts() {
    CraftGlovesParts parts{};
    // The first finger shares nothing and the other three share 1 each, so the four cover 4 * 10 -
    // 3 = 37 needles. That is the width of the four-finger palm below.
    for (int finger = 0; finger < 4; ++finger) {
        parts[static_cast<std::size_t>(finger)] = {
            .Width = 10, .Height = 20, .Yarn = 1, .Overlap = finger == 0 ? 0 : 1};
    }
    parts[4] = {.Width = 37, .Height = 10, .Yarn = 2, .Overlap = 0};
    // The thumb adds 12 - 2 = 10 needles to the 37, which gives the 47 of the five-finger palm.
    // Changing one width or overlap alone breaks this fit.
    parts[5] = {.Width = 12, .Height = 15, .Yarn = 3, .Overlap = 2};
    parts[6] = {.Width = 47, .Height = 10, .Yarn = 2, .Overlap = 0};
    parts[7] = {.Width = 40, .Height = 8, .Yarn = 4, .Overlap = 0};
    return parts;
}

TEST_F(CraftGlovesDlgTest, ANewGloveShowsItsDefaultsAndEightClearedParts) {
    CCraftGlovesDlg dialog(*m_machine);
    EXPECT_EQ(dialog.windowTitle(), u"Craft Bill"_qs);
    EXPECT_EQ(dialog.Edit(GlovesDlgFocus::PatternWidth).text(), u"0"_qs);
    EXPECT_EQ(dialog.Edit(GlovesDlgFocus::CircleStartNeedle).text(), u"2"_qs);
    EXPECT_EQ(dialog.Edit(GlovesDlgFocus::CircleAddNeedle).text(), u"2"_qs);
    EXPECT_TRUE(dialog.Edit(GlovesDlgFocus::CircleAddNeedle).isEnabled());
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::TypeCombo).currentText(), u"Circle Finger"_qs);
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::TypeCombo).count(), velmar::kGlovesTypes);
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::RibbingTypeCombo).count(),
              velmar::kGlovesRibbingTypes);
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::ClipTypeCombo).count(), velmar::kGlovesClipTypes);
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::ClipTransitionCombo).count(),
              velmar::kGlovesClipTransitions);
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::OutModeCombo).count(), velmar::kGlovesOutModes);
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::OutModeCombo).currentText(), u"Normal"_qs);
    const QTableWidget& list = dialog.PartsList();
    // The items read below exist only if the list has this size, so a wrong count must stop the
    // test.
    ASSERT_EQ(list.rowCount(), 8);
    ASSERT_EQ(list.columnCount(), 5);
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), u"Division"_qs);
    EXPECT_EQ(list.horizontalHeaderItem(4)->text(), u"Overlap"_qs);
    EXPECT_EQ(Cell(dialog, 0, 0), u"Little finger"_qs);
    EXPECT_EQ(Cell(dialog, 4, 0), u"4 finger palm"_qs);
    EXPECT_EQ(Cell(dialog, 7, 0), u"Ribbing"_qs);
    for (int row = 0; row < 8; ++row) {
        // A cleared part has an empty width, unlike a part of width 0, which shows "0". The yarn
        // has no empty state and starts at 1.
        EXPECT_EQ(Cell(dialog, row, velmar::GlovesWidth), QString());
        EXPECT_EQ(Cell(dialog, row, velmar::GlovesYarn), u"1"_qs);
    }
    // The names of the parts are fixed, so their column has no editor, and code that asks for one
    // must expect null.
    EXPECT_EQ(dialog.CellEditor(velmar::GlovesDivision), nullptr);
}

TEST_F(CraftGlovesDlgTest, FlatFingersDisableTheCircleValuesWhichNewRestoresButLeavesDisabled) {
    CCraftGlovesDlg dialog(*m_machine);
    dialog.Edit(GlovesDlgFocus::CircleStartNeedle).setText(u"5"_qs);
    dialog.Edit(GlovesDlgFocus::PatternWidth).setText(u"90"_qs);
    dialog.ShowParts(FittingParts());
    // Changing the type first takes the entries over into the form's fields and then applies the
    // rule for flat fingers, so the 90 typed above is already in the fields.
    dialog.ComboOf(CCraftGlovesDlg::TypeCombo).setCurrentIndex(velmar::FlatFinger);
    EXPECT_FALSE(dialog.Edit(GlovesDlgFocus::CircleStartNeedle).isEnabled());
    EXPECT_FALSE(dialog.Edit(GlovesDlgFocus::CircleAddNeedle).isEnabled());
    EXPECT_EQ(dialog.Form().Fields().PatternWidth, 90) << "taken before the rule";

    dialog.Button(u"New"_qs).click();
    EXPECT_EQ(dialog.Edit(GlovesDlgFocus::CircleStartNeedle).text(), u"2"_qs);
    EXPECT_EQ(dialog.Edit(GlovesDlgFocus::PatternWidth).text(), u"0"_qs);
    // The type is back at circle fingers while the circle values below stay disabled, so whether
    // they are enabled does not follow from the type shown after "New".
    EXPECT_EQ(dialog.ComboOf(CCraftGlovesDlg::TypeCombo).currentIndex(), velmar::CircleFinger);
    EXPECT_FALSE(dialog.Edit(GlovesDlgFocus::CircleStartNeedle).isEnabled());
    EXPECT_EQ(Cell(dialog, 4, velmar::GlovesWidth), QString());
    EXPECT_EQ(Cell(dialog, 4, velmar::GlovesYarn), u"1"_qs);
}

TEST_F(CraftGlovesDlgTest, AClickedCellOpensTheEditorOfItsColumn) {
    CCraftGlovesDlg dialog(*m_machine);
    dialog.show();
    // Widgets get the keyboard focus only in the active window, and the typing below depends on
    // it.
    QApplication::setActiveWindow(&dialog);
    QTableWidget& list = dialog.PartsList();
    // The signal is sent directly, without a mouse event, and the editor is asked for only after
    // the pending events have run.
    emit list.cellClicked(2, velmar::GlovesWidth);
    Settle();
    // CellEditor returns the common editing interface, so the cast finds the widget behind it and
    // gives null if the column has another kind of editor.
    auto* width = dynamic_cast<QLineEdit*>(dialog.CellEditor(velmar::GlovesWidth));
    ASSERT_NE(width, nullptr);
    ASSERT_TRUE(width->isVisible());
    typeText(*width, "12");
    // Tab commits the text to its cell and moves the editing to the next column.
    pressKey(*width, Qt::Key_Tab);  // on to the height
    Settle();
    EXPECT_EQ(Cell(dialog, 2, velmar::GlovesWidth), u"12"_qs);
    emit list.cellClicked(2, velmar::GlovesYarn);
    Settle();
    auto* yarn = dynamic_cast<QComboBox*>(dialog.CellEditor(velmar::GlovesYarn));
    ASSERT_NE(yarn, nullptr);
    EXPECT_EQ(yarn->count(), 6);
    // Indexes start at 0 and yarns at 1, so index 4 is yarn 5.
    yarn->setCurrentIndex(4);
    emit list.cellClicked(0, velmar::GlovesDivision);  // no editor there
    // The choice reaches the cell only by a commit, which is called here because the click on the
    // part's name opens no other editor.
    dialog.CellEditor(velmar::GlovesYarn)->commit();
    EXPECT_EQ(Cell(dialog, 2, velmar::GlovesYarn), u"5"_qs);

    // Written straight into the item, past the editor, since Parts reads the texts of the cells
    // and must cope with any of them.
    list.item(3, velmar::GlovesHeight)->setText(u"abc"_qs);
    const CraftGlovesParts parts = dialog.Parts();
    EXPECT_EQ(parts[2].Width, 12);
    EXPECT_EQ(parts[2].Yarn, 5);
    EXPECT_EQ(parts[3].Height, 0) << "text that is no number";
    EXPECT_EQ(parts[3].Yarn, 1);
}

TEST_F(CraftGlovesDlgTest, OKRefusesAGloveWithItsMessageAndFocus) {
    CCraftGlovesDlg dialog(*m_machine);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // An empty glove does not pass as a glove of zeros: its overlaps are refused and the dialog
    // stays open.
    dialog.Button(u"OK"_qs).click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"overlap err."_qs}) << "all empty";

    // The presenter collects the boxes, so it is cleared before each further refusal to leave only
    // the new text to compare.
    vektest::presenter().clear();
    dialog.ShowParts(FittingParts());
    // The pattern width is a 16-bit number, so 70000 is more than the 65535 that fit.
    dialog.Edit(GlovesDlgFocus::PatternWidth).setText(u"70000"_qs);
    dialog.Button(u"OK"_qs).click();
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"Please enter an integer between 0 and 65535."_qs});
    EXPECT_EQ(QApplication::focusWidget(), &dialog.Edit(GlovesDlgFocus::PatternWidth));

    vektest::presenter().clear();
    dialog.Edit(GlovesDlgFocus::PatternWidth).setText(u"100"_qs);
    // 120 - 107 + 1 is 14. A glove of 107 needles starting there needs 14 + 107 = 121 columns, one
    // more than the canvas has.
    dialog.Edit(GlovesDlgFocus::StartNeedle).setText(QString::number(kGlovesDlgColumns - 107 + 1));
    dialog.Button(u"OK"_qs).click();
    EXPECT_EQ(vektest::boxTexts(),
              std::vector{u"total cols out of range\nAt least 121 columns are needed; "
                          u"the canvas is 120 columns × 1000 rows."_qs});
    EXPECT_EQ(QApplication::focusWidget(), &dialog.Edit(GlovesDlgFocus::PatternWidth));

    vektest::presenter().clear();
    // Without the offset the 107 needles fit again, so the refusal that follows comes from the
    // thumb's height.
    dialog.Edit(GlovesDlgFocus::StartNeedle).setText(u"0"_qs);
    // A height below 0 does not fit the unsigned field. For a value in the list, the refusal opens
    // the editor of that cell instead of focusing an edit field.
    dialog.PartsList().item(5, velmar::GlovesHeight)->setText(u"-1"_qs);
    dialog.Button(u"OK"_qs).click();
    Settle();
    EXPECT_EQ(vektest::boxTexts(), std::vector{u"Please enter an integer between 0 and 65535."_qs});
    const prefsmith::ListCellEditing& height = *dialog.CellEditor(velmar::GlovesHeight);
    EXPECT_EQ(height.row(), 5) << "the thumb's height is open for editing";
    EXPECT_TRUE(dynamic_cast<const QWidget&>(height).isVisible());
}

TEST_F(CraftGlovesDlgTest, AdvancedReloadsTheSettingsAfterTheSheet) {
    CCraftGlovesDlg dialog(*m_machine);
    EXPECT_EQ(dialog.Settings()[CraftGlovesSinkClip], 10);
    // Changes the store behind the dialog's back. The dialog keeps its copy until it loads the
    // settings again.
    SetCraftGlovesParameters(CraftGlovesSinkClip, 33);
    EXPECT_EQ(dialog.Settings()[CraftGlovesSinkClip], 10) << "a copy";
    // Has to be arranged before the click, because the click does not return until the sheet is
    // closed.
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 3);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    dialog.Button(u"Advanced"_qs).click();
    // The settings are loaded again once the sheet is closed, so the copy now has the 33 set in
    // the store above.
    EXPECT_EQ(dialog.Settings()[CraftGlovesSinkClip], 33);
}

TEST_F(CraftGlovesDlgTest, TheStandardTemplateOfAGloveMachineHandsOverTheGloveAfterOK) {
    // The gloves dialog is the template of a glove machine, so the rest of the test has no meaning
    // on a machine without this flag.
    ASSERT_NE(m_machine->FlatInfo()[velmar::tagFlatMachineInfo::Gloves], 0);
    std::list<stitchbed::BitmapInfoTag> bitmaps;
    vektest::whenModal<CCraftGlovesDlg>(
        [](CCraftGlovesDlg& dialog) { dialog.Button(u"Cancel"_qs).click(); });
    // Cancelling the dialog makes the template report false and leaves the caller's list as empty
    // as it was.
    EXPECT_FALSE(m_machine->TemplateStandard(bitmaps, nullptr));
    EXPECT_TRUE(bitmaps.empty());

    vektest::whenModal<CCraftGlovesDlg>([](CCraftGlovesDlg& dialog) {
        dialog.ShowParts(FittingParts());
        dialog.Button(u"OK"_qs).click();
        if (dialog.isVisible()) {  // refused: say why instead of waiting forever
            ADD_FAILURE() << vektest::boxTexts().back().toStdString();
            // A refused glove leaves the dialog running, and TemplateStandard would not return
            // until it is closed.
            dialog.reject();
        }
    });
    ASSERT_TRUE(m_machine->TemplateStandard(bitmaps, nullptr));
    // The front and back entries are used below, so the count must hold first. The knit bitmap
    // comes before the function lines.
    ASSERT_EQ(bitmaps.size(), 2u);
    const QImage& knit = *bitmaps.front().pBitmap;
    EXPECT_EQ(bitmaps.front().strViewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(knit.size(), Knit().size());
    // The bitmap holds palette indexes and not colours, which the search below needs, as it reads
    // pixel indexes.
    EXPECT_EQ(knit.format(), QImage::Format_Indexed8);
    EXPECT_EQ(knit.colorTable(), m_machine->GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs)->colorTable());
    EXPECT_EQ(bitmaps.back().strViewType, u"VIEW_TYPE_FUNC_LINE"_qs);
    EXPECT_EQ(bitmaps.back().pBitmap->size(), Canvas(u"VIEW_TYPE_FUNC_LINE"_qs).size());
    // Index 0 counts as empty, so the search stops at the first other index it finds.
    bool drawn = false;
    for (int line = 0; line < knit.height() && !drawn; ++line) {
        for (int column = 0; column < knit.width() && !drawn; ++column) {
            drawn = knit.pixelIndex(column, line) != 0;
        }
    }
    EXPECT_TRUE(drawn) << "the glove is on the knit canvas";
}

TEST_F(CraftGlovesDlgTest, AGloveTallerThanTheCanvasKeepsTheDialogOpen) {
    CCraftGlovesDlg dialog(*m_machine);
    dialog.show();
    CraftGlovesParts tall = FittingParts();
    // Only the height changes, so the widths and overlaps still fit and the refusal is about rows,
    // not columns.
    tall[6].Height = 2000;  // the five-finger palm
    dialog.ShowParts(tall);
    dialog.Button(u"OK"_qs).click();
    EXPECT_EQ(vektest::boxTexts(),
              std::vector{u"total rows out of range\nAt least 4720 rows are needed; "
                          u"the canvas is 120 columns × 1000 rows."_qs});
    EXPECT_TRUE(dialog.isVisible());
    std::list<stitchbed::BitmapInfoTag> bitmaps;
    // The list is asked for after the refusal, to show that a failed OK leaves no half-drawn
    // canvas to be picked up.
    dialog.GetBitmapList(bitmaps);
    EXPECT_TRUE(bitmaps.empty()) << "nothing of a refused glove is handed over";
}

TEST_F(CraftGlovesDlgTest, InChineseNoEnglishWordIsLeft) {
    // Made before the dialog, whose texts are set while it is built, and kept alive until the end
    // of the test so that the sheet is translated as well.
    const ShippedDictionary chinese;
    CCraftGlovesDlg dialog(*m_machine);
    velmartest::ExpectNoEnglishWord(dialog);
    // The commands of the "Load" button belong to its menu and are checked one by one here. The
    // button is still looked up by its English name.
    for (const QAction* command : dialog.Button(u"Load"_qs).menu()->actions()) {
        EXPECT_FALSE(velmartest::IsEnglish(command->text())) << command->text().toStdString();
    }
    // The settings sheet is a window of its own, so it is checked separately, by way of the button
    // that opens it.
    velmartest::ExpectSheetTranslated(dialog.Button(u"Advanced"_qs));
}

}  // namespace
