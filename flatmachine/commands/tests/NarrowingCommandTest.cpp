/*
 * Drives the narrowing split from its dialog up to the menu command. The dialog tests seed the
 * stored parameters, press the real buttons and read both the dialog's getters and the store
 * afterwards. The command tests preset the same parameters, so that confirming an untouched dialog
 * decides how the drawn pattern is split. Because the dialog is modal, its answer has to be
 * registered before the command starts. Results are checked as the list of canvas pieces, the
 * message boxes shown and the messages sent to the window.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/NarrowingDlg.h"
#include "flatmachine/tests/CalculatorTyping.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/calculators/StandardCalculator.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "settings/controls/CustomList.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QToolBar>

namespace {

using velmar::CNarrowingDlg;
using Colours = std::vector<std::uint8_t>;

// The last test passes this number to ExecMachineMenu, while the fixture's Split calls
// ExecuteNarrowingSplit directly.
constexpr std::uint32_t kNarrowingSplit = 42934;

// Reads parameter 2, the comma-separated colour list that the dialog loads and writes back on OK.
QString StoredColours() {
    QString text;
    GetNarrowingSplitStringParameters(2, text);
    return text;
}

// Takes column 0 from top to bottom, so comparisons check the order of the colours as well as
// their presence.
QStringList NarrowingCommandListed(const CNarrowingDlg& dialog) {
    QStringList texts;
    for (int row = 0; row < dialog.ColourList().rowCount(); ++row) {
        texts << dialog.ColourList().item(row, 0)->text();
    }
    return texts;
}

using velmartest::TypeOnCalculator;

// The options test expects 1 and 0 before it has written anything, so parameters left behind by
// another test would break it.
class NarrowingDialog : public StartedStore {};

// Each case passes one text through load, OK and store. Reading ends at the first empty piece, so
// "20,,31" keeps only 20 and the 31 is gone after OK. A colour is one byte: 300 is listed as typed
// but chosen as 300 - 256 = 44, and 44 is what gets stored.
TEST_F(NarrowingDialog, TheStoredColoursAreListedAndStoredAgainOnOk) {
    const struct {
        const char16_t* stored;
        QStringList listed;
        Colours chosen;
        const char16_t* storedAgain;
    } cases[] = {
        {u"20,31,72", {u"20"_qs, u"31"_qs, u"72"_qs}, {20, 31, 72}, u"20,31,72"},
        {u"20,,31", {u"20"_qs}, {20}, u"20"},
        {u"", {}, {}, u""},
        {u"300", {u"300"_qs}, {44}, u"44"},
    };
    for (const auto& test : cases) {
        const QString stored = QString::fromUtf16(test.stored);
        SCOPED_TRACE(stored.toStdString());
        SetNarrowingSplitStringParameters(2, stored);
        CNarrowingDlg dialog;
        EXPECT_EQ(NarrowingCommandListed(dialog), test.listed);
        dialog.OkButton().click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ChosenColours(), test.chosen);
        EXPECT_EQ(StoredColours(), QString::fromUtf16(test.storedAgain));
    }
}

// A colour already in the list is ignored without changing the order, and a new one goes to the
// end even when it is smaller than the rest.
TEST_F(NarrowingDialog, AddTakesEachColourOnceAndDeleteDropsTheSelected) {
    SetNarrowingSplitStringParameters(2, u"20,31,72"_qs);
    CNarrowingDlg dialog;
    dialog.show();
    TypeOnCalculator(31);
    dialog.AddButton().click();
    EXPECT_EQ(NarrowingCommandListed(dialog), (QStringList{u"20"_qs, u"31"_qs, u"72"_qs}));
    TypeOnCalculator(5);
    dialog.AddButton().click();
    EXPECT_EQ(NarrowingCommandListed(dialog), (QStringList{u"20"_qs, u"31"_qs, u"72"_qs, u"5"_qs}));

    QItemSelectionModel& selection = *dialog.ColourList().selectionModel();
    // Two rows that do not touch are selected because removing one shifts those below it. From 20,
    // 31, 72, 5, dropping row 0 and then the new row 2 would wrongly remove 5 and keep 72.
    for (const int row : {0, 2}) {
        selection.select(dialog.ColourList().model()->index(row, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    dialog.DeleteButton().click();
    EXPECT_EQ(NarrowingCommandListed(dialog), (QStringList{u"31"_qs, u"5"_qs}));
}

// Parameter 0 holds the separate-rows option and parameter 1 the colour-keeping one. The first
// dialog is changed and cancelled, the second is changed and confirmed, so the two outcomes can be
// told apart.
TEST_F(NarrowingDialog, TheOptionsAreStoredOnOkOnly) {
    EXPECT_EQ(GetNarrowingSplitParameters(0), 1);
    EXPECT_EQ(GetNarrowingSplitParameters(1), 0);
    {
        CNarrowingDlg dialog;
        EXPECT_TRUE(dialog.SeparatelyCheck().isChecked());
        EXPECT_FALSE(dialog.KeepColoursCheck().isChecked());
        dialog.SeparatelyCheck().setChecked(false);
        // Rejecting must also leave the dialog without chosen colours, not just leave the store as
        // it was.
        dialog.reject();
        EXPECT_TRUE(dialog.ChosenColours().empty());
    }
    EXPECT_EQ(GetNarrowingSplitParameters(0), 1) << "Cancel stores nothing";
    CNarrowingDlg dialog;
    dialog.SeparatelyCheck().setChecked(false);
    dialog.KeepColoursCheck().setChecked(true);
    dialog.OkButton().click();
    EXPECT_FALSE(dialog.Separately());
    EXPECT_TRUE(dialog.KeepColours());
    EXPECT_EQ(GetNarrowingSplitParameters(0), 0);
    EXPECT_EQ(GetNarrowingSplitParameters(1), 1);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='NarrowingDialog.DISABLED*'.
TEST_F(NarrowingDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    SetNarrowingSplitStringParameters(2, u"20,31,72,88"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // The language is set before the dialog is constructed, so each picture shows a dialog
        // built in that language.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CNarrowingDlg dialog;
        dialog.show();
        // Lets the pending show and layout events run first, otherwise the picture could be taken
        // of a half laid out window.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-narrowing.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

// A shaped pattern on a flat machine whose dialog answers are preset.
class NarrowingCommand : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        // Colour 20 is chosen with separate rows off. Parameter 1 is left alone, so a test that
        // needs colour keeping has to set it itself.
        SetNarrowingSplitStringParameters(2, u"20"_qs);
        SetNarrowingSplitParameters(0, 0);
    }

    // Two knit rows at the bottom, the lower one with colour 20 at x = 2.
    void DrawPattern() {
        for (int x = 0; x < 4; ++x) {
            Knit().setPixel(x, Bottom(), x == 2 ? 20 : 1);
            Knit().setPixel(x, Bottom() - 1, 1);
        }
    }

    bool Split(std::function<void(CNarrowingDlg&)> answer) {
        // The command blocks while the dialog is open, so the answer is registered beforehand. An
        // empty function registers none, which is how a test says that no dialog is expected.
        if (answer) {
            vektest::whenModal<CNarrowingDlg>(std::move(answer));
        }
        // Clearing first keeps the pieces of an earlier split from passing as the result of this
        // one.
        m_result.clear();
        return m_machine->ExecuteNarrowingSplit(m_host, m_result);
    }
    // Changes nothing in the dialog, so the stored parameters alone decide the split.
    static void Confirm(CNarrowingDlg& dialog) { dialog.OkButton().click(); }

    velmartest::FakeCommandHost m_host;
    velmar::BitmapList m_result;
};

TEST_F(NarrowingCommand, TheKnitSelectionIsSplitAsTheDialogSays) {
    DrawPattern();
    // Left and right as well as top and bottom are swapped here; the command has to treat this as
    // columns 0 to 5 of the rows Bottom() - 3 to Bottom().
    m_host.range = platform::Rect{6, Bottom() + 1, 0, Bottom() - 3};  // corners in any order
    ASSERT_TRUE(Split(Confirm));
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"range"});
    ASSERT_EQ(m_result.size(), 2u);
    const stitchbed::BitmapInfoTag& knit = m_result.front();
    EXPECT_EQ(knit.strViewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(knit.rcPlace, (platform::Rect{0, Bottom() - 2, 8, Bottom() + 1}))
        << "from the table: four columns more, one row more";
    // Piece row 0 is canvas row Bottom() - 2, so row 1 is the inserted one with the table's colour
    // 100 and row 2 is the original row, where the 20 has become 1.
    EXPECT_EQ(knit.pBitmap->pixelIndex(2, 1), 100);
    EXPECT_EQ(knit.pBitmap->pixelIndex(2, 2), 1);
    EXPECT_EQ(m_result.back().strViewType, u"VIEW_TYPE_FUNC_LINE"_qs);
    EXPECT_TRUE(vektest::boxTexts().empty());
}

// Four ways to end with false and no result: no selection, a selection of empty cells, a cancelled
// dialog, and a confirmed dialog with an empty colour list. The first two must stop before the
// dialog, so they register no answer.
TEST_F(NarrowingCommand, NothingIsAskedOrAppliedWithoutKnitCellsSelected) {
    EXPECT_FALSE(Split({})) << "no selection: no dialog";
    m_host.range = platform::Rect{0, 0, 4, 3};
    EXPECT_FALSE(Split({})) << "a selection without knit cells";
    DrawPattern();
    m_host.range = platform::Rect{0, 0, 4, Bottom() + 1};
    EXPECT_FALSE(Split([](CNarrowingDlg& dialog) { dialog.reject(); }));
    SetNarrowingSplitStringParameters(2, {});
    EXPECT_FALSE(Split(Confirm)) << "no colour chosen";
    EXPECT_TRUE(m_result.empty());
}

TEST_F(NarrowingCommand, RefusalsAreToldAndOnlyTheColourKeepingOneIsApplied) {
    DrawPattern();
    m_host.range = platform::Rect{0, Bottom() - 1, 4, Bottom() + 1};
    SetNarrowingSplitStringParameters(2, u"31"_qs);
    SetNarrowingSplitParameters(1, 1);
    // Colour 31 does not occur in the drawing. With colours kept, the command still returns true,
    // although the result is empty and a box is shown.
    EXPECT_TRUE(Split(Confirm));
    EXPECT_TRUE(m_result.empty());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"don't need split or too much rows"_qs});

    // Drops the first message so that the next comparison sees only the box of the second refusal.
    vektest::presenter().clear();
    SetNarrowingSplitStringParameters(2, u"20"_qs);
    SetNarrowingSplitParameters(1, 0);
    // The canvas has 10 rows and the split inserts one. With row 0 occupied nothing can move up,
    // hence the 11 rows in the message.
    Knit().setPixel(5, 0, 1);  // content up to the top row
    EXPECT_FALSE(Split(Confirm));
    EXPECT_EQ(vektest::boxTexts(),
              std::vector{u"total rows out of range\n"
                          u"At least 11 rows are needed; the canvas is 12 columns × 10 rows."_qs});
}

// Here the window supplies the selection and receives the result, in place of the fake host.
TEST_F(NarrowingCommand, TheMenuCommandReplacesTheCanvasesAsOneEdit) {
    DrawPattern();
    velmartest::MessageLog window;
    std::size_t replaced = 0;
    // Both parameters carry pointers: the range is written through lParam as the answer, and the
    // list behind wParam is only counted while its message is being handled.
    window.inspect = [&](const platform::WindowMessage& message) {
        if (message.number() == stitchbed::WM_GET_RANGE_RECT) {
            *reinterpret_cast<platform::Rect*>(message.lParam()) = {0, Bottom(), 4, Bottom() + 1};
        } else if (message.number() == stitchbed::WM_EXPAND_KNIT) {
            replaced = reinterpret_cast<velmar::BitmapList*>(message.wParam())->size();
        }
    };
    vektest::whenModal<CNarrowingDlg>(Confirm);
    QToolBar bar;
    EXPECT_TRUE(m_machine->ExecMachineMenu(kNarrowingSplit, &window, {}, bar));
    // The exact sequence matters: blinking stops before the range is asked for, and a single
    // expand message carries both pieces, which makes the change one edit.
    EXPECT_EQ(window.numbers,
              (std::vector<int>{stitchbed::WM_STOP_VIEW_BLINK, stitchbed::WM_GET_RANGE_RECT,
                                stitchbed::WM_EXPAND_KNIT}));
    EXPECT_EQ(replaced, 2u);
    EXPECT_TRUE(vektest::boxTexts().empty()) << "the command is there";
}

}  // namespace
