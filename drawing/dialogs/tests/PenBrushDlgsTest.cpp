/*
 * Tests the line and rectangle brush settings on two levels: the option structs are checked
 * directly, and the dialogs are worked through their controls and read back from the store. The
 * custom style opens the fill and blank fields, and their limits apply to that style alone. OK
 * checks before it writes, so a refused or cancelled dialog leaves the stored settings as they
 * were. Several tests store a style or lock first, because a dialog takes its starting state from
 * the store.
 */
#include "drawing/dialogs/PenBrushDlgs.h"
#include "drawing/dialogs/PenBrushOptions.h"
#include "drawing/tests/DialogTesting.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using drawtest::button;
using drawtest::edit;
using sketchkit::CLineDlg;
using sketchkit::CRectDlg;
using sketchkit::LineOptions;
using sketchkit::RectOptions;

class PenBrushDialogs : public StartedStore {};

// The radio whose text is `text`, and its id.
int styleId(const QWidget& dialog, const QString& text) {
    // Looks the button up by its visible text and returns its id in the button group, the number
    // that stands for the style in the settings. A button found here must belong to a group; -1
    // means that no button has the text.
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
        if (radio->text() == text) {
            return radio->group()->id(radio);
        }
    }
    return -1;
}

TEST_F(PenBrushDialogs, CustomIsTheLastStyleOfEachDialog) {
    CLineDlg line;
    CRectDlg rect(u"Rectangle"_qs);
    EXPECT_EQ(styleId(line, u"Custom..."_qs), sketchkit::kLineCustomStyle);
    EXPECT_EQ(styleId(line, u"2x2"_qs), 6);
    EXPECT_EQ(styleId(rect, u"Mesh 1x1"_qs), 7);
    EXPECT_EQ(styleId(rect, u"Mesh 2x2"_qs), 8);
    EXPECT_EQ(styleId(rect, u"Custom..."_qs), sketchkit::kRectCustomStyle);
}

TEST_F(PenBrushDialogs, LineCustomCountsAreCheckedUnlessUnlocked) {
    // While locked, the custom style 7 takes 1 to 8 filled cells and 0 to 8 blank ones: 8x8
    // passes, 9x0 and 8x9 do not. Style 6 ignores the counts, so 9x9 passes, and unlocking lifts
    // both limits, so even 0x0 passes.
    const struct {
        int unlock, style, fill, blank;
        bool refused;
    } cases[] = {{0, 7, 9, 0, true},  {0, 7, 0, 0, true},   {0, 7, 8, 9, true},
                 {0, 7, 1, 0, false}, {0, 7, 8, 8, false},  {0, 6, 9, 9, false},
                 {1, 7, 0, 0, false}, {1, 7, 99, 99, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.unlock << " " << test.fill << "x" << test.blank);
        const LineOptions options{.unlock = test.unlock,
                                  .style = test.style,
                                  .fill = test.fill,
                                  .blank = test.blank,
                                  .size = 1};
        const auto refusal = options.Check();
        EXPECT_EQ(refusal.has_value(), test.refused);
        // A bad blank count is reported with the same text as a bad fill count.
        if (refusal) {
            EXPECT_EQ(refusal->text, u"please input width"_qs);
        }
    }
}

TEST_F(PenBrushDialogs, RectChecksWidthThenHeightThenCounts) {
    // Width, height and fill are all wrong at once, and each is put right in turn, so every step
    // uncovers the next check.
    RectOptions options = RectOptions::Load();
    options.width = 0;
    options.height = 0;
    options.style = sketchkit::kRectCustomStyle;
    options.fill = 9;
    EXPECT_EQ(options.Check()->field, RectOptions::Field::Width);
    options.width = 1;
    EXPECT_EQ(options.Check()->field, RectOptions::Field::Height);
    EXPECT_EQ(options.Check()->text, u"please input height"_qs);
    options.height = 1;
    EXPECT_EQ(options.Check()->field, RectOptions::Field::Fill);
    // Fill is still 9, but style 8 is not the custom one, so the count no longer matters.
    options.style = 8;
    EXPECT_FALSE(options.Check());
}

TEST_F(PenBrushDialogs, LineDialogStoresTheCustomPen) {
    CLineDlg dialog;
    dialog.show();
    EXPECT_FALSE(edit(dialog, u"fill").isEnabled());
    // The custom style is the last radio button, and choosing it opens the count fields.
    dialog.findChildren<QRadioButton*>().back()->click();
    ASSERT_TRUE(edit(dialog, u"fill").isEnabled());
    edit(dialog, u"fill").setText(u"3"_qs);
    edit(dialog, u"blank").setText(u"2"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetPenBrushLineParameters(0), 7);
    EXPECT_EQ(GetPenBrushLineParameters(1), 3);
    EXPECT_EQ(GetPenBrushLineParameters(2), 2);
}

TEST_F(PenBrushDialogs, LockedLineDialogRefusesTooManyCellsAndWritesNothing) {
    // 0 in this setting keeps the limits on the cell counts in force. The custom style is stored
    // before the dialog is built so that its fields are open from the start.
    SetLineParameters(2, 0);
    SetPenBrushLineParameters(0, 7);
    CLineDlg dialog;
    dialog.show();
    edit(dialog, u"fill").setText(u"9"_qs);
    // A valid size typed beside the bad fill count: key 3 still reading 1 below shows that nothing
    // is stored piecemeal.
    edit(dialog, u"size").setText(u"5"_qs);
    button(dialog, u"ok").click();
    EXPECT_TRUE(dialog.isVisible());
    drawtest::expectRefused(dialog, u"please input width"_qs, edit(dialog, u"fill"));
    EXPECT_EQ(GetPenBrushLineParameters(3), 1);
    dialog.reject();
    EXPECT_EQ(GetPenBrushLineParameters(1), 3);
}

TEST_F(PenBrushDialogs, PenSizeSpinsWithinOneToThirtyTwoButTypedSizesStay) {
    // Stepping clamps the result to 1 to 32, so 40 + 1 comes back as 32 and not 41. A typed 40 is
    // outside that range and is still stored as it is.
    EXPECT_EQ(LineOptions::SpunSize(32, 1), 32);
    EXPECT_EQ(LineOptions::SpunSize(1, -1), 1);
    EXPECT_EQ(LineOptions::SpunSize(40, 1), 32);
    CLineDlg dialog;
    dialog.show();
    QLineEdit& size = edit(dialog, u"size");
    button(dialog, u"up").click();
    EXPECT_EQ(size.text(), u"2"_qs);
    size.setText(u"40"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetPenBrushLineParameters(3), 40);
    size.setText(u"7"_qs);
    button(dialog, u"one").click();
    EXPECT_EQ(size.text(), u"1"_qs);
}

TEST_F(PenBrushDialogs, RectDialogReportsTheWidthBeforeTheHeight) {
    CRectDlg dialog(u"Rectangle"_qs);
    dialog.show();
    edit(dialog, u"width").setText(u"0"_qs);
    edit(dialog, u"height").setText(u"0"_qs);
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input width"_qs, edit(dialog, u"width"));
}

TEST_F(PenBrushDialogs, MeshLeavesAsManyBlankCellsAsItFills) {
    // The mesh box can be used with the custom style only, so that style has to be in the store
    // before the dialog reads it.
    SetPenBrushRectParameters(0, sketchkit::kRectCustomStyle);
    CRectDlg dialog(u"Rectangle"_qs);
    dialog.show();
    auto& isMesh = drawtest::control<QCheckBox>(dialog, u"isMesh");
    ASSERT_TRUE(isMesh.isEnabled());
    EXPECT_TRUE(edit(dialog, u"blank").isEnabled());
    // With mesh on, the blank count copies whatever is typed as fill and its own field closes.
    isMesh.click();
    edit(dialog, u"fill").setText(u"3"_qs);
    EXPECT_EQ(edit(dialog, u"blank").text(), u"3"_qs);
    EXPECT_FALSE(edit(dialog, u"blank").isEnabled());
    dialog.findChildren<QRadioButton*>()[3]->click();  // the 1x1 brush
    EXPECT_FALSE(isMesh.isEnabled());
    EXPECT_FALSE(edit(dialog, u"fill").isEnabled());
}

TEST_F(PenBrushDialogs, OutputAsksForTheTypedRectangleEvenAfterARefusal) {
    SetRectParameters(2, 2);
    CRectDlg dialog(u"Rectangle"_qs);
    dialog.show();
    // A height of 0 makes the first attempt fail. The output flag is set all the same and stays
    // set, so the plain OK further down still asks for output.
    edit(dialog, u"height").setText(u"0"_qs);
    button(dialog, u"output").click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.m_bOutput);
    edit(dialog, u"height").setText(u"10"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.m_bOutput);
    // Key 1 is the width, key 0 the height just typed, and key 2 has to keep the 2 set at the
    // start.
    EXPECT_EQ(GetRectParameters(1), 10);
    EXPECT_EQ(GetRectParameters(0), 10);
    EXPECT_EQ(GetRectParameters(2), 2);
}

TEST_F(PenBrushDialogs, CancelWritesNothing) {
    CRectDlg dialog(u"Rectangle"_qs);
    dialog.show();
    edit(dialog, u"width").setText(u"33"_qs);
    dialog.reject();
    EXPECT_EQ(GetRectParameters(1), 10);
    EXPECT_FALSE(dialog.m_bOutput);
}

}  // namespace
