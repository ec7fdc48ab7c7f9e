/*
 * Exercises the calculators of the settings controls: the keypad entry, its popup and dialog, the
 * full calculator with formulas, and the small pad of fixed values. The entry and layout tests
 * check plain objects and functions, while the others drive real widgets with sent keys and
 * clicks. Where a call runs a modal dialog, the test first gives whenModal a handler that acts on
 * the dialog, then makes the call and checks its result and the written value.
 */
#include "settings/calculators/CalculatorDlg.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "settings/calculators/EasyPad.h"
#include "settings/calculators/KeypadEntry.h"
#include "settings/calculators/StandardCalculator.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "settings/calculators/StandardCalculatorPopup.h"
#include "settings/controls/FloatEdit.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/SentKeys.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using prefsmith::KeyKind;
using prefsmith::KeypadEntry;

namespace {

// A digit is refused when the number it would make passes the maximum: 2 and 5 give 25, and 6 is
// dropped because 256 is above 255. A leading 0 gives way to the next digit, so 0 then 9 reads 9.
TEST(KeypadEntry, DigitsStopAtTheMaximumWithoutLeadingZeros) {
    KeypadEntry entry(0, 255);
    EXPECT_EQ(entry.text(), u"0"_qs);
    for (const int digit : {2, 5, 6}) {
        entry.PushDigit(digit);
    }
    EXPECT_EQ(entry.text(), u"25"_qs);
    EXPECT_EQ(entry.value(), 25);
    entry.Clear();
    entry.PushDigit(0);
    entry.PushDigit(9);
    EXPECT_EQ(entry.text(), u"9"_qs);
    // A value above the maximum is ignored, not clamped: the 9 stays rather than becoming 255.
    entry.SetValue(300);
    EXPECT_EQ(entry.value(), 9);
}

TEST(KeypadEntry, BackDropsTheLastDigit) {
    KeypadEntry entry(0, 1000);
    entry.PushDigit(7);
    entry.Back();
    EXPECT_EQ(entry.text(), u"0"_qs);
    EXPECT_EQ(entry.value(), 0);
    for (const int digit : {1, 2, 3}) {
        entry.PushDigit(digit);
    }
    entry.Back();
    EXPECT_EQ(entry.text(), u"12"_qs);
    EXPECT_EQ(entry.value(), 12);
}

// Without a maximum the entry falls back to kNoMaximum, and 100000000 can still be reached: 1 and
// eight zeros make it, and the ninth zero is refused. A number below the minimum may still grow,
// so digits aren't held to it; inRange reports it, and 0 fails against 1 at first.
TEST(KeypadEntry, NegativeMaximumMeansNoLimitAndMinimumWaitsForOk) {
    KeypadEntry entry(1, -1);
    EXPECT_EQ(entry.maximum(), KeypadEntry::kNoMaximum);
    EXPECT_FALSE(entry.inRange());
    entry.PushDigit(1);
    for (int zero = 0; zero < 9; ++zero) {
        entry.PushDigit(0);
    }
    EXPECT_EQ(entry.value(), 100000000);
    EXPECT_TRUE(entry.inRange());
}

TEST(KeypadEntry, TheSignTurnsWhereNegativesAreAllowedAndWithinTheBounds) {
    KeypadEntry positive(0, 100);
    positive.PushDigit(4);
    positive.ToggleSign();
    EXPECT_EQ(positive.text(), u"4"_qs);

    // Turning the sign of an empty entry shows a bare minus that counts as 0, and the digits that
    // follow build a negative number.
    KeypadEntry entry(-50, 20);
    entry.ToggleSign();
    EXPECT_EQ(std::pair(entry.text(), entry.value()), std::pair(u"-"_qs, 0));
    entry.PushDigit(4);
    entry.PushDigit(9);
    EXPECT_EQ(std::pair(entry.text(), entry.value()), std::pair(u"-49"_qs, -49));
    entry.ToggleSign();  // 49 is above the maximum
    entry.PushDigit(0);  // -490 is below the minimum
    EXPECT_EQ(entry.value(), -49);
    // Back turns -49 into -4, whose positive 4 fits under 20, so this time the sign turns.
    entry.Back();
    entry.ToggleSign();
    EXPECT_EQ(std::pair(entry.text(), entry.value()), std::pair(u"4"_qs, 4));
    entry.Clear();
    entry.ToggleSign();
    entry.ToggleSign();
    EXPECT_EQ(entry.text(), u"0"_qs);
}

TEST(KeypadEntry, KeysSitOnFourColumnsAndAnswerTheirKeys) {
    const auto place = [](int index, bool withSign) {
        const prefsmith::KeypadCell cell = prefsmith::keypadCell(index, withSign);
        return std::tuple(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    };
    // The tuples are row, column, row span and column span, with rows and columns counted from 0.
    // The sign key takes index 13 and one of Cancel's two columns, which moves Cancel to index 14.
    EXPECT_EQ(place(11, false), std::tuple(2, 3, 2, 1));  // OK
    EXPECT_EQ(place(13, false), std::tuple(3, 1, 1, 2));  // Cancel
    EXPECT_EQ(prefsmith::keypadKeys(true)[13].kind, KeyKind::Sign);
    EXPECT_EQ(place(13, true), std::tuple(3, 1, 1, 1));
    EXPECT_EQ(place(14, true), std::tuple(3, 2, 1, 1));  // Cancel beside the sign
    // The same '7' is found with false as the second argument and not with true, where 13 and 8
    // stand for OK and Back. The minus is found only when the third argument allows a sign.
    EXPECT_EQ(prefsmith::keypadKeyFor('7', false, false)->digit, 7);
    EXPECT_EQ(prefsmith::keypadKeyFor('7', true, false), nullptr);
    EXPECT_EQ(prefsmith::keypadKeyFor(13, true, false)->kind, KeyKind::Ok);
    EXPECT_EQ(prefsmith::keypadKeyFor(8, true, false)->kind, KeyKind::Back);
    EXPECT_EQ(prefsmith::keypadKeyFor('-', false, false), nullptr);
    EXPECT_EQ(prefsmith::keypadKeyFor('-', false, true)->kind, KeyKind::Sign);
}

TEST(StandardCalculatorPopup, OkWritesTheOwnerAndEscapeLeavesIt) {
    QLineEdit owner(u"untouched"_qs);
    ASSERT_TRUE(prefsmith::DoStandardCalculator(&owner, 1, 255));
    auto* popup = owner.findChild<prefsmith::CStandardCalculatorPopup*>();
    ASSERT_NE(popup, nullptr);
    prefsmith::CStandardCalculator& keypad = popup->keypad();
    keypad.keyButton(KeyKind::Ok)->click();  // 0 is below the minimum: stays open
    EXPECT_TRUE(popup->isVisible());
    typeText(keypad, u"42"_qs);
    pressKey(keypad, Qt::Key_Return);
    EXPECT_EQ(owner.text(), u"42"_qs);
    EXPECT_FALSE(popup->isVisible());

    owner.setText(u"untouched"_qs);
    ASSERT_TRUE(prefsmith::DoStandardCalculator(&owner, 0, 255));
    // Carries out pending deferred deletions, so that a closed popup waiting for one is gone and
    // findChild cannot return it in place of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    popup = owner.findChild<prefsmith::CStandardCalculatorPopup*>();
    ASSERT_NE(popup, nullptr);
    typeText(popup->keypad(), u"5"_qs);
    pressKey(popup->keypad(), Qt::Key_Escape);
    EXPECT_EQ(owner.text(), u"untouched"_qs);
    EXPECT_FALSE(popup->isVisible());
}

TEST(StandardCalculatorPopup, TabTakesTheNumberAndPassesTheKeyToTheOwner) {
    // The keys that reach the owner.
    class Owner : public QLineEdit {
    public:
        std::vector<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
        // QWidget hands Tab and Backtab to focusNextPrevChild before keyPressEvent, so they are
        // recorded here; returning true ends the handling and keeps a key from being listed twice.
        bool focusNextPrevChild(bool next) override {
            keys.push_back(next ? Qt::Key_Tab : Qt::Key_Backtab);
            return true;
        }
    } owner;
    ASSERT_TRUE(prefsmith::DoStandardCalculator(&owner, -9, 9));
    prefsmith::CStandardCalculatorPopup* popup =
        owner.findChild<prefsmith::CStandardCalculatorPopup*>();
    typeText(popup->keypad(), u"-7"_qs);
    pressKey(popup->keypad(), Qt::Key_Backtab, Qt::ShiftModifier);
    letGoOfModifiers(popup->keypad());
    EXPECT_EQ(owner.text(), u"-7"_qs);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(owner.keys, std::vector<int>{Qt::Key_Backtab});

    ASSERT_TRUE(prefsmith::DoStandardCalculator(&owner, 1, 9));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    popup = owner.findChild<prefsmith::CStandardCalculatorPopup*>();
    pressKey(popup->keypad(), Qt::Key_Tab);  // 0 is below the minimum: nothing is taken
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(owner.keys.size(), 1u);
}

using FloatEditCalculator = StartedStore;

// Each condition is turned off alone before both are on: first the MainCalculator parameter is 0,
// then the edit itself forbids the keypad. The test looks for a popup among the edit's children,
// so each case has a fresh edit.
TEST_F(FloatEditCalculator, DoubleClickOpensTheKeypadWhenAllowedAndSwitchedOn) {
    const auto doubleClick = [](prefsmith::FloatEdit& edit) {
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &click);
        return edit.findChild<prefsmith::CStandardCalculatorPopup*>() != nullptr;
    };
    SetMainParameters(MainCalculator, 0);
    prefsmith::FloatEdit off(2, false);
    EXPECT_FALSE(doubleClick(off));
    SetMainParameters(MainCalculator, 1);
    prefsmith::FloatEdit notAllowed(2, false);
    notAllowed.setCalculatorAllowed(false);
    EXPECT_FALSE(doubleClick(notAllowed));
    prefsmith::FloatEdit on(2, false);
    ASSERT_TRUE(doubleClick(on));
    prefsmith::CStandardCalculatorPopup& popup =
        *on.findChild<prefsmith::CStandardCalculatorPopup*>();
    typeText(popup.keypad(), u"123456789"_qs);
    pressKey(popup.keypad(), Qt::Key_Return);
    // The keypad's own limit of 100000000 refuses the ninth digit.
    EXPECT_EQ(on.text(), u"12345678"_qs);
}

TEST(StandardCalculatorDlg, RefusesOutOfRangeAndTypesDigitsUntilClicked) {
    prefsmith::CStandardCalculatorDlg dialog(u"Color"_qs, 1, 255);
    EXPECT_EQ(dialog.windowTitle(), u"Color(1-255)"_qs);
    // Nothing is typed yet, so the value 0 lies below 1: the box appears and the result stays 0,
    // which shows that the dialog was not accepted.
    dialog.OnOK();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"out of range"_qs});
    EXPECT_EQ(dialog.QDialog::result(), 0);
    typeText(dialog.keypad(), u"12"_qs);
    EXPECT_EQ(dialog.keypad().GetValue(), 12);
    dialog.OnOK();
    EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResult(), 12);
}

TEST(DoCalculator, FullCalculatorTruncatesAndRefusesOutOfRange) {
    int value = -5;
    // The handler is set up first because DoCalculator returns only once the dialog has closed.
    vektest::whenModal<QDialog>([](QDialog& modal) {
        EXPECT_EQ(modal.windowTitle(), u"Color(0-255)"_qs);
        static_cast<QDialog&>(modal).reject();
    });
    // A rejected dialog gives false and leaves the caller's number alone, even -5, which lies
    // outside the range.
    EXPECT_FALSE(prefsmith::DoCalculator(u"Color"_qs, 0, 255, &value, true));
    EXPECT_EQ(value, -5);

    vektest::whenModal<prefsmith::CCalculatorDlg>([](prefsmith::CCalculatorDlg& dialog) {
        // With a range from 1 to 9, 0.5 is refused and the calculator then holds 0 with the dialog
        // still open; 8.9 is accepted and reaches the caller as 8.
        dialog.calculator().SetValue(0.5);
        dialog.OnOK();
        EXPECT_EQ(dialog.calculator().GetValue(), 0.0);
        EXPECT_TRUE(dialog.isVisible());
        dialog.calculator().SetValue(8.9);
        pressKey(dialog.calculator(), Qt::Key_Enter);
    });
    EXPECT_TRUE(prefsmith::DoCalculator(u"Count"_qs, 1, 9, &value, true));
    EXPECT_EQ(value, 8);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"out of range"_qs});
}

TEST(DoCalculator, FullCalculatorWorksOutAFormula) {
    prefsmith::CCalculatorDlg dialog(u"Count"_qs, 0, 100);
    prefsmith::CCustomCalculator& calculator = dialog.calculator();
    // After a click, typed digits no longer build the value directly.
    for (QPushButton* key : calculator.findChildren<QPushButton*>()) {
        if (key->text() == u"7") {
            key->click();
        }
    }
    // The clicked 7 starts the formula, and the brackets go first: 7*6/4 is 42/4, or 10.5.
    // GetValue gives that before = is pressed; = then puts the result in place of the formula.
    typeText(calculator, u"*(2+4)/4"_qs);
    EXPECT_EQ(calculator.formula(), u"7*(2+4)/4"_qs);
    EXPECT_EQ(calculator.GetValue(), 10.5);
    calculator.press(u"="_qs);
    EXPECT_EQ(calculator.formula(), u"10.5"_qs);
}

TEST(DoCalculator, KeypadVariantReturnsItsNumber) {
    int value = 0;
    vektest::whenModal<prefsmith::CStandardCalculatorDlg>(
        [](prefsmith::CStandardCalculatorDlg& dialog) {
            dialog.keypad().keyButton(KeyKind::Digit, 7)->click();
            dialog.keypad().keyButton(KeyKind::Ok)->click();
        });
    EXPECT_TRUE(prefsmith::DoCalculator(u"Color"_qs, 0, 255, &value, false));
    EXPECT_EQ(value, 7);
}

TEST(EasyPad, LayoutsOfTheThreeModes) {
    const prefsmith::EasyPad decimal = prefsmith::easyPad(0);
    EXPECT_EQ(std::pair(decimal.rows, decimal.columns), std::pair(4, 3));
    EXPECT_EQ(decimal.keys.size(), 11u);
    // The size is 30 pixels a cell and 2 more for the whole: 3 columns give 92 and 4 rows give
    // 122.
    EXPECT_EQ(prefsmith::easyPadSize(decimal), QSize(92, 122));
    EXPECT_EQ(prefsmith::easyPad(5).keys.size(), 11u);
    const prefsmith::EasyPad hex = prefsmith::easyPad(1);
    EXPECT_EQ(hex.keys[0].label, u"C"_qs);
    EXPECT_EQ(hex.keys[0].value, 12);
    EXPECT_EQ(hex.keys[6].label, u"A"_qs);
    const prefsmith::EasyPad teens = prefsmith::easyPad(2);
    EXPECT_EQ(teens.keys.size(), 19u);
    EXPECT_TRUE(std::none_of(teens.keys.begin(), teens.keys.end(),
                             [](const prefsmith::EasyKey& key) { return key.value == 10; }));
    // ESC stretches to the end of its row.
    EXPECT_EQ(prefsmith::easyKeyCell(10, 3, true), QRect(QPoint(31, 91), QPoint(90, 120)));
    // Index 16 in four columns is row 4, column 0, so the cell starts at x 1 and y 4 * 30 + 1 =
    // 121 and runs to x 120; this QRect form includes both corners.
    EXPECT_EQ(prefsmith::easyKeyCell(16, 4, true), QRect(QPoint(1, 121), QPoint(120, 150)));
    EXPECT_EQ(prefsmith::easyKeyCell(18, 4, true), QRect(QPoint(61, 121), QPoint(120, 150)));
    EXPECT_EQ(prefsmith::easyKeyCell(4, 3, false), QRect(31, 31, 30, 30));
}

TEST(EasyCalculatorDlg, LimitGreysOutHigherValues) {
    const prefsmith::CEasyCalculatorDlg limited(0, nullptr, 5);
    for (QPushButton* button : limited.buttons()) {
        // A label that is no number reads as 0, so the ESC button counts as within the limit and
        // must stay enabled.
        const bool high = button->text().toInt() > 5;
        EXPECT_EQ(button->isEnabled(), !high) << button->text().toStdString();
    }
    const prefsmith::CEasyCalculatorDlg open(0, nullptr, -1);
    for (QPushButton* button : open.buttons()) {
        EXPECT_TRUE(button->isEnabled());
    }
}

// The ESC button is an answer of its own, -1 with true as the result, while the Escape key cancels
// and leaves the 3 in place. ESC is the last button, hence back(); front() is the pad's first key,
// worth 15 in mode 2.
TEST(EasyCalculatorDlg, EscButtonGivesMinusOneAndEscapeKeyNothing) {
    int value = 3;
    vektest::whenModal<prefsmith::CEasyCalculatorDlg>(
        [](prefsmith::CEasyCalculatorDlg& pad) { pad.buttons().back()->click(); });
    EXPECT_TRUE(prefsmith::DoEasyCalculator(0, &value, 5));
    EXPECT_EQ(value, -1);
    vektest::whenModal<QDialog>([](QDialog& modal) { pressKey(modal, Qt::Key_Escape); });
    value = 3;
    EXPECT_FALSE(prefsmith::DoEasyCalculator(7, &value, 5));
    EXPECT_EQ(value, 3);
    vektest::whenModal<prefsmith::CEasyCalculatorDlg>(
        [](prefsmith::CEasyCalculatorDlg& pad) { pad.buttons().front()->click(); });
    EXPECT_TRUE(prefsmith::DoEasyCalculator(2, &value, -1));
    EXPECT_EQ(value, 15);
}

}  // namespace
