// The machine-file page's "Row" menu, its tool dialogs and the swap and fix
// requests of its system editors, driven as the user drives them.
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/cntview/tools/CntCycleDlg.h"
#include "flatmachine/cntview/tools/CntCycleGridCtrl.h"
#include "flatmachine/cntview/tools/CntFindDlg.h"
#include "flatmachine/cntview/tools/CntFixedDlg.h"
#include "flatmachine/cntview/tools/CntStatDlg.h"
#include "flatmachine/cntview/tools/CntSwapDlg.h"
#include "flatmachine/cntview/tools/PrmRecords.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/controls/ValueStatic.h"
#include "flatmachine/tests/CalculatorTyping.h"
#include "flatmachine/tests/CntPages.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/MachineSystems.h"
#include "flatmachine/tests/MessageLog.h"
#include "machinebase/MainWindowMessages.h"
#include "settings/controls/CustomList.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <stdexcept>

namespace {

using cntfile::tagPellokCntPage;
using cntfile::tagPellokSysPage;
using velmar::CActionView;

// Row r's system s carries carrier s and, on row r, PAT line r + 1 at the front.
std::vector<tagPellokCntPage> NumberedRows(int count) {
    std::vector<tagPellokCntPage> rows(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        for (std::size_t s = 0; s < tagPellokCntPage::SystemCount; ++s) {
            // Carrier s + 1 is bit 8 + s: the third system gets 0x0480. As every system has its
            // own carrier, a test can tell from the carrier which system it is looking at.
            rows[static_cast<std::size_t>(r)].carrierWord[s] =
                static_cast<std::uint16_t>(1u << (8 + s) | 0x80);
        }
        rows[static_cast<std::size_t>(r)].systems[0].front.patLine =
            static_cast<std::uint16_t>(r + 1);
    }
    return rows;
}

// The carrier (1 to 8) that an editor shows selected, 0 for none or more.
int ShownCarrier(const velmar::CSysWnd& editor) {
    // Two or more selected carriers give -1, which then stays, as it is no longer 0. A comparison
    // with a carrier number thus also proves that no other carrier is selected.
    int shown = 0;
    for (int carrier = 1; carrier <= velmar::CSysWnd::kCarriers; ++carrier) {
        if (editor.CarrierButton(carrier).IsSelected()) {
            shown = shown == 0 ? carrier : -1;
        }
    }
    return shown;
}

// Joins the first two columns of each line with a space, so "2 4" is line number 2 for row 4.
QStringList ListTexts(const prefsmith::CustomList& list) {
    QStringList texts;
    for (int line = 0; line < list.rowCount(); ++line) {
        texts << list.item(line, 0)->text() + u' ' + list.item(line, 1)->text();
    }
    return texts;
}

// A double click on the first cell of `line`, as the user gives it.
void DoubleClickLine(prefsmith::CustomList& list, int line) {
    const QPoint at = list.visualItemRect(list.item(line, 0)).center();
    // A real double click starts with a plain click on the same cell, which selects the line.
    velmartest::click(*list.viewport(), at);
    velmartest::doubleClick(*list.viewport(), at);
}

// Loads CNT files into a page whose owner view logs the messages it receives. m_owner is declared
// before m_page and so is destroyed after it, which keeps the page's pointer to its owner valid
// throughout.
class CntTools : public StartedStore {
protected:
    CntTools() : m_folder(vektest::scratchFolder()) { m_page.SetOwnerView(&m_owner); }

    QString Path(const QString& name) const { return QDir(m_folder).filePath(name); }

    QString Load(const std::vector<tagPellokCntPage>& rows, const QString& name = u"TOOLS.CNT"_qs) {
        const QString path = Path(name);
        velmartest::WriteCntPages(path, rows);
        m_page.LoadCntFile(path, false, false);
        // Forgets the boxes and messages of the loading itself, so that a test sees only what its
        // own steps cause.
        vektest::presenter().clear();
        m_owner.numbers.clear();
        return path;
    }

    // Finds the action by the command number in its data, not by caption or place. An unknown
    // command throws, since there is no action to return a reference to.
    QAction& RowAction(CActionView::RowCommand command) const {
        for (QAction* action : m_page.RowMenu().actions()) {
            if (action->data().toInt() == command) {
                return *action;
            }
        }
        throw std::logic_error("no such command");
    }

    QString m_folder;
    velmartest::MessageLog m_owner;
    CActionView m_page;
};

TEST_F(CntTools, TheRowMenuStopsTheBlinkingBeforeItsCommandOnlyWhileRowsAreLoaded) {
    QStringList captions;
    for (const QAction* action : m_page.RowMenu().actions()) {
        captions << action->text();
    }
    EXPECT_EQ(captions, (QStringList{u"Simulate"_qs, u"Stat"_qs, u"Find"_qs, u"Locate"_qs,
                                     u"Pat Row"_qs, u"Cycle"_qs}));
    EXPECT_EQ(m_page.RowButton().menu(), &m_page.RowMenu());

    // Without rows the command sends its owner nothing, not even the message that stops the
    // blinking.
    RowAction(CActionView::RowLocate).trigger();
    EXPECT_TRUE(m_owner.numbers.empty());

    velmartest::SetMachineSystems(2);
    Load(NumberedRows(6));
    // The number has to be prepared before the trigger, because the command asks for it while it
    // runs. Typing 4 leads to row index 3.
    velmartest::TypeOnCalculator(4);
    RowAction(CActionView::RowLocate).trigger();
    ASSERT_FALSE(m_owner.numbers.empty());
    EXPECT_EQ(m_owner.numbers.front(), stitchbed::WM_STOP_VIEW_BLINK);
    EXPECT_EQ(m_page.RowIndex(), 3u);
}

TEST_F(CntTools, PatRowOffersTheHighestLineAndGoesToTheFirstRowUsingIt) {
    velmartest::SetMachineSystems(2);
    std::vector<tagPellokCntPage> rows = NumberedRows(5);
    rows[4].systems[1].back.patLine = 0x4009;
    Load(rows);
    EXPECT_EQ(m_page.GetMaxPatLine(), 9);
    velmartest::TypeOnCalculator(3);
    m_page.OnPatRow();
    EXPECT_EQ(m_page.RowIndex(), 2u);
    EXPECT_EQ(m_owner.numbers.back(), CActionView::WM_ACTIVATE_WORK_PAGE);
}

TEST_F(CntTools, StatShowsTheRecordAndGoesToAnEmptyRowOnADoubleClick) {
    velmartest::SetMachineSystems(2);
    // Two of the four rows carry yarn, hence 50 percent, and rows 2 and 4 are the empty ones. Both
    // used rows have an even index, which runs left to right, so both carriers are listed as
    // "Left".
    std::vector<tagPellokCntPage> rows(4);
    rows[0].carrierWord[0] = 0x0480;  // carrier 3 on row 1
    rows[2].carrierWord[1] = 0x0180;  // carrier 1 on row 3
    Load(rows);
    // The handler is set up before OnStat, which opens the dialog and does not return until it is
    // closed.
    vektest::whenModal<velmar::CCntStatDlg>([this](velmar::CCntStatDlg& dialog) {
        EXPECT_EQ(dialog.Field(u"Total Rows"_qs)->text(), u"4"_qs);
        EXPECT_EQ(dialog.Field(u"Percent"_qs)->text(), u"50"_qs);
        EXPECT_TRUE(dialog.Field(u"Pull Rows"_qs)->isHidden());
        // Sorted by carrier, each with the side of its first row.
        EXPECT_EQ(ListTexts(dialog.YarnList()), (QStringList{u"1 Left"_qs, u"3 Left"_qs}));
        EXPECT_EQ(ListTexts(dialog.EmptyRowList()), (QStringList{u"1 2"_qs, u"2 4"_qs}));
        DoubleClickLine(dialog.EmptyRowList(), 1);
        EXPECT_EQ(m_page.RowIndex(), 3u);
        dialog.accept();
    });
    m_page.OnStat();

    // A record with nothing counted gives 100 percent.
    velmar::tagCntStatData none;
    const velmar::CCntStatDlg empty(&none, nullptr);
    EXPECT_EQ(empty.Percent(), 100);
}

TEST_F(CntTools, FindNeedsAConditionAndListsTheRowsThatMeetIt) {
    velmartest::SetMachineSystems(2);
    std::vector<tagPellokCntPage> rows(5);
    // This row tests two things at once: carrier 2 is found although carrier 1 is there as well,
    // and system 4 is searched although the machine is set to two systems.
    rows[1].carrierWord[3] = 0x0380;  // carriers 1 and 2 on system 4 of row 2
    rows[4].carrierWord[0] = 0x0280;
    Load(rows);
    velmar::CCntFindDlg dialog(&m_page);
    // With no condition set, a message box appears and the list stays empty, rather than every row
    // being listed.
    dialog.FindButton().click();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input find condition"_qs});
    EXPECT_EQ(dialog.ResultList().rowCount(), 0);

    velmartest::click(dialog.Condition().CarrierButton(2), {3, 3});
    dialog.FindButton().click();
    EXPECT_EQ(ListTexts(dialog.ResultList()), (QStringList{u"1 2"_qs, u"2 5"_qs}));
    dialog.show();
    // The second result is row 5, so the page goes to index 4.
    DoubleClickLine(dialog.ResultList(), 1);
    EXPECT_EQ(m_page.RowIndex(), 4u);

    dialog.ClearButton().click();
    tagPellokSysPage condition;
    dialog.Condition().GetSysPage(condition);
    // GetSysPage writes a carrier word of 0x0080 when no carrier is selected, so this also shows
    // that such a word does not make a page count as used.
    EXPECT_FALSE(condition.IsUsed());
}

TEST_F(CntTools, TheCycleGridChecksStartAndEndAndSavesAFailedCycleAsZeros) {
    // With 8 rows, the cases fit a cycle that starts on an odd row, ends on a later even one and
    // stays within the rows: 3 to 8 passes, while an even start, an odd end, a reversed range and
    // an end of 10 each bring up the message.
    const struct {
        int start, end;
        bool valid;
    } cases[] = {{3, 8, true}, {2, 8, false}, {3, 7, false}, {7, 3, false}, {3, 10, false}};
    std::vector<cntfile::tagPrmData> cycles(std::size(cases), {1, 2, 1, 0});
    velmar::CCntCycleDlg dialog(&cycles, 8, nullptr);
    velmar::CCntCycleGridCtrl& grid = dialog.Grid();
    EXPECT_FALSE(dialog.SaveButton().isEnabled());
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const auto& c = cases[row];
        vektest::presenter().clear();
        // The end is set before the start so that the valid case stays in order at every step: 1-2
        // becomes 1-8 and then 3-8. The other way round it would pass through 3-2.
        grid.item(row, velmar::CCntCycleGridCtrl::EndColumn)->setData(Qt::EditRole, c.end);
        grid.item(row, velmar::CCntCycleGridCtrl::StartColumn)->setData(Qt::EditRole, c.start);
        grid.item(row, velmar::CCntCycleGridCtrl::TimesColumn)->setData(Qt::EditRole, 4);
        EXPECT_EQ(vektest::boxTexts().empty(), c.valid) << c.start << '-' << c.end;
        if (!c.valid) {
            EXPECT_EQ(vektest::boxTexts().back(), u"cycle page err."_qs);
        }
    }
    EXPECT_TRUE(dialog.SaveButton().isEnabled());
    dialog.SaveButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Value-initialised records are all zeros, which is what the four refused cycles are expected
    // to be saved as. Their number stays the same, so the valid cycle keeps its place.
    std::vector<cntfile::tagPrmData> saved(std::size(cases));
    saved[0] = {3, 8, 4, 0};
    EXPECT_EQ(cycles, saved);
}

TEST_F(CntTools, CycleEditsThePrmFileBesideTheCntFile) {
    velmartest::SetMachineSystems(2);
    const QString cnt = Load(NumberedRows(8), u"KNIT.cnt"_qs);
    const QString prm = *velmar::PrmPathOf(cnt);
    QString problem;
    // One record is written, with 1 in its last field. The grid still offers a line for each of
    // the PrmFileRecords records, and the last field reads back as 0 after saving.
    ASSERT_TRUE(velmar::SavePrmRecords(prm, {{1, 4, 2, 1}}, problem));
    vektest::whenModal<velmar::CCntCycleDlg>([](velmar::CCntCycleDlg& dialog) {
        EXPECT_EQ(dialog.Grid().rowCount(), static_cast<int>(cntfile::PrmFileRecords));
        dialog.Grid().item(0, velmar::CCntCycleGridCtrl::TimesColumn)->setData(Qt::EditRole, 7);
        dialog.SaveButton().click();
    });
    m_page.OnCycle();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Save Success!"_qs});
    const std::optional<std::vector<cntfile::tagPrmData>> read = velmar::ReadPrmRecords(prm);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->front(), (cntfile::tagPrmData{1, 4, 7, 0}));
}

TEST_F(CntTools, CycleNeedsACntPathAndNamesAMissingPrmFile) {
    velmartest::SetMachineSystems(2);
    // The PRM file exists beside this one, so the silence of OnCycle comes from the .BIN ending
    // and not from a missing file.
    Load(NumberedRows(4), u"KNIT.BIN"_qs);
    QString problem;
    ASSERT_TRUE(velmar::SavePrmRecords(Path(u"KNIT.PRM"_qs), {{1, 4, 2, 0}}, problem));
    m_page.OnCycle();
    EXPECT_TRUE(vektest::boxTexts().empty());

    Load(NumberedRows(4), u"OTHER.CNT"_qs);
    // Here the ending is right but there is no PRM file, and the one message has to name the path
    // in the platform's own notation.
    m_page.OnCycle();
    ASSERT_EQ(vektest::boxTexts().size(), 1u);
    EXPECT_TRUE(vektest::boxTexts()[0].contains(QDir::toNativeSeparators(Path(u"OTHER.PRM"_qs))));
}

TEST_F(CntTools, SwapOnFourSystemsExchangesTheEditorsOfTheChosenSystems) {
    velmartest::SetMachineSystems(4);
    Load(NumberedRows(2));
    // On row index 0 editor j shows system 4 - j.
    ASSERT_EQ(ShownCarrier(m_page.SysWnd(3)), 1);
    vektest::whenModal<velmar::CCntSwapDlg>([](velmar::CCntSwapDlg& dialog) {
        EXPECT_EQ(dialog.Chooser(0).GetValue(), 1);
        EXPECT_EQ(dialog.Chooser(1).GetValue(), 2);
        EXPECT_EQ(dialog.Chooser(1).GetMaximum(), 4);
        // Choosing 3 instead of the offered 2 proves that the dialog's values are used and not the
        // defaults. The handler has to be in place before the message is sent, because the reply
        // comes only after the dialog has closed.
        dialog.Chooser(1).SetValue(3);
        dialog.accept();
    });
    EXPECT_EQ(platform::sendWindowMessage(&m_page, velmar::CSysWnd::WM_SWAP_SYSTEMS, 0, 0, nullptr),
              0);
    EXPECT_EQ(ShownCarrier(m_page.SysWnd(3)), 3);
    EXPECT_EQ(ShownCarrier(m_page.SysWnd(1)), 1);
    // The carrier words of systems 1 and 3 have changed places, so the swap has reached the rows
    // and not just the editors.
    EXPECT_EQ(m_page.Rows().Row(0).carrierWord[0], 0x0480);
    EXPECT_EQ(m_page.Rows().Row(0).carrierWord[2], 0x0180);
    EXPECT_TRUE(m_page.SaveEnabled());

    // Each editor takes its own half back.
    std::unique_ptr<QMenu> menu = m_page.SysWnd(3).CreateContextMenu();
    // The first action of an editor's menu is Undo. It restores system 1 alone; the editor of
    // system 3 has its own undo list.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(m_page.Rows().Row(0).carrierWord[0], 0x0180);
}

TEST_F(CntTools, SwapRefusesOneSystemTwiceAndARowWithYarnStops) {
    velmartest::SetMachineSystems(3);
    std::vector<tagPellokCntPage> rows = NumberedRows(2);
    // Yarn stops on row 2 only, so that row 1 can show that the same swap is allowed without them.
    rows[1].intarsia = tagPellokCntPage::IntarsiaYtx;
    Load(rows);
    vektest::whenModal<velmar::CCntSwapDlg>([](velmar::CCntSwapDlg& dialog) {
        dialog.Chooser(1).SetValue(1);
        dialog.accept();
        // After the refusal the dialog must stay open for a correction, so the handler has to
        // reject it itself or the call below would not return. The rejected dialog then gives -1.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Invalid Data"_qs});
        dialog.reject();
    });
    EXPECT_EQ(m_page.OnSwapSystems(), -1);

    // With two systems there is no choice to make and no dialog appears, so the refusal on row 2
    // can come only from its yarn stops.
    velmartest::SetMachineSystems(2);
    m_page.OnNextRow();
    vektest::presenter().clear();
    EXPECT_EQ(m_page.OnSwapSystems(), -1);
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"The systems of a row with yarn stops cannot be swapped."_qs});
    m_page.OnPreviousRow();
    EXPECT_EQ(m_page.OnSwapSystems(), 0);  // two systems: 1 and 2 without asking
    EXPECT_EQ(m_page.Rows().Row(0).carrierWord[0], 0x0280);
    EXPECT_EQ(m_page.Rows().Row(0).carrierWord[1], 0x0180);
}

TEST_F(CntTools, TheFixedDialogShowsTheMachinesBoxesAndChecksItsEntries) {
    // The dialog gets start row 5, 6 rows and 2 systems, so the first two boxes are available and
    // the other two hidden.
    velmar::CCntFixedDlg dialog(5, 6, 2, nullptr);
    EXPECT_EQ(dialog.StartEdit().text(), u"5"_qs);
    EXPECT_FALSE(dialog.Box(1).isHidden());
    EXPECT_TRUE(dialog.Box(2).isHidden());
    EXPECT_TRUE(dialog.Box(3).isHidden());
    dialog.show();
    // A widget reports keyboard focus only in the active window, so without this the focus checks
    // below could fail.
    QApplication::setActiveWindow(&dialog);
    const struct {
        const char* name;
        const char16_t *start, *end;
        bool box;
        const char16_t* text;
        QWidget* focus;
    } cases[] = {
        {"end before start", u"5", u"4", true, u"Invalid Data", &dialog.StartEdit()},
        {"start 0", u"0", u"4", true, u"Invalid Data", &dialog.StartEdit()},
        {"end beyond the rows", u"5", u"7", true, u"Invalid Data", &dialog.EndEdit()},
        {"no box", u"5", u"6", false, u"please fixed system", &dialog.Box(0)},
    };
    // Each case has one fault and expects its message, the focus on the entry to correct and a
    // dialog that stays open. Box 0 is left unchecked throughout, so box 1 alone decides whether
    // any system is chosen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vektest::presenter().clear();
        dialog.StartEdit().setText(QString::fromUtf16(c.start));
        dialog.EndEdit().setText(QString::fromUtf16(c.end));
        dialog.Box(1).setChecked(c.box);
        dialog.accept();
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{QString::fromUtf16(c.text)});
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_TRUE(dialog.isVisible());
    }
    dialog.StartEdit().setText(u"2"_qs);
    // 6 is the last row and is accepted, whereas 7 was refused above: the end counts as part of
    // the range.
    dialog.EndEdit().setText(u"6"_qs);
    dialog.Box(1).setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.StartRow(), 2);
    // Box 0 sets the first flag and, with two systems, box 1 the last one.
    EXPECT_FALSE(dialog.FirstFlag());
    EXPECT_TRUE(dialog.LastFlag());
}

TEST_F(CntTools, FixedMovesTheUsedSystemsOfEveryRowOfTheRange) {
    velmartest::SetMachineSystems(2);
    std::vector<tagPellokCntPage> rows(4);
    for (tagPellokCntPage& row : rows) {
        row.carrierWord[1] = 0x0280;  // system 2 alone
    }
    Load(rows);
    vektest::whenModal<velmar::CCntFixedDlg>([](velmar::CCntFixedDlg& dialog) {
        EXPECT_EQ(dialog.StartEdit().text(), u"1"_qs);
        // Rows 2 to 3, counted from 1, are row indexes 1 and 2. Rows 1 and 4 stay outside the
        // range to show that it is kept at both ends.
        dialog.StartEdit().setText(u"2"_qs);
        dialog.EndEdit().setText(u"3"_qs);
        dialog.Box(0).setChecked(true);
        dialog.accept();
    });
    EXPECT_EQ(platform::sendWindowMessage(&m_page, velmar::CSysWnd::WM_FIX_SYSTEMS, 0, 0, nullptr),
              0);
    // Row 2 runs from the right: the left position is system 1; row 3 runs
    // from the left, where system 2 is already.
    const std::uint16_t expected[][2] = {
        {0x0000, 0x0280}, {0x0280, 0x0000}, {0x0000, 0x0280}, {0x0000, 0x0280}};
    // Only row index 1 differs from the file. Both words are compared, so a yarn that was copied
    // instead of moved would be noticed.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(m_page.Rows().Row(r).carrierWord[0], expected[r][0]) << r;
        EXPECT_EQ(m_page.Rows().Row(r).carrierWord[1], expected[r][1]) << r;
    }
    EXPECT_TRUE(m_page.SaveEnabled());

    velmartest::SetMachineSystems(1);
    // A machine with one system has nowhere to move it, so the request is refused without a
    // dialog.
    EXPECT_EQ(m_page.OnFixSystems(), -1);
}

}  // namespace
