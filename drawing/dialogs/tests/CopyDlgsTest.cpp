// The line, matrix and batch copy dialogs.
#include "drawing/dialogs/CopyDlgs.h"
#include "drawing/tests/DialogTesting.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/RoundSlider.h"
#include "settings/tests/StartedStore.h"

#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using drawtest::button;
using drawtest::control;
using drawtest::edit;

class CopyDialogs : public StartedStore {};

// Whole turns are removed and a negative rest is brought up into 0 to 359: 450 - 360 = 90, and -30
// + 360 = 330. A plain % would leave -30, as it keeps the sign in C++.
TEST_F(CopyDialogs, StoredAnglesShowModuloAFullTurn) {
    struct Case {
        int stored;
        int shown;
    };
    for (const Case& angle :
         {Case{.stored = 450, .shown = 90}, Case{.stored = 359, .shown = 359},
          Case{.stored = -30, .shown = 330}, Case{.stored = -720, .shown = 0}}) {
        SCOPED_TRACE(angle.stored);
        SetLineCopyParameters(1, angle.stored);
        sketchkit::CLineCopyDlg dialog;
        dialog.show();
        EXPECT_EQ(edit(dialog, u"angle").text(), QString::number(angle.shown));
        EXPECT_EQ(control<prefsmith::CRoundSliderCtrl>(dialog, u"dial").GetPos(), angle.shown);
    }
}

// The typed 400 moves the dial to 400 - 360 = 40, but the dial must not write 40 back into the
// field. The field's own value is what OK stores.
TEST_F(CopyDialogs, TypedAngleTurnsTheDialAndIsStoredAsTyped) {
    sketchkit::CLineCopyDlg dialog;
    dialog.show();
    edit(dialog, u"angle").setText(u"400"_qs);
    EXPECT_EQ(control<prefsmith::CRoundSliderCtrl>(dialog, u"dial").GetPos(), 40);
    EXPECT_EQ(edit(dialog, u"angle").text(), u"400"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetLineCopyParameters(1), 400);
}

// Key 0 holds the direction and key 1 the angle. Choosing the second direction inverts the dial
// and moves its zero from 90 to 270, while the position stays at 30, so the stored angle does not
// change.
TEST_F(CopyDialogs, TheDialFlipsWithTheDirectionAndKeepsTheAngle) {
    SetLineCopyParameters(1, 30);
    sketchkit::CLineCopyDlg dialog;
    dialog.show();
    auto& dial = control<prefsmith::CRoundSliderCtrl>(dialog, u"dial");
    EXPECT_FALSE(dial.GetInverted());
    EXPECT_EQ(dial.GetZero(), 90);
    dialog.findChildren<QRadioButton*>()[1]->click();
    EXPECT_TRUE(dial.GetInverted());
    EXPECT_EQ(dial.GetZero(), 270);
    EXPECT_EQ(dial.GetPos(), 30);
    button(dialog, u"ok").click();
    EXPECT_EQ(GetLineCopyParameters(0), 1);
    EXPECT_EQ(GetLineCopyParameters(1), 30);
}

TEST_F(CopyDialogs, TurningTheDialShowsItsAngleAndKeepsWhatWasTyped) {
    sketchkit::CLineCopyDlg dialog;
    dialog.show();
    // Typed but not yet stored. Turning the dial must refresh the angle field alone, as reloading
    // all fields from the settings would lose this 6.
    edit(dialog, u"number").setText(u"6"_qs);
    auto& dial = control<prefsmith::CRoundSliderCtrl>(dialog, u"dial");
    // Holding the slider down while its position changes imitates a drag by the user, which Qt
    // reports differently from a plain setValue.
    dial.setSliderDown(true);
    dial.setSliderPosition(dial.value() + 10);
    dial.setSliderDown(false);
    EXPECT_EQ(edit(dialog, u"angle").text(), QString::number(dial.GetPos()));
    EXPECT_NE(dial.GetPos(), 0);
    EXPECT_EQ(edit(dialog, u"number").text(), u"6"_qs);
}

// Key 0 is the chosen radio button, key 1 the horizontal count and key 2 the vertical one. With
// both counts at 0, the horizontal field is reported first, and the vertical one only once the
// other is valid.
TEST_F(CopyDialogs, CountsOfZeroOrLessAreRefusedHorizontalFirst) {
    SetMatrixCopyParameters(1, 0);
    SetMatrixCopyParameters(2, 0);
    sketchkit::CMatrixCopyDlg dialog;
    dialog.show();
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input number"_qs, edit(dialog, u"horz"));
    edit(dialog, u"horz").setText(u"3"_qs);
    // Forgets the first message, so the next check sees only the one about the vertical field.
    vektest::presenter().clear();
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input number"_qs, edit(dialog, u"vert"));
    // Still 0 although the field says 3: a refused OK stores nothing, not even the values that
    // passed.
    EXPECT_EQ(GetMatrixCopyParameters(1), 0);
    edit(dialog, u"vert").setText(u"4"_qs);
    dialog.findChildren<QRadioButton*>()[3]->click();
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetMatrixCopyParameters(0), 3);
    EXPECT_EQ(GetMatrixCopyParameters(1), 3);
    EXPECT_EQ(GetMatrixCopyParameters(2), 4);
}

// The stored number stays at 1, since a refused OK leaves the settings as they were.
TEST_F(CopyDialogs, LineCopyNumberMustBePositive) {
    sketchkit::CLineCopyDlg dialog;
    dialog.show();
    edit(dialog, u"number").setText(u"0"_qs);
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input number"_qs, edit(dialog, u"number"));
    EXPECT_EQ(GetLineCopyParameters(2), 1);
}

// Both clear buttons accept the dialog and store a number of 0 without a message, where OK would
// refuse it. The caller learns the side from m_nClearSide: 1 for right, -1 for left.
TEST_F(CopyDialogs, ClearingStoresTheNumberUncheckedAndNamesTheSide) {
    struct Case {
        const char16_t* button;
        int side;
    };
    for (const Case& clear :
         {Case{.button = u"clearRight", .side = 1}, Case{.button = u"clearLeft", .side = -1}}) {
        // Key 1 is the times field and key 0 the number, so this 4 must show up in times.
        SetBatchCopyParameters(1, 4);
        sketchkit::CBatchCopyDlg dialog(true);
        dialog.show();
        EXPECT_EQ(edit(dialog, u"times").text(), u"4"_qs);
        edit(dialog, u"number").setText(u"0"_qs);
        button(dialog, clear.button).click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nClearSide, clear.side);
        EXPECT_EQ(GetBatchCopyParameters(0), 0);
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{});
    }
}

// The constructor's flag decides whether the number can be edited. An untouched store shows 10; 0
// is refused on OK and 5 is stored.
TEST_F(CopyDialogs, BatchNumberIsOpenOnlyWithBatchAreasAndOkChecksIt) {
    sketchkit::CBatchCopyDlg closed(false);
    closed.show();
    EXPECT_FALSE(edit(closed, u"number").isEnabled());

    sketchkit::CBatchCopyDlg dialog(true);
    dialog.show();
    QLineEdit& number = edit(dialog, u"number");
    EXPECT_TRUE(number.isEnabled());
    EXPECT_EQ(number.text(), u"10"_qs);
    number.setText(u"0"_qs);
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"please input number"_qs, number);
    number.setText(u"5"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Zero tells the caller that the dialog was closed with OK and not with a clear button.
    EXPECT_EQ(dialog.m_nClearSide, 0);
    EXPECT_EQ(GetBatchCopyParameters(0), 5);
}

}  // namespace
