/*
 * Checks the dialog in which the separation colours are edited and a split or a revert is chosen.
 * It fills its list from the stored text when it is built, and writes the list back when the Split
 * or the Revert button accepts it; Enter and Cancel leave the store alone. The tests therefore
 * store their text before they build the dialog.
 */
#include "flatmachine/commands/PartSplitDlg.h"
#include "flatmachine/tests/CalculatorTyping.h"
#include "flatmachine/tests/ControlEvents.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/CustomList.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>

namespace {

using velmar::CPartSplitDlg;
using PartSplitDlgColours = std::vector<std::uint8_t>;

QString PartSplitDlgStoredColours() {
    QString text;
    GetPartSplitStringParameters(0, text);
    return text;
}

// Keeps the list order, which is also the order the colours are stored in.
QStringList PartSplitDlgListed(const CPartSplitDlg& dialog) {
    QStringList texts;
    for (int row = 0; row < dialog.ColourList().rowCount(); ++row) {
        texts << dialog.ColourList().item(row, 0)->text();
    }
    return texts;
}

// A key press as the focused `widget` gets it: what it leaves goes on to
// its parents.

class PartSplitDialog : public StartedStore {};

TEST_F(PartSplitDialog, TheStoredColoursAreListedAndStoredByEitherButton) {
    const struct {
        const char16_t* stored;
        QStringList listed;
        bool split;
        PartSplitDlgColours collected;
    } cases[] = {
        {u"5,7", {u"5"_qs, u"7"_qs}, true, {5, 7}},
        {u"5,,7", {u"5"_qs}, false, {5}},
        {u"", {}, true, {}},
    };
    // Reading stops at an empty field: 5,,7 lists 5 alone, and pressing the button then stores 5
    // without the 7. An empty text gives an empty list, which Split accepts as well.
    for (const auto& test : cases) {
        const QString stored = QString::fromUtf16(test.stored);
        SCOPED_TRACE(stored.toStdString());
        SetPartSplitStringParameters(0, stored);
        CPartSplitDlg dialog;
        EXPECT_EQ(PartSplitDlgListed(dialog), test.listed);
        (test.split ? dialog.SplitButton() : dialog.RevertButton()).click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Chosen(),
                  test.split ? CPartSplitDlg::Mode::Split : CPartSplitDlg::Mode::Revert);
        EXPECT_EQ(dialog.CollectedColours(), test.collected);
        EXPECT_EQ(PartSplitDlgStoredColours(), test.listed.join(u','));
    }
}

TEST_F(PartSplitDialog, AddTakesEachColourOnceAndDeleteDropsTheSelected) {
    SetPartSplitStringParameters(0, u"5,7,9"_qs);
    CPartSplitDlg dialog;
    dialog.show();
    velmartest::TypeOnCalculator(7);
    // 7 is in the list already, so the press changes nothing.
    dialog.AddButton().click();
    EXPECT_EQ(PartSplitDlgListed(dialog), (QStringList{u"5"_qs, u"7"_qs, u"9"_qs}));

    QItemSelectionModel& selection = *dialog.ColourList().selectionModel();
    for (const int row : {1, 2}) {
        // Select without a clearing flag adds to the selection, so row 1 stays selected when row 2
        // joins it and both are deleted.
        selection.select(dialog.ColourList().model()->index(row, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    dialog.DeleteButton().click();
    EXPECT_EQ(PartSplitDlgListed(dialog), QStringList{u"5"_qs});
}

TEST_F(PartSplitDialog, EnterAndCancelKeepTheStoredColours) {
    SetPartSplitStringParameters(0, u"5,7"_qs);
    {
        CPartSplitDlg dialog;
        dialog.show();
        velmartest::pressKey(dialog.ColourList(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Chosen(), CPartSplitDlg::Mode::None);
    }
    {
        CPartSplitDlg dialog;
        dialog.show();
        // The key goes to the Split button itself, and still the dialog is rejected instead of the
        // button being clicked.
        velmartest::pressKey(dialog.SplitButton(), Qt::Key_Enter);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "not a press of the focused button";
    }
    CPartSplitDlg dialog;
    dialog.CancelButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The text is stored once at the start, so this one look covers all three dialogs.
    EXPECT_EQ(PartSplitDlgStoredColours(), u"5,7"_qs);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='PartSplitDialog.DISABLED*'.
TEST_F(PartSplitDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    SetPartSplitStringParameters(0, u"5,12,40"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // The manager is started first, then the language set, and the dialog built last, so that
        // its texts come out in that language.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CPartSplitDlg dialog;
        dialog.show();
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-partial-separation.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
