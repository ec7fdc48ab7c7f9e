/*
 * Checks the canvas size dialog first alone and then as a machine opens it for a new pattern. The
 * dialog starts from the stored parameters, checks size and ribbing when Finish is clicked, and
 * writes the parameters back only if it accepts. The tests therefore set the store first, work the
 * widgets, and then compare the result, the box texts and the store. The last two tests run
 * Shaping() on a machine and look at the knit canvas that comes out of it.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/dialogs/ShapeDlg.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

using velmar::CShapeDlg;

// Ten kinds and the six variants with the empty entry; every kind's cycle
// is 4 wide and starts one needle in on each bed.
velmar::RibbingCatalogue Ribbings() {
    QStringList kinds;
    for (int k = 0; k < 10; ++k) {
        kinds << u"kind %1"_qs.arg(k);
    }
    return {.kinds = kinds,
            .variants = {u"f1"_qs, u"f2"_qs, u"f3"_qs, u"b1"_qs, u"b2"_qs, u"b3"_qs, {}},
            .cycleOf = [](int, int) {
                // Both arguments are ignored, so the needle checks give the same answer for
                // whichever kind and variant is chosen.
                return velmar::RibbingCycle{.frontStart = 1, .cycle = 4, .backStart = 1};
            }};
}

class ShapeDialog : public StartedStore {
protected:
    // The free size button comes first, since the two edits are enabled only while it is chosen.
    static void FreeSize(CShapeDlg& dialog, const QString& width, const QString& height) {
        dialog.SizeButton(CShapeDlg::kOtherSize).click();
        dialog.WidthEdit().setText(width);
        dialog.HeightEdit().setText(height);
    }
    // A ticked ribbing of `kind` with `needles` start needles.
    static void TickRibbing(CShapeDlg& dialog, int kind, const QString& needles) {
        // Ticks the group before filling it: its needle edit is disabled while the group is
        // unticked. A kind of -1 leaves the combo without a selection.
        dialog.RibbingGroup().setChecked(true);
        dialog.KindCombo().setCurrentIndex(kind);
        dialog.NeedlesEdit().setText(needles);
    }
};

// Stored choices outside 0 to 6 move to the nearest end: -3 shows 0 and 9 shows 6. Choice 6 is the
// free size, so its result comes from the stored 300 by 700 and not from a fixed size.
TEST_F(ShapeDialog, TheStoredChoiceIsClampedAndItsSizeGiven) {
    SetVelmarParameters(VelmarShapeWidth, 300);
    SetVelmarParameters(VelmarShapeHeight, 700);
    const struct {
        int stored;
        int shown;
        QSize size;
    } cases[] = {{-3, 0, {512, 512}}, {4, 4, {1024, 2048}}, {9, 6, {300, 700}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored);
        SetVelmarParameters(VelmarShapeSelect, test.stored);
        CShapeDlg dialog;
        EXPECT_TRUE(dialog.SizeButton(test.shown).isChecked());
        EXPECT_EQ(dialog.WidthEdit().isEnabled(), test.shown == CShapeDlg::kOtherSize);
        EXPECT_FALSE(dialog.RibbingGroup().isEnabled()) << "no ribbing kinds yet";
        dialog.FinishButton().click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ShapeSize(), test.size);
        // Finishing writes the clamped choice back, so a stored -3 has become 0 afterwards.
        EXPECT_EQ(GetVelmarParameters(VelmarShapeSelect), test.shown);
    }
}

// Looks for the label whose buddy is the edit, so it is the link between the two that is tested
// and not just that such a text exists somewhere.
TEST_F(ShapeDialog, TheFreeSizeBoxesAreNamed) {
    CShapeDlg dialog;
    for (const auto& [name, box] : {std::pair{u"Width"_qs, &dialog.WidthEdit()},
                                    std::pair{u"Height"_qs, &dialog.HeightEdit()}}) {
        // A lambda cannot capture a structured binding in every compiler.
        const QWidget* edit = box;
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [edit](QLabel* shown) { return shown->buddy() == edit; });
        // An assertion that ends the test, because the next line dereferences the iterator.
        ASSERT_NE(label, labels.end()) << name.toStdString();
        EXPECT_EQ((*label)->text(), name);
    }
}

TEST_F(ShapeDialog, AFreeSizeOutsideOneTo16000IsRefused) {
    // One case breaks the lower bound by its width, the other the upper bound by its height; the
    // second value is valid each time, so both edits have to be checked.
    for (const auto& [width, height] : {std::pair{u"0"_qs, u"10"_qs}, {u"10"_qs, u"16001"_qs}}) {
        CShapeDlg dialog;
        FreeSize(dialog, width, height);
        dialog.FinishButton().click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // The recorded texts are not cleared between the two cases, hence only the last one is
        // compared.
        EXPECT_EQ(vektest::boxTexts().back(), u"Please enter an integer between 1 and 16000."_qs);
    }
    // These are the values the store starts with; a refused Finish must not touch them.
    EXPECT_EQ(GetVelmarParameters(VelmarShapeSelect), 0) << "nothing stored";
    EXPECT_EQ(GetVelmarParameters(VelmarShapeWidth), 1024);

    CShapeDlg dialog;
    // Both limits themselves are allowed, here in one size.
    FreeSize(dialog, u"16000"_qs, u"1"_qs);
    dialog.FinishButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ShapeSize(), QSize(16000, 1));
    EXPECT_EQ(GetVelmarParameters(VelmarShapeWidth), 16000);
    EXPECT_EQ(GetVelmarParameters(VelmarShapeHeight), 1);
}

TEST_F(ShapeDialog, StartNeedlesAreCheckedAgainstTheEnteredSizeBeforeAnythingIsStored) {
    // The width entered is 256, so 300 needles are too many, and 32 falls below the minimum. On
    // the cycle of 4, 102 needles are 25 cycles and 2 over, which fits; 101 leave 1 over, which is
    // refused in ribbing mode only. A null text marks a case that must be accepted.
    const struct {
        const char* name;
        bool ribbingMode;
        int kind;
        const char16_t* needles;
        const char16_t* told;
    } cases[] = {
        {"more needles than the width", false, 3, u"300", u"please input start needles"},
        {"32 needles are too few", false, 3, u"32", u"please input start needles"},
        {"off the cycle in ribbing mode", true, 3, u"101",
         u"start needles is conflict with ribbing"},
        {"no kind", false, -1, u"100", u"please select ribbing"},
        {"off the cycle outside ribbing mode", false, 3, u"101", nullptr},
        {"on the cycle", true, 3, u"102", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Set for every case, since the flag left by the case before would otherwise decide this
        // one.
        SetCraftCxParameters(2, test.ribbingMode ? 1 : 0);
        vektest::presenter().clear();
        CShapeDlg dialog(nullptr, Ribbings());
        FreeSize(dialog, u"256"_qs, u"100"_qs);
        TickRibbing(dialog, test.kind, QString::fromUtf16(test.needles));
        dialog.FinishButton().click();
        if (test.told != nullptr) {
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{QString::fromUtf16(test.told)});
            // The size of 256 by 100 is valid in itself. Its absence from the store shows that the
            // needles are checked before the first value is written.
            EXPECT_EQ(GetVelmarParameters(VelmarShapeSelect), 0) << "nothing stored";
            EXPECT_EQ(GetVelmarParameters(VelmarNeedles), 0);
            EXPECT_EQ(GetVelmarParameters(VelmarShapeWidth), 1024);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(vektest::boxTexts().empty());
            EXPECT_EQ(GetVelmarParameters(VelmarNeedles), QString::fromUtf16(test.needles).toInt());
            EXPECT_EQ(GetVelmarParameters(VelmarCreateRibbing), 1);
            EXPECT_EQ(GetVelmarParameters(VelmarRibbing), test.kind);
            EXPECT_EQ(GetVelmarParameters(VelmarShapeWidth), 256);
        }
    }
}

TEST_F(ShapeDialog, KindsWithoutVariantForceTheEmptyOne) {
    // The stored ribbing has to be in place before the dialog is built, which reads it on opening.
    SetVelmarParameters(VelmarCreateRibbing, 1);
    SetVelmarParameters(VelmarRibbing, 2);
    SetVelmarParameters(VelmarPackage, 4);
    CShapeDlg dialog(nullptr, Ribbings());
    EXPECT_TRUE(dialog.RibbingGroup().isChecked());
    EXPECT_EQ(dialog.KindCombo().currentIndex(), 2);
    EXPECT_EQ(dialog.VariantCombo().currentIndex(), 4);
    EXPECT_TRUE(dialog.VariantCombo().isEnabled());
    // Choosing kind 0 or 8 moves the variant from the stored 4 to the empty entry at index 6 and
    // locks the combo there. Kind 5 below unlocks it again.
    for (const int kind : {0, 8}) {
        dialog.KindCombo().setCurrentIndex(kind);
        EXPECT_EQ(dialog.VariantCombo().currentIndex(), 6) << kind;
        EXPECT_FALSE(dialog.VariantCombo().isEnabled()) << kind;
    }
    dialog.KindCombo().setCurrentIndex(5);
    EXPECT_TRUE(dialog.VariantCombo().isEnabled());
    dialog.RibbingGroup().setChecked(false);
    EXPECT_FALSE(dialog.NeedlesEdit().isEnabled());
    EXPECT_FALSE(dialog.BodyTypeCombo().isEnabled());
    // No needle count was entered, and with the group unticked that does not matter. The stored
    // flag goes from 1 to 0.
    dialog.FinishButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "an unticked ribbing is not checked";
    EXPECT_EQ(GetVelmarParameters(VelmarCreateRibbing), 0);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='ShapeDialog.DISABLED*'.
TEST_F(ShapeDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    // Makes the first dialog open with its ribbing group ticked, so the picture shows the group's
    // fields enabled.
    SetVelmarParameters(VelmarCreateRibbing, 1);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CShapeDlg dialog(nullptr, Ribbings());
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-canvas-size.png"_qs.arg(language));
        // A second dialog without ribbing kinds, to show the form in which the group is disabled.
        CShapeDlg plain;
        plain.show();
        QCoreApplication::processEvents();
        plain.grab().save(u"/tmp/dialog-shots/%1-canvas-size-plain.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

class ShapingAsks : public velmartest::MachineDatabaseCopy {};

TEST_F(ShapingAsks, ANewPatternTakesTheSizeChosenInSetCanvasSize) {
    SetMainParameters(MainSelect, 0);
    velmar::CVelmarType cancelled(u"Morvalt"_qs, u"MV-52 3S"_qs);
    // The handler is registered before Shaping(), because that call does not return until the
    // dialog it opens has been closed. Rejecting the dialog makes Shaping() return false.
    vektest::whenModal<CShapeDlg>([](CShapeDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(cancelled.Shaping());

    velmar::CVelmarType machine(u"Morvalt"_qs, u"MV-52 3S"_qs);
    vektest::whenModal<CShapeDlg>([](CShapeDlg& dialog) {
        dialog.SizeButton(CShapeDlg::kOtherSize).click();
        dialog.WidthEdit().setText(u"40"_qs);
        dialog.HeightEdit().setText(u"30"_qs);
        dialog.FinishButton().click();
    });
    ASSERT_TRUE(machine.Shaping());
    stitchbed::CanvasInfoTag* knit = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs));
    // The entered numbers are cells, and the knit bitmap has one pixel for each.
    EXPECT_EQ(knit->pBitmap->size(), QSize(40, 30));
}

// The machine offers its own ribbing kinds and their cycles; the ribbing
// chosen is painted into the new pattern.
TEST_F(ShapingAsks, TheRibbingChosenInSetCanvasSizeStartsTheNewPattern) {
    SetMainParameters(MainSelect, 0);
    SetCraftCxParameters(CraftCxRibbingMode, 1);
    velmar::CVelmarType machine(u"Morvalt"_qs, u"MV-52 3S"_qs);
    std::vector<QString> refusals;
    // The dialog is gone once Shaping() returns, so the combos are checked in here and the box
    // texts are carried out through the captured vector.
    vektest::whenModal<CShapeDlg>([&refusals](CShapeDlg& dialog) {
        EXPECT_TRUE(dialog.RibbingGroup().isEnabled());
        EXPECT_EQ(dialog.KindCombo().count(), 10);
        EXPECT_EQ(dialog.KindCombo().itemText(1), u"ribbing 1x1"_qs);
        EXPECT_EQ(dialog.VariantCombo().count(), 7);
        dialog.SizeButton(CShapeDlg::kOtherSize).click();
        dialog.WidthEdit().setText(u"60"_qs);
        dialog.HeightEdit().setText(u"40"_qs);
        dialog.RibbingGroup().setChecked(true);
        dialog.KindCombo().setCurrentIndex(1);
        dialog.VariantCombo().setCurrentIndex(0);
        dialog.RevolutionsEdit().setText(u"2"_qs);
        dialog.BodyRevolutionsEdit().setText(u"1"_qs);
        dialog.BodyTypeCombo().setCurrentIndex(0);
        // 1x1 on front 1: no left edge, a cycle of 2, a right edge of 1.
        dialog.NeedlesEdit().setText(u"40"_qs);
        // 40 needles are refused and the dialog stays open, so the same handler can correct the
        // count. 39 fits: 19 cycles of 2 and the right edge of 1.
        dialog.FinishButton().click();
        // Copied before the second Finish, so the list shows what the first one alone caused.
        refusals = vektest::boxTexts();
        dialog.NeedlesEdit().setText(u"39"_qs);
        dialog.FinishButton().click();
    });
    ASSERT_TRUE(machine.Shaping());
    EXPECT_EQ(refusals, std::vector<QString>{u"start needles is conflict with ribbing"_qs});
    EXPECT_EQ(GetVelmarParameters(VelmarNeedles), 39);
    stitchbed::CanvasInfoTag* knit = nullptr;
    ASSERT_TRUE(machine.GetCanvasInfo(knit, u"VIEW_TYPE_KNIT"_qs));
    const QImage& cells = *knit->pBitmap;
    const auto cell = [&cells](int row, int column) {
        return cells.pixelIndex(column, cells.height() - 1 - row);
    };
    // The 39 needles stand in columns 1 to 39 with 8 and 9 taking turns, so both ends hold 8 and
    // column 40 is still empty.
    EXPECT_EQ(cell(0, 1), 8) << "the first start row";
    EXPECT_EQ(cell(0, 2), 9);
    EXPECT_EQ(cell(0, 39), 8);
    EXPECT_EQ(cell(0, 40), 0);
    int fullNeedleRows = 0;
    for (int row = 0; row < cells.height(); ++row) {
        // The whole && chain is the condition of the ?:, so a row adds 1 only if both edge columns
        // hold 10 and the column past them is empty.
        fullNeedleRows += cell(row, 1) == 10 && cell(row, 39) == 10 && cell(row, 40) == 0 ? 1 : 0;
    }
    EXPECT_EQ(fullNeedleRows, 1);
}

}  // namespace
