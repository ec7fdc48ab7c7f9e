// The "Craft Bill" dialog worked as the user works it, and the machine's
// standard template that runs it, on a copied machine database.
#include "flatmachine/MachineTypeDlg.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/CraftCxNarrowingPage.h"
#include "flatmachine/craft/CraftCxOtherPage.h"
#include "flatmachine/craft/CraftCxPreviewDlg.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "flatmachine/tests/ShownTexts.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/ShippedDictionary.h"
#include "tests/support/ModalWindow.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using velmar::CCraftCxDlg;
using Control = velmar::CraftCxControl;

// The canvas is only 12 columns wide, so tests that generate a pattern set 10 start needles
// instead of the default 120.
class CraftCxDlgTest : public velmartest::ShapedMachine {
protected:
    // Tall enough for the rows a craft bill keeps free above its pieces.
    CraftCxDlgTest() : ShapedMachine({12, 400}) {}

    // Closes the next "Preview" dialog, should one come up.
    static void ClosePreviews() {
        // Call it right before OnPreview: the timer fires inside the event loop of the modal
        // preview and closes it. If no preview opens, the timer runs in a later loop, finds no
        // such dialog and does nothing.
        QTimer::singleShot(0, [] {
            if (auto* preview =
                    dynamic_cast<velmar::CCraftCxPreviewDlg*>(QApplication::activeModalWidget()))
                preview->reject();
        });
    }
};

TEST_F(CraftCxDlgTest, ANewCraftBillShowsItsDefaultsAndTheStoredSystem) {
    // Stored before the dialog is built, since the label is filled from the setting during
    // construction.
    SetVelmarParameters(VelmarSystem, prefsmith::CPropertyMachineType::GetSystem(3));
    CCraftCxDlg dialog(*m_machine);
    EXPECT_EQ(dialog.windowTitle(), u"Craft Bill"_qs);
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"120"_qs);
    EXPECT_TRUE(dialog.PullBoardCheck().isChecked());
    // Waste rows and the pull board exclude each other: the field is disabled while the box is
    // checked and returns when it is cleared.
    EXPECT_FALSE(dialog.ControlOf(Control::Rubbishs).isEnabled()) << "a pull board knits no waste";
    EXPECT_EQ(dialog.RibbingKindCombo().itemText(0), u"ribbing F"_qs) << "factory 10";
    EXPECT_EQ(dialog.NeckKindCombo().currentText(), u"sleeve"_qs);
    EXPECT_FALSE(dialog.SideCombo().isEnabled());
    EXPECT_FALSE(dialog.ControlOf(Control::Preview).isEnabled()) << "no densities yet";
    EXPECT_TRUE(dialog.SystemLabel().text().contains(u">System 3<"_qs));
    const QTabWidget& tabs = dialog.Tabs();
    // Pages of unused parts stay in the tab widget and are only hidden, so the test asks for
    // visibility rather than for the index.
    EXPECT_TRUE(tabs.isTabVisible(tabs.indexOf(&dialog.TabPage(CCraftCxDlg::LeftBody))));
    EXPECT_FALSE(tabs.isTabVisible(tabs.indexOf(&dialog.TabPage(CCraftCxDlg::RightBody))))
        << "a symmetric body has one side";
    EXPECT_FALSE(tabs.isTabVisible(tabs.indexOf(&dialog.TabPage(CCraftCxDlg::RightNeck))));
}

TEST_F(CraftCxDlgTest, EachInputAppliesItsRule) {
    CCraftCxDlg dialog(*m_machine);
    // The box is checked in a new bill, so one click clears it and frees the waste field.
    dialog.PullBoardCheck().click();
    EXPECT_TRUE(dialog.ControlOf(Control::Rubbishs).isEnabled());

    // The side can be chosen for a V neck but not for the sleeve a new bill starts with.
    dialog.NeckKindCombo().setCurrentIndex(velmar::tagCraftCxFields::VNeck);
    EXPECT_TRUE(dialog.SideCombo().isEnabled());
    EXPECT_FALSE(dialog.ControlOf(Control::VNeckSplitValue).isEnabled());
    // Splitting opens the field for its value and closes intarsia, so the two cannot be combined.
    dialog.Check(Control::VNeckSplit).click();
    EXPECT_TRUE(dialog.ControlOf(Control::VNeckSplitValue).isEnabled());
    EXPECT_FALSE(dialog.ControlOf(Control::VNeckIntarsia).isEnabled());
    // An odd entry is rounded down as soon as it is entered, so the field shows 6 for 7.
    velmartest::typeText(dialog.Edit(Control::VNeckSplitValue), u"7"_qs);
    EXPECT_EQ(dialog.Edit(Control::VNeckSplitValue).text(), u"6"_qs) << "splits are even";
    // Choosing one side clears the split by itself. Code that reads the split after a change of
    // side must expect this.
    dialog.SideCombo().setCurrentIndex(velmar::tagCraftCxFields::LeftSide);
    EXPECT_FALSE(dialog.Check(Control::VNeckSplit).isChecked()) << "a side piece is not split";

    EXPECT_FALSE(dialog.ControlOf(Control::TakeMiddlePin).isEnabled());
    // Only an odd number of needles has a middle one: 120 leaves the choice disabled and 121
    // enables it.
    velmartest::typeText(dialog.StartNeedlesEdit(), u"121"_qs);
    EXPECT_TRUE(dialog.ControlOf(Control::TakeMiddlePin).isEnabled());

    // Without symmetry the right side has rows of its own, so its tab appears.
    dialog.SymmetryCheck(true).click();
    const QTabWidget& tabs = dialog.Tabs();
    EXPECT_TRUE(tabs.isTabVisible(tabs.indexOf(&dialog.TabPage(CCraftCxDlg::RightBody))));

    // One density is not enough for Preview; the button is enabled with the second.
    velmartest::typeText(dialog.DensityEdit(true), u"5.5"_qs);
    EXPECT_FALSE(dialog.ControlOf(Control::Preview).isEnabled());
    velmartest::typeText(dialog.DensityEdit(false), u"4.25"_qs);
    EXPECT_TRUE(dialog.ControlOf(Control::Preview).isEnabled());

    // New restores the neck kind, the pull board and the fields that depend on them, but Preview
    // stays enabled as it was.
    dialog.Button(u"New"_qs).click();
    EXPECT_EQ(dialog.NeckKindCombo().currentText(), u"sleeve"_qs);
    EXPECT_TRUE(dialog.PullBoardCheck().isChecked());
    EXPECT_FALSE(dialog.ControlOf(Control::Rubbishs).isEnabled());
    EXPECT_TRUE(dialog.ControlOf(Control::Preview).isEnabled()) << "New leaves Preview";
}

TEST_F(CraftCxDlgTest, AdvancedReloadsTheSettingsAndConvertsTheDensitiesToTheNewUnit) {
    CCraftCxDlg dialog(*m_machine);
    velmartest::typeText(dialog.DensityEdit(true), u"2.54"_qs);
    velmartest::typeText(dialog.DensityEdit(false), u"5.08"_qs);
    // The conversion below starts from this unit; with another default the expected numbers would
    // not hold.
    ASSERT_EQ(GetCraftCxParameters(CraftCxDensityMode), 1) << "revolutions per inch";
    // The settings sheet runs modally inside the click on Advanced, so the handler is registered
    // first and has to end the sheet itself.
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        sheet.SetActivePage(3);
        auto& other = *qobject_cast<velmar::CCraftCxOtherPage*>(sheet.GetPage(3));
        // Changes the unit on the sheet only. The dialog sees it after OK, when the click on
        // Advanced returns and the settings are read again.
        qobject_cast<QComboBox*>(other.Control(CraftCxDensityMode))->setCurrentIndex(0);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    dialog.Button(u"Advanced"_qs).click();
    EXPECT_EQ(dialog.Settings()[CraftCxDensityMode], 0);
    // 2.54 revolutions per inch are 1 per centimetre, which is shown as 10 in the new unit; 5.08
    // becomes 20 in the same way.
    EXPECT_EQ(dialog.DensityEdit(true).text(), u"10"_qs);
    EXPECT_EQ(dialog.DensityEdit(false).text(), u"20"_qs);

    // Apply stores a page even when the sheet is then cancelled.
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        auto& fore = *qobject_cast<velmar::CCraftCxNarrowingPage*>(sheet.GetPage(0));
        fore.Edit(CraftCxForeLeftBody1).setText(u"44"_qs);
        // The page is stored at this moment, so the dialog must reload its settings even though
        // the sheet then ends with reject.
        sheet.button(prefsmith::CPropertySetting::ID_APPLY_NOW)->click();
        sheet.reject();
    });
    dialog.Button(u"Advanced"_qs).click();
    EXPECT_EQ(dialog.Settings()[CraftCxForeLeftBody1], 44);
    // The densities are converted only when the unit changes. Converting after every visit to the
    // sheet would alter the 10 here.
    EXPECT_EQ(dialog.DensityEdit(true).text(), u"10"_qs) << "the unit stayed";
}

TEST_F(CraftCxDlgTest, TheSystemLabelRunsTheMachineTypeAndTakesItsPullBoard) {
    CCraftCxDlg dialog(*m_machine);
    // The rejected run comes first because it must leave the box checked; the accepted one then
    // clears it.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        vektest::whenModal<velmar::CMachineTypeDlg>([accepted](velmar::CMachineTypeDlg& type) {
            // The setting is written in both runs, so the difference can only come from how the
            // dialog ended.
            SetVelmarParameters(VelmarPullBoard, 0);
            accepted ? type.accept() : type.reject();
        });
        // Stands for a click on the link in the label. The machine type dialog runs inside this
        // call.
        emit dialog.SystemLabel().linkActivated(u"system"_qs);
        EXPECT_EQ(dialog.PullBoardCheck().isChecked(), !accepted);
        // The waste field follows the box, so it is enabled only after the accepted run.
        EXPECT_EQ(dialog.ControlOf(Control::Rubbishs).isEnabled(), accepted);
    }
}

TEST_F(CraftCxDlgTest, TheStandardTemplateHandsOverThePatternOnlyAfterOK) {
    SetVelmarParameters(VelmarSystem, 0);
    // These settings decide where the carriers stand after OK, as checked at the end.
    SetCraftCxParameters(CraftCxYarn2Position, 0);
    SetCraftCxParameters(CraftCxYarn3, 13);  // carrier 11
    // Copied before the run, so the place can be compared after the template has written its own.
    const auto laterPlaces = m_machine->YarnPositions()[20];
    std::list<stitchbed::BitmapInfoTag> bitmaps;

    // TemplateStandard runs the dialog modally, so the handler is set up first.
    vektest::whenModal<CCraftCxDlg>(
        [](CCraftCxDlg& dialog) { dialog.Button(u"Cancel"_qs).click(); });
    // After Cancel the template reports failure and the caller's list stays empty.
    EXPECT_FALSE(m_machine->TemplateStandard(bitmaps, nullptr));
    EXPECT_TRUE(bitmaps.empty());

    vektest::whenModal<CCraftCxDlg>([](CCraftCxDlg& dialog) {
        dialog.RibbingKindCombo().setCurrentIndex(0);
        // The shaped machine's canvas is small.
        dialog.StartNeedlesEdit().setText(u"10"_qs);
        dialog.Edit(Control::Rubbishs).setText(u"0"_qs);
        dialog.Button(u"OK"_qs).click();
        // OK leaves the dialog open when a check fails, and the modal run would then never end.
        // The last box text is reported as the reason before closing.
        if (dialog.isVisible()) {  // refused: say why instead of waiting forever
            ADD_FAILURE() << vektest::boxTexts().back().toStdString();
            dialog.reject();
        }
    });
    ASSERT_TRUE(m_machine->TemplateStandard(bitmaps, nullptr));
    // One accepted bill hands over four bitmaps in a single run.
    EXPECT_EQ(bitmaps.size(), 4u);
    const auto& places = m_machine->YarnPositions();
    // The index counts from 0: the first 8 carriers stand left, index 10 is carrier 11 and stands
    // right, and the rest of the 16 are marked as not used.
    for (std::size_t carrier = 0; carrier < 16; ++carrier) {
        const int expected = carrier < 8     ? velmar::YarnLeft
                             : carrier == 10 ? velmar::YarnRight
                                             : velmar::YarnNotUsed;
        EXPECT_EQ(places[carrier], expected) << carrier + 1;
    }
    // Places beyond the sixteenth belong to something else and must come through unchanged.
    EXPECT_EQ(places[20], laterPlaces) << "only the first 16 carriers";
}

TEST_F(CraftCxDlgTest, APartRepeatedPastTheExpandedOrderRefusesOK) {
    CCraftCxDlg dialog(*m_machine);
    velmar::CraftCxRows& body = dialog.Parts().Rows(velmar::PartLeftBody);
    // The rows accept this cycle, because the length is not one of their rules. The dialog has to
    // catch it on OK.
    ASSERT_TRUE(body.AddCycle(1, 16, 256));  // 16 × 256 rows: past 4095
    dialog.RibbingKindCombo().setCurrentIndex(0);
    dialog.show();
    vektest::presenter().clear();
    const QString tooMany = u"The rows of Left Body repeat beyond 4095 rows."_qs;
    dialog.Button(u"OK"_qs).click();
    EXPECT_TRUE(dialog.isVisible());
    // Exactly one box shows that OK stops at this check and does not go on to generate.
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{tooMany});

    // The same run again replaces the times, so the part now repeats 255 times and not 256 plus
    // 255.
    ASSERT_TRUE(body.AddCycle(1, 16, 255));  // 4080 rows: expanded, then checked on
    dialog.Button(u"OK"_qs).click();
    // The boxes are not cleared in between, so the count includes the first refusal, and 1 means
    // the second OK did not repeat it. Other messages may follow, which is why only this text is
    // counted.
    EXPECT_EQ(std::ranges::count(vektest::boxTexts(), tooMany), 1);
}

TEST_F(CraftCxDlgTest, OKStaysOpenWhenThePieceDoesNotFit) {
    // The cotton rows above the body are more than the canvas holds, which
    // the checks before OK do not count.
    SetCraftCxParameters(CraftCxCottons, 400);
    CCraftCxDlg dialog(*m_machine);
    dialog.OnNew();  // whatever the last dialog left
    velmar::CraftCxRows& body = dialog.Parts().Rows(velmar::PartLeftBody);
    // Starts from the part's own new row and changes only what is needed, so the other fields keep
    // usable values.
    velmar::tagCraftCx10DataRow row = body.NewRow();
    row.revolutions = 5;
    row.Times = 1;
    body.SetRowData(row, 0);
    dialog.RibbingKindCombo().setCurrentIndex(0);
    dialog.StartNeedlesEdit().setText(u"10"_qs);
    dialog.Edit(Control::Rubbishs).setText(u"0"_qs);
    dialog.show();
    vektest::presenter().clear();
    dialog.Button(u"OK"_qs).click();
    // The bitmap exists, so the checks passed and the piece was generated; the refusal comes after
    // that, when it is placed on the canvas.
    ASSERT_NE(dialog.Pattern().Bitmap(velmar::CraftCxPattern::Knit), nullptr)
        << (vektest::boxTexts().empty() ? std::string() : vektest::boxTexts().back().toStdString());
    // The dialog stays open so the user can correct the bill. Its result is still the one it
    // started with.
    EXPECT_TRUE(dialog.isVisible()) << "nothing handed over";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The message names both sizes, 463 rows needed against 400 on the canvas. Comparing the whole
    // list also proves that no second box follows.
    EXPECT_EQ(
        vektest::boxTexts(),
        std::vector{u"total rows out of range\n"
                    u"At least 463 rows are needed; the canvas is 12 columns × 400 rows."_qs});
}

TEST_F(CraftCxDlgTest, AMachineWithoutEveryCanvasOpensNoCraftBill) {
    stitchbed::CanvasInfoTag* jacquard = nullptr;
    // Yields a pointer into the machine, so renaming the view there really takes the jacquard
    // canvas away from it.
    ASSERT_TRUE(m_machine->GetCanvasInfo(jacquard, u"VIEW_TYPE_JACQUARD"_qs));
    jacquard->strViewType = u"VIEW_TYPE_OTHER"_qs;
    bool opened = false;
    // Only a safeguard: should the dialog open after all, this closes it, so the test fails
    // instead of hanging.
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = dynamic_cast<CCraftCxDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    std::list<stitchbed::BitmapInfoTag> bitmaps;
    EXPECT_FALSE(m_machine->TemplateStandard(bitmaps, nullptr));
    // Without a modal loop the timer has not fired yet. It has to run here, while `opened` still
    // exists, because it holds a reference to it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    // The user is told why nothing opened, with one box.
    EXPECT_EQ(
        vektest::boxTexts(),
        std::vector<QString>{u"The machine has no canvas for every view of a craft bill."_qs});
}

TEST_F(CraftCxDlgTest, GeneratingLeavesTheCraftBillAsItIs) {
    // This setting makes the generator change the split for its own work, which is the case the
    // test needs.
    SetCraftCxParameters(CraftCxOneV, 1);
    CCraftCxDlg dialog(*m_machine);
    dialog.RibbingKindCombo().setCurrentIndex(0);
    dialog.NeckKindCombo().setCurrentIndex(velmar::tagCraftCxFields::VNeck);
    dialog.StartNeedlesEdit().setText(u"10"_qs);
    dialog.Edit(Control::Rubbishs).setText(u"0"_qs);
    dialog.Check(Control::VNeckSplit).setChecked(true);
    // Needed before each OnPreview, as one call closes one preview only.
    ClosePreviews();
    dialog.OnPreview();
    // Proves that a pattern was generated. Otherwise the unchanged fields below would mean
    // nothing.
    ASSERT_NE(dialog.Pattern().Bitmap(velmar::CraftCxPattern::Knit), nullptr)
        << (vektest::boxTexts().empty() ? std::string() : vektest::boxTexts().back().toStdString());
    EXPECT_TRUE(dialog.Check(Control::VNeckSplit).isChecked()) << "OneV works on its own copy";
    // The box and the fields behind it are checked separately, since one could change without the
    // other.
    EXPECT_EQ(dialog.Form().Fields().VNeckSplit, 1);

    // With one side chosen, generating works on half the needles. The bill must still show 10
    // afterwards, in the fields and in the edit.
    dialog.SideCombo().setCurrentIndex(velmar::tagCraftCxFields::LeftSide);
    ClosePreviews();
    dialog.OnPreview();
    EXPECT_EQ(dialog.Form().Fields().StartNeedles, 10) << "not the left half";
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"10"_qs);
}

TEST_F(CraftCxDlgTest, KeepKnitStoresAKnitCentreOfZeroAsOne) {
    CCraftCxDlg dialog(*m_machine);
    // The dialog starts with the entries of the last one, so New is needed for known values.
    dialog.OnNew();
    dialog.KeepKnitCheck().setChecked(true);
    // One centre value is 0 and the other is not, which shows that only the zero is replaced and
    // the 7 is kept.
    dialog.Edit(Control::KnitCenterRow).setText(u"0"_qs);
    dialog.Edit(Control::KnitCenterCol).setText(u"7"_qs);
    dialog.StartNeedlesEdit().setText(u"10"_qs);
    dialog.Edit(Control::Rubbishs).setText(u"0"_qs);
    ClosePreviews();
    // The entries are read for generating here, and this is when the zero is corrected.
    dialog.OnPreview();
    ASSERT_NE(dialog.Pattern().Bitmap(velmar::CraftCxPattern::Knit), nullptr)
        << (vektest::boxTexts().empty() ? std::string() : vektest::boxTexts().back().toStdString());
    EXPECT_EQ(dialog.Form().Fields().KnitCenterRow, 1);
    // The corrected value is also written back to the edit, so the user sees what was used.
    EXPECT_EQ(dialog.Edit(Control::KnitCenterRow).text(), u"1"_qs);
    EXPECT_EQ(dialog.Edit(Control::KnitCenterCol).text(), u"7"_qs);
}

TEST_F(CraftCxDlgTest, InChineseNoEnglishWordIsLeft) {
    // Has to exist before the dialog is built and outlive it, because the texts are looked up
    // while the controls are made and shown.
    const ShippedDictionary chinese;
    CCraftCxDlg dialog(*m_machine);
    velmartest::ExpectNoEnglishWord(dialog);
    // The settings sheet builds its texts only when it is opened, so it is checked through the
    // button as well.
    velmartest::ExpectSheetTranslated(dialog.Button(u"Advanced"_qs));
}

}  // namespace
