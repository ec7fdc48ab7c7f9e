/*
 * Checks the grid of on/off cells, the editor window around it, the size dialog that a right click
 * opens, and the machine command that runs the editor and takes its grid back. Grids are written
 * as rows of '#' and '.', which FromRows and Rows convert, so that an expected result reads like a
 * picture. Modal dialogs are answered by a callback that is registered before the action that
 * opens them. The size, the keep flag and the first grid of a document go through stored settings,
 * so a test sets the ones it depends on.
 */
#include "flatmachine/dialogs/BackIntarsiaCells.h"
#include "flatmachine/dialogs/BackIntarsiaDlg.h"
#include "flatmachine/dialogs/SetSizeDlg.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/PatternOperationSettings.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace {

using velmar::BackIntarsiaCells;
using velmar::CBackIntarsiaDlg;
using velmar::CSetSizeDlg;

// The grid as text, one string a row from the top, '#' for a cell that is on.
std::vector<std::string> Rows(const BackIntarsiaCells& cells) {
    std::vector<std::string> rows;
    for (int y = 0; y < cells.Height(); ++y) {
        // The reference holds for the whole inner loop because no further row is added until the
        // next pass.
        std::string& row = rows.emplace_back();
        for (int x = 0; x < cells.Width(); ++x) {
            row += cells.IsOn(x, y) ? '#' : '.';
        }
    }
    return rows;
}

// Needs at least one row, and no row shorter than the first, which gives the width. Toggle can
// only set the right cells because a new grid starts with every cell off.
BackIntarsiaCells FromRows(const std::vector<std::string>& rows) {
    BackIntarsiaCells cells(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < cells.Height(); ++y) {
        for (int x = 0; x < cells.Width(); ++x) {
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') {
                cells.Toggle(x, y);
            }
        }
    }
    return cells;
}

// Delivers the press before returning, without a release. When the press opens a modal dialog,
// that dialog has closed again by the time the next statement runs.
void PressMouse(QWidget& widget, QPoint at, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Rows are dropped or added at the top and columns at the right. Shrinking the 4 x 3 grid to 2 x 2
// leaves the first two columns of its lower two rows, ".#" and "#.". A width of 0 and a height of
// -5 both become 1, which leaves the bottom left cell.
TEST(BackIntarsiaCells, ResizingKeepsTheBottomLeftCornerOrNothing) {
    const std::vector<std::string> grid{"#..#", ".#..", "#.##"};
    const struct {
        const char* name;
        int width;
        int height;
        bool keep;
        std::vector<std::string> result;
    } cases[] = {
        {.name = "shrink, kept", .width = 2, .height = 2, .keep = true, .result = {".#", "#."}},
        {.name = "grow, kept",
         .width = 5,
         .height = 4,
         .keep = true,
         .result = {".....", "#..#.", ".#...", "#.##."}},
        {.name = "not kept",
         .width = 4,
         .height = 3,
         .keep = false,
         .result = {"....", "....", "...."}},
        {.name = "sides held to 1", .width = 0, .height = -5, .keep = true, .result = {"#"}},
    };
    for (const auto& c : cases) {
        BackIntarsiaCells cells = FromRows(grid);
        cells.Resize(c.width, c.height, c.keep);
        EXPECT_EQ(Rows(cells), c.result) << c.name;
    }
    // The constructor limits the sides too: 200 and 65 both end at 64.
    BackIntarsiaCells wide(200, 65);
    EXPECT_EQ(wide.Width(), 64);
    EXPECT_EQ(wide.Height(), 64);
}

class BackIntarsia : public velmartest::ShapedMachine {
protected:
    // The cell size is the small icon size of the larger pair.
    static constexpr int kCell = 20;
};

TEST_F(BackIntarsia, TheWholeWindowIsTheGridAndOnlyItsCellsSwitch) {
    CBackIntarsiaDlg dialog(BackIntarsiaCells(3, 2), nullptr);
    // Fatal on a mismatch, because every click position and window size below is worked out from
    // kCell.
    ASSERT_EQ(dialog.CellSize(), kCell);
    // The frame adds 7 to the width and 33 to the height, so 3 x 2 cells of 20 give 67 x 73.
    EXPECT_EQ(dialog.frameGeometry().size(), QSize(3 * kCell + 7, 2 * kCell + 33));

    // The point (25, 25) lies in column 1 of row 1, counted from 0 at the top left.
    PressMouse(dialog, {kCell + 5, kCell + 5}, Qt::LeftButton);
    EXPECT_EQ(Rows(dialog.Cells()), (std::vector<std::string>{"...", ".#."}));
    // The columns end at x = 59 and the rows at y = 39, so x = 62 and y = 42 fall just outside the
    // grid but still inside the window.
    PressMouse(dialog, {3 * kCell + 2, 5}, Qt::LeftButton);
    PressMouse(dialog, {5, 2 * kCell + 2}, Qt::LeftButton);
    EXPECT_EQ(Rows(dialog.Cells()), (std::vector<std::string>{"...", ".#."}))
        << "clicks beside and below the grid";
    PressMouse(dialog, {kCell + 5, kCell + 5}, Qt::LeftButton);
    EXPECT_EQ(Rows(dialog.Cells()), (std::vector<std::string>{"...", "..."}));
}

TEST_F(BackIntarsia, ARightClickResizesThroughSetSize) {
    // The stored flag is what ticks the keep box when the size dialog opens.
    SetBackIntarsiaParameters(BackIntarsiaKeep, 1);
    CBackIntarsiaDlg dialog(FromRows({"#..", ".#."}), nullptr);
    vektest::whenModal<CSetSizeDlg>([](CSetSizeDlg& size) {
        EXPECT_EQ(size.HeightEdit().text(), u"2"_qs);
        EXPECT_EQ(size.WidthEdit().text(), u"3"_qs);
        EXPECT_TRUE(size.KeepCheck().isChecked());
        size.HeightEdit().setText(u"3"_qs);
        size.WidthEdit().setText(u"2"_qs);
        size.accept();
    });
    PressMouse(dialog, {5, 5}, Qt::RightButton);
    // Going from 3 x 2 to 2 x 3 drops the right column and puts an empty row on top, so the old
    // cells stay at the bottom left.
    EXPECT_EQ(Rows(dialog.Cells()), (std::vector<std::string>{"..", "#.", ".#"}));
    EXPECT_EQ(dialog.frameGeometry().size(), QSize(2 * kCell + 7, 3 * kCell + 33));

    vektest::whenModal<CSetSizeDlg>([](CSetSizeDlg& size) {
        size.HeightEdit().setText(u"9"_qs);
        size.reject();
    });
    PressMouse(dialog, {5, 5}, Qt::RightButton);
    EXPECT_EQ(dialog.Cells().Height(), 3) << "Cancel changes nothing";
}

TEST_F(BackIntarsia, SetSizeStaysOpenOnASideOutOfRangeAndStoresWhatItCloses) {
    const struct {
        const char* height;
        const char* width;
        bool closes;
    } cases[] = {
        {"0", "5", false}, {"65", "5", false}, {"5", "", false},
        {"5", "x", false}, {"1", "64", true},
    };
    for (const auto& c : cases) {
        vektest::presenter().clear();
        // Starting each case from 16 shows whether the dialog stored anything: a refused entry
        // leaves 16, the accepted one writes its height of 1.
        SetBackIntarsiaParameters(BackIntarsiaHeight, 16);
        CSetSizeDlg dialog(2, 3, nullptr);
        dialog.HeightEdit().setText(QString::fromLatin1(c.height));
        dialog.WidthEdit().setText(QString::fromLatin1(c.width));
        dialog.KeepCheck().setChecked(false);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes) << c.height << " x " << c.width;
        EXPECT_EQ(vektest::presenter().boxes().size(), c.closes ? 0u : 1u) << c.height;
        EXPECT_EQ(GetBackIntarsiaParameters(BackIntarsiaHeight), c.closes ? 1 : 16) << c.height;
    }
    // Only the last case closes the dialog, so the width of 64 and the cleared keep flag come from
    // it.
    EXPECT_EQ(GetBackIntarsiaParameters(BackIntarsiaWidth), 64);
    EXPECT_EQ(GetBackIntarsiaParameters(BackIntarsiaKeep), 0);
}

TEST_F(BackIntarsia, TheCommandHandsTheGridBackHoweverTheEditorCloses) {
    SetBackIntarsiaParameters(BackIntarsiaWidth, 200);
    SetBackIntarsiaParameters(BackIntarsiaHeight, 3);
    velmartest::FakeCommandHost host;
    vektest::whenModal<CBackIntarsiaDlg>([](CBackIntarsiaDlg& dialog) {
        EXPECT_EQ(dialog.Cells().Width(), 64) << "a stored width of 200";
        EXPECT_EQ(dialog.Cells().Height(), 3);
        // With cells of 20 this is the point (5, 45), which is column 0 of row 2.
        PressMouse(dialog, {5, 2 * dialog.CellSize() + 5}, Qt::LeftButton);
        dialog.reject();
    });
    EXPECT_TRUE(m_machine->ExecuteBackIntarsia(host, nullptr));
    EXPECT_EQ(m_machine->BackIntarsiaCols(), 64);
    EXPECT_EQ(m_machine->BackIntarsiaRows(), 3);
    // The machine's grid is indexed by row first, then column. The cell is set although the editor
    // was left through reject.
    EXPECT_EQ(m_machine->BackIntarsia()[2][0], 1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"modified"});

    // A width of 5 would show up in the next editor if the settings were still used; they only
    // shape the grid while the machine has none.
    SetBackIntarsiaParameters(BackIntarsiaWidth, 5);
    vektest::whenModal<CBackIntarsiaDlg>([](CBackIntarsiaDlg& dialog) {
        EXPECT_EQ(dialog.Cells().Width(), 64) << "the document's grid comes first";
        EXPECT_TRUE(dialog.Cells().IsOn(0, 2));
        dialog.accept();
    });
    EXPECT_TRUE(m_machine->ExecuteBackIntarsia(host, nullptr));
}

// GoogleTest skips tests with the DISABLED_ prefix unless told to run them. This one saves
// pictures for a person to look at and compares nothing.
TEST_F(BackIntarsia, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The language is set before the dialogs are built, so that they are created with its
        // texts.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CBackIntarsiaDlg grid(
            FromRows({"#...#...", ".#.#....", "..#.....", ".#.#...#", "#...#.##"}), nullptr);
        grid.show();
        QCoreApplication::processEvents();
        grid.grab().save(u"/tmp/dialog-shots/%1-back-intarsia.png"_qs.arg(language));
        CSetSizeDlg size(5, 8, nullptr);
        size.show();
        QCoreApplication::processEvents();
        size.grab().save(u"/tmp/dialog-shots/%1-set-size.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
