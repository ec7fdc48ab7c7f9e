/*
 * Drives the compress dialog through its widgets and checks the bitmaps it hands to its host, the
 * groups it keeps for reverting and the numbered parameters it stores. The first fixture supplies
 * the machine and a fake host; a test marks rows, builds the dialog, then chooses a function, an
 * item and a value and presses Execute. The second fixture goes in through the machine menu
 * instead, where a message log stands in for the main window and is the parent of the dialogs. The
 * stored parameters outlive a dialog, so a test can set them before construction or read them
 * after Cancel.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/commands/CompressDlg.h"
#include "flatmachine/commands/SlideDrawDlg.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/FloatEdit.h"
#include "settings/groups/PatternOperationSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <memory>

namespace {

using velmar::CCompressDlg;

// The dialog over a flat machine whose pattern is 12 x 10 cells.
class CompressDialog : public velmartest::ShapedMachine {
protected:
    // Looks up the function line canvas and the type name of the marked item, because ChooseMarked
    // searches the function combo by that text. A failed lookup ends the test here, before a null
    // pointer is used.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShapedMachine::SetUp());
        stitchbed::CanvasInfoTag* funcLine = nullptr;
        ASSERT_TRUE(m_machine->GetCanvasInfo(funcLine, u"VIEW_TYPE_FUNC_LINE"_qs));
        m_funcLine = funcLine;
        const stitchbed::FuncLineItem* item =
            velmar::funcline::FindItem(*m_funcLine, velmar::funcline::kNarrowingMark);
        ASSERT_NE(item, nullptr);
        m_markedType = item->strTypeNameLang;
    }
    // The dialog takes ownership of the host, so m_host is only a view into it and dangles once
    // the dialog is destroyed. Read it while the returned dialog is alive.
    std::unique_ptr<CCompressDlg> MakeDialog() {
        auto host = std::make_unique<velmartest::FakeCommandHost>();
        m_host = host.get();
        return std::make_unique<CCompressDlg>(*m_machine, std::move(host), nullptr);
    }
    // Line 1 chooses the marked item and `value`.
    void ChooseMarked(CCompressDlg& dialog, const QString& value) {
        QComboBox& functions = dialog.FunctionCombo(0);
        const int function = functions.findText(m_markedType);
        // Index 0 is the blank entry and findText gives -1 for an unknown text, so both have to be
        // refused.
        ASSERT_GT(function, 0);
        functions.setCurrentIndex(function);
        // Qt emits activated for a choice by the user and not for setCurrentIndex. It is sent by
        // hand so that whatever listens for such a choice has run before an item is picked below.
        functions.activated(function);
        dialog.ItemCombo(0).setCurrentIndex(1);
        dialog.ValueEdit(0, 0).setText(value);
    }
    // Marks knit row `y` with a cell and the function line with `value`.
    void MarkRow(int y, int value) {
        Knit().setPixel(1, y, 1);
        // The value goes into the column that GetFuncOffset gives for the marked item, at the same
        // row as the knit cell. Compressing compares that column with the value boxes.
        m_funcLine->pBitmap->setPixel(static_cast<int>(compile::CCompileAssist::GetFuncOffset(
                                          velmar::funcline::kNarrowingMark.typeId,
                                          velmar::funcline::kNarrowingMark.subIndex)),
                                      y, static_cast<uint>(value));
    }

    const stitchbed::CanvasInfoTag* m_funcLine = nullptr;
    QString m_markedType;
    velmartest::FakeCommandHost* m_host = nullptr;
};

TEST_F(CompressDialog, TheCombosListTheMachinesFunctionLines) {
    const std::unique_ptr<CCompressDlg> dialog = MakeDialog();
    QStringList types;
    for (const stitchbed::FuncLineItem& item : m_funcLine->funcItemsInUse()) {
        // Several items can share one type, and the combo lists a type once, compared without
        // case. The expected names are gathered by the same rule, then one is added for the blank
        // entry at index 0.
        if (!types.contains(item.strTypeNameLang, Qt::CaseInsensitive)) {
            types << item.strTypeNameLang;
        }
    }
    for (std::size_t line = 0; line < CCompressDlg::kLines; ++line) {
        EXPECT_EQ(dialog->FunctionCombo(line).count(), types.size() + 1) << line;
        EXPECT_EQ(dialog->FunctionCombo(line).itemText(0), QString());
    }
    ASSERT_NO_FATAL_FAILURE(ChooseMarked(*dialog, u"7"_qs));
    QStringList items{QString()};
    for (const stitchbed::FuncLineItem& item : m_funcLine->funcItemsInUse()) {
        if (item.strTypeNameLang.compare(m_markedType, Qt::CaseInsensitive) == 0) {
            items << item.strFuncNameLang;
        }
    }
    ASSERT_EQ(dialog->ItemCombo(0).count(), items.size());
    for (int index = 0; index < items.size(); ++index) {
        EXPECT_EQ(dialog->ItemCombo(0).itemText(index), items[index]);
    }
}

TEST_F(CompressDialog, ExecuteCompressesAndRevertPutsTheRowsBack) {
    const int bottom = Bottom();
    // From the bottom up the rows hold 7, 8 and 7. Searching for 7 therefore takes the first and
    // the third and leaves the row between them, which gives a group of two rows.
    MarkRow(bottom, 7);
    MarkRow(bottom - 2, 7);
    MarkRow(bottom - 1, 8);
    const std::unique_ptr<CCompressDlg> dialog = MakeDialog();
    EXPECT_FALSE(dialog->RevertButton().isEnabled());
    ASSERT_NO_FATAL_FAILURE(ChooseMarked(*dialog, u"7"_qs));
    dialog->ExecuteButton().click();

    // The knit and function line bitmaps arrive together in one call to the host, so the canvases
    // cannot get out of step between two calls.
    ASSERT_EQ(m_host->replaced.size(), 1u);
    EXPECT_TRUE(m_host->replaced[0].contains(u"VIEW_TYPE_KNIT"_qs));
    EXPECT_TRUE(m_host->replaced[0].contains(u"VIEW_TYPE_FUNC_LINE"_qs));
    ASSERT_EQ(dialog->Groups().Count(), 1u);
    EXPECT_EQ(dialog->Groups().Newest().rows.size(), 2u);
    EXPECT_TRUE(dialog->RevertButton().isEnabled());
    // Parameter 1 holds the function index of the first line, 5 its item index and 13 and 14 its
    // first two value boxes.
    EXPECT_EQ(GetCompressSeparateParameters(1), dialog->FunctionCombo(0).currentIndex());
    EXPECT_EQ(GetCompressSeparateParameters(5), 1);
    EXPECT_EQ(GetCompressSeparateParameters(13), 7);
    EXPECT_EQ(GetCompressSeparateParameters(14), -1) << "an empty box";

    // The same Execute button serves both directions, and the checked button decides which one
    // runs. Reverting uses up the single group, so there is nothing left to revert and the choice
    // goes back to compressing.
    dialog->RevertButton().setChecked(true);
    dialog->ExecuteButton().click();
    ASSERT_EQ(m_host->replaced.size(), 2u);
    EXPECT_TRUE(dialog->Groups().Empty());
    EXPECT_FALSE(dialog->RevertButton().isEnabled());
    EXPECT_TRUE(dialog->CompressButton().isChecked()) << "back on Compress,Separate";
    // The 1 stands for the revert that has just run. It stays stored although the dialog itself
    // has already switched back to compressing.
    EXPECT_EQ(GetCompressSeparateParameters(0), 1) << "the method is written";
}

TEST_F(CompressDialog, NoLineChosenSendsNothing) {
    // The marked row gives a compress something to find, so an empty result comes from the empty
    // lines and not from an empty pattern.
    MarkRow(Bottom(), 7);
    const std::unique_ptr<CCompressDlg> dialog = MakeDialog();
    dialog->ExecuteButton().click();
    EXPECT_TRUE(m_host->replaced.empty());
    EXPECT_TRUE(dialog->Groups().Empty());
    EXPECT_FALSE(dialog->RevertButton().isEnabled());
}

TEST_F(CompressDialog, StoredValuesShowAndClearEmptiesTheLines) {
    // Set before the dialog is made, because it fills its widgets from the stored parameters at
    // construction. Parameter 10 belongs to the except box of the second line.
    SetCompressSeparateParameters(13, -1);
    SetCompressSeparateParameters(14, 25);
    SetCompressSeparateParameters(10, 1);
    const std::unique_ptr<CCompressDlg> dialog = MakeDialog();
    EXPECT_EQ(dialog->ValueEdit(0, 0).text(), QString()) << "-1 is an empty box";
    EXPECT_EQ(dialog->ValueEdit(0, 1).text(), u"25"_qs);
    EXPECT_TRUE(dialog->ExceptCheck(1).isChecked());

    ASSERT_NO_FATAL_FAILURE(ChooseMarked(*dialog, u"4"_qs));
    dialog->ClearButton().click();
    for (std::size_t line = 0; line < CCompressDlg::kLines; ++line) {
        EXPECT_EQ(dialog->FunctionCombo(line).currentIndex(), 0) << line;
        // With the blank function chosen the item combo holds no entries at all, not even a blank
        // one.
        EXPECT_EQ(dialog->ItemCombo(line).count(), 0) << line;
        EXPECT_FALSE(dialog->ExceptCheck(line).isChecked()) << line;
        for (std::size_t value = 0; value < CCompressDlg::kValues; ++value) {
            EXPECT_EQ(dialog->ValueEdit(line, value).text(), QString()) << line;
        }
    }
    // A dialog that was never shown is invisible anyway, so it is shown first to give the check
    // after Cancel a meaning.
    dialog->show();
    dialog->CancelButton().click();
    EXPECT_FALSE(dialog->isVisible());
    // The stored values are now those of the emptied lines: 0 for the blank function, -1 for an
    // item combo without entries, and -1 in place of the 25 set above.
    EXPECT_EQ(GetCompressSeparateParameters(1), 0);
    EXPECT_EQ(GetCompressSeparateParameters(5), -1);
    EXPECT_EQ(GetCompressSeparateParameters(10), 0);
    EXPECT_EQ(GetCompressSeparateParameters(14), -1);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='CompressDialog.DISABLED*'.
TEST_F(CompressDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        // The function lines keep the names the machine gave them when it was
        // made; the dialog's own texts follow the language.
        CCompressDlg dialog(*m_machine, std::make_unique<velmartest::FakeCommandHost>(), nullptr);
        ASSERT_GT(dialog.FunctionCombo(0).count(), 1);
        QComboBox& functions = dialog.FunctionCombo(0);
        functions.setCurrentIndex(functions.count() - 1);
        functions.activated(functions.count() - 1);
        dialog.ItemCombo(0).setCurrentIndex(1);
        dialog.ValueEdit(0, 0).setText(u"255"_qs);
        dialog.show();
        // Lets the pending show and layout events run, so that the grabbed picture has the final
        // layout.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-compress-separate.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

// The commands of the machine menu, with the main window a message log.
class ModelessCommands : public velmartest::ShapedMachine {
protected:
    bool Exec(std::uint32_t id) { return m_machine->ExecMachineMenu(id, &m_mainWindow, {}, m_bar); }

    velmartest::MessageLog m_mainWindow;
    QToolBar m_bar;
};

TEST_F(ModelessCommands, EachMachineMakesItsDialogOnceAndDestroysItWithItself) {
    // The second round has to find the dialogs of the first; a dialog made anew would show up as a
    // second child of the main window.
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(Exec(velmar::command::CompressSeparate));
        EXPECT_TRUE(Exec(velmar::command::SlideAndDraw));
    }
    EXPECT_EQ(m_mainWindow.findChildren<CCompressDlg*>().size(), 1);
    EXPECT_EQ(m_mainWindow.findChildren<velmar::CSlideDrawDlg*>().size(), 1);
    EXPECT_TRUE(vektest::presenter().boxes().empty()) << "both are there now";
    // The machine goes while the main window is still alive, so the empty lists show that the
    // machine destroys its dialogs and does not leave that to their parent.
    m_machine.reset();
    EXPECT_TRUE(m_mainWindow.findChildren<CCompressDlg*>().empty());
    EXPECT_TRUE(m_mainWindow.findChildren<velmar::CSlideDrawDlg*>().empty());
}

TEST_F(ModelessCommands, ASlideAsksTheMainWindowAndPastesThere) {
    Knit().setPixel(4, 5, 1);
    std::vector<QPoint> pasted;
    // Answers are written through pointers carried in the message: the view type through wParam,
    // the range through lParam. They have to be filled in before the send returns, because the
    // sender reads its own variables next.
    m_mainWindow.inspect = [&](const platform::WindowMessage& message) {
        switch (message.number()) {
            case stitchbed::WM_GET_VIEW_TYPE:
                *reinterpret_cast<QString*>(message.wParam()) = u"VIEW_TYPE_KNIT"_qs;
                break;
            case stitchbed::WM_GET_RANGE_RECT:
                *reinterpret_cast<platform::Rect*>(message.lParam()) = {2, 5, 6, 6};
                break;
            case stitchbed::WM_PASTE_BITMAP:
                pasted.push_back(
                    reinterpret_cast<const stitchbed::BitmapPasteTag*>(message.wParam())->point);
                break;
            default:
                break;
        }
    };
    ASSERT_TRUE(Exec(velmar::command::SlideAndDraw));
    auto* dialog = m_mainWindow.findChild<velmar::CSlideDrawDlg*>();
    ASSERT_NE(dialog, nullptr);
    dialog->DirectionButton(velmar::SlideDirection::Left).click();
    // The selection covers columns 2 to 5 of row 5 and its one cell stands in column 4. Sliding
    // left pastes at column 2, the edge of the selection.
    EXPECT_EQ(pasted, std::vector<QPoint>{QPoint(2, 5)});
}

}  // namespace
