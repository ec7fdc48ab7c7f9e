/*
 * Checks how the option dialogs of the drawing tools, and the option structs beside them, pass
 * values to and from the settings store. Tests that need a certain value store it before building
 * the dialog, change named controls, then press OK or cancel and read the store again. Limits and
 * number formats are also checked on the structs alone, through Load and Save.
 */
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/dialogs/ToolOptions.h"
#include "drawing/tests/DialogTesting.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <QComboBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using drawtest::button;
using drawtest::edit;

class ToolOptionDialogs : public StartedStore {};

TEST_F(ToolOptionDialogs, CurveDialogFillsItsListBeforeShowingTheMode) {
    SetMainParameters(MainCurveMode, 1);
    sketchkit::CCurveDlg dialog;
    dialog.show();
    auto& modes = drawtest::control<QComboBox>(dialog, u"mode");
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.itemText(0), u"multipoint"_qs);
    // An empty combo box cannot hold a current index, so seeing 1 here shows that the items were
    // there before the stored mode was set.
    EXPECT_EQ(modes.currentIndex(), 1);
    modes.setCurrentIndex(0);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetMainParameters(MainCurveMode), 0);
}

TEST_F(ToolOptionDialogs, CurveModeOutsideTheListIsKept) {
    SetMainParameters(MainCurveMode, 5);
    sketchkit::CCurveDlg dialog;
    dialog.show();
    // 5 is beyond the two items, so nothing is selected. OK must then leave the stored 5 alone and
    // not write -1.
    EXPECT_EQ(drawtest::control<QComboBox>(dialog, u"mode").currentIndex(), -1);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetMainParameters(MainCurveMode), 5);
}

TEST_F(ToolOptionDialogs, TextDialogStoresTheChosenOutput) {
    sketchkit::CTextDlg dialog;
    dialog.show();
    const QList<QRadioButton*> outputs = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(outputs.size(), 3);
    EXPECT_TRUE(outputs[0]->isChecked());
    outputs[2]->click();
    button(dialog, u"ok").click();
    // The position of the button among the three is the stored number, so the last one gives 2.
    EXPECT_EQ(GetTextParameters(0), 2);
}

TEST_F(ToolOptionDialogs, RadiiAndDensityAreAtLeastOne) {
    SetAirBrushParameters(0, 0);
    SetAirBrushParameters(1, -4);
    SetRubberParameters(0, 0);
    EXPECT_EQ(sketchkit::AirBrushOptions::Load().radius, 1);
    EXPECT_EQ(sketchkit::AirBrushOptions::Load().density, 1);
    // The floor of 1 holds on the way out as well: radius 0 is written as 1, while density 7
    // passes unchanged.
    sketchkit::AirBrushOptions{.radius = 0, .density = 7}.Save();
    EXPECT_EQ(GetAirBrushParameters(0), 1);
    EXPECT_EQ(GetAirBrushParameters(1), 7);

    sketchkit::CRubberDlg rubber;
    rubber.show();
    EXPECT_EQ(edit(rubber, u"radius").text(), u"1"_qs);
    edit(rubber, u"radius").setText(u"0"_qs);
    button(rubber, u"ok").click();
    EXPECT_EQ(GetRubberParameters(0), 1);
}

TEST_F(ToolOptionDialogs, AirBrushDialogShowsAndWritesAStoredZeroAsOne) {
    SetAirBrushParameters(0, 0);
    sketchkit::CAirBrushDlg dialog;
    dialog.show();
    EXPECT_EQ(edit(dialog, u"radius").text(), u"1"_qs);
    // Only the radius was stored above, so this 10 is what the started store holds by itself.
    EXPECT_EQ(edit(dialog, u"density").text(), u"10"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetAirBrushParameters(0), 1);
    EXPECT_EQ(GetAirBrushParameters(1), 10);
}

TEST_F(ToolOptionDialogs, SelectionDensitiesAreStoredInHundredths) {
    SetSelectionParameters(2, 250);
    EXPECT_EQ(sketchkit::SelectionDensityOptions::Load().vert, u"2.50"_qs);
    EXPECT_EQ(sketchkit::SelectionDensityOptions::Load().horz, u"0.00"_qs);
    // The number is multiplied by 100 and cut towards zero: 12.345 gives 1234 and -1.239 gives
    // -123. Spaces around it are ignored, text that is no number and "nan" give 0, and a value too
    // large for an int stops at the largest one.
    const struct {
        const char16_t* text;
        int stored;
    } cases[] = {{u"12.345", 1234},     {u"abc", 0},       {u"", 0},
                 {u" 3.5 ", 350},       {u"-1.239", -123}, {u"nan", 0},
                 {u"1e300", 2147483647}};
    for (const auto& test : cases) {
        const QString text = QString::fromUtf16(test.text);
        SCOPED_TRACE(text.toStdString());
        sketchkit::SelectionDensityOptions{.vert = text, .horz = u"1"_qs}.Save();
        EXPECT_EQ(GetSelectionParameters(2), test.stored);
        EXPECT_EQ(GetSelectionParameters(1), 100);
    }

    sketchkit::CSelectDlg dialog;
    dialog.show();
    edit(dialog, u"vert").setText(u"12.345"_qs);
    edit(dialog, u"horz").setText(u"40"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetSelectionParameters(2), 1234);
    EXPECT_EQ(GetSelectionParameters(1), 4000);
}

TEST_F(ToolOptionDialogs, FontStyleIsTheLowFourBitsOfTheEffects) {
    // 0x13 keeps only its low 3 and 0xF0 keeps nothing.
    for (const auto& [effect, style] : {std::pair{0x13, 3}, {0, 0}, {0x0F, 15}, {0xF0, 0}}) {
        SetTextParameters(4, effect);
        EXPECT_EQ(sketchkit::GetTextFontStyle(), style) << effect;
    }
}

TEST_F(ToolOptionDialogs, CancelWritesNothing) {
    sketchkit::CAirBrushDlg dialog;
    dialog.show();
    edit(dialog, u"radius").setText(u"5"_qs);
    dialog.reject();
    // The starting value is still there; the 5 typed above went nowhere.
    EXPECT_EQ(GetAirBrushParameters(0), 10);
}

}  // namespace
