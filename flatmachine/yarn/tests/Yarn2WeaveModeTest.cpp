/*
 * Checks the weave mode command from the inside out: first the functions that build a block of
 * cells and give the mode codes, then the dialog that edits a map of carriers, and last the
 * command run on a machine with a fake host. The dialog tests set grid cells as a user would and
 * read the result from the map after accept. The command test fills the function line, answers the
 * dialog from a callback and looks at what was pasted.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/tests/FuncLineMachine.h"
#include "flatmachine/yarn/Yarn2WeaveMode.h"
#include "flatmachine/yarn/Yarn2WeaveModeDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/PropertyItems.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>

namespace {

using velmar::CYarn2WeaveModeGridCtrl;
using velmar::Yarn2WeaveModeMap;

// (14,1) at column 1, (14,2) and (14,3) after it, a gap, (15,1) at column 6.
constexpr velmar::WeaveModeColumns kYarn2WeaveModeColumns{
    .first = 1, .mode2 = 1, .mode3 = 2, .carrier = 5};

TEST(Yarn2WeaveMode, ChosenCarriersBecomeWeaveModes) {
    // The cells are palette indices, and the full 256 entry table lets setPixel take each value
    // used here. The fill of 9 would show up in the block if other cells of the line were copied
    // into it.
    QImage line(8, 4, QImage::Format_Indexed8);
    line.setColorTable(QList<QRgb>(256, 0));
    line.fill(9);
    const std::array carriers{3, 0, 5, 3};
    for (int y = 0; y < line.height(); ++y) {
        line.setPixel(6, y, static_cast<uint>(carriers[static_cast<std::size_t>(y)]));
    }
    const QImage block =
        velmar::WeaveModeBlock(line, kYarn2WeaveModeColumns, 0, 4,
                               {{3, {.weaveMode1 = 6, .weaveMode2 = 102, .weaveMode3 = 4}}});
    ASSERT_EQ(block.width(), 6);
    ASSERT_EQ(block.height(), 4);
    const auto row = [&](int y) {
        std::vector<int> cells;
        for (int x = 0; x < block.width(); ++x) {
            cells.push_back(block.pixelIndex(x, y));
        }
        return cells;
    };
    // Carrier 3 has first mode 6, whose code is 81, then 102 and 4 as they are. Block columns
    // count from column 1 of the line, so the carrier of column 6 is cell 5, and it is 0 once its
    // modes are written.
    EXPECT_EQ(row(0), (std::vector{81, 102, 4, 0, 0, 0}));
    EXPECT_EQ(row(1), (std::vector{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(row(2), (std::vector{0, 0, 0, 0, 0, 5})) << "an unchosen carrier stays";
    EXPECT_EQ(row(3), row(0));
    EXPECT_TRUE(velmar::WeaveModeBlock(line, kYarn2WeaveModeColumns, 2, 2, {}).isNull());
}

// Modes 1 to 7 have a code; 0, 8 and a negative mode give 0, so neither end of the table is
// overrun.
TEST(Yarn2WeaveMode, WeaveModeCodes) {
    const std::array codes{0, 21, 31, 41, 51, 61, 81, 91, 0};
    for (int mode = 0; mode < static_cast<int>(codes.size()); ++mode) {
        EXPECT_EQ(velmar::GetWeaveModeCode(mode), codes[static_cast<std::size_t>(mode)]);
    }
    EXPECT_EQ(velmar::GetWeaveModeCode(-1), 0);
}

// Ticks the first row with "3Colors" and "1X1-A".
void ChooseFirstRow(CYarn2WeaveModeGridCtrl& grid) {
    grid.item(0, CYarn2WeaveModeGridCtrl::Chosen)->setCheckState(Qt::Checked);
    grid.item(0, CYarn2WeaveModeGridCtrl::Mode1)->setData(Qt::EditRole, 2);
    grid.item(0, CYarn2WeaveModeGridCtrl::Mode2)->setData(Qt::EditRole, 3);
}

class Yarn2WeaveModeDialog : public StartedStore {
protected:
    // The first mode is set before the second, because a change of the first can swap the list of
    // the second and reset its choice.
    static void Choose(CYarn2WeaveModeGridCtrl& grid, int row, int mode1, int mode2) {
        grid.item(row, CYarn2WeaveModeGridCtrl::Chosen)->setCheckState(Qt::Checked);
        grid.item(row, CYarn2WeaveModeGridCtrl::Mode1)->setData(Qt::EditRole, mode1);
        grid.item(row, CYarn2WeaveModeGridCtrl::Mode2)->setData(Qt::EditRole, mode2);
    }
};

// Rows 0 to 4 stand for carriers 1 to 5. Carrier 2 drops out for want of a second mode and carrier
// 4 for want of a tick, which leaves 1, 3 and 5. The reverse box adds 100 to the jacquard's second
// mode, 16 to 116, but leaves the 2 of carrier 3 and the 1 of carrier 5 alone.
TEST_F(Yarn2WeaveModeDialog, OkKeepsTheTickedRowsWithBothModes) {
    Yarn2WeaveModeMap modes{{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}};
    velmar::CYarn2WeaveModeDlg dialog(modes);
    CYarn2WeaveModeGridCtrl& grid = dialog.Grid();
    Choose(grid, 0, 2, 16);  // "3Colors", "user" of the long list
    Choose(grid, 1, 1, 0);   // no second mode
    Choose(grid, 2, 6, 2);   // "Intarsia", "user" of the short list
    grid.item(2, CYarn2WeaveModeGridCtrl::Mode3)->setData(Qt::EditRole, 7);
    grid.item(3, CYarn2WeaveModeGridCtrl::Mode1)->setData(Qt::EditRole, 1);
    grid.item(3, CYarn2WeaveModeGridCtrl::Mode2)->setData(Qt::EditRole, 1);  // not ticked
    Choose(grid, 4, 7, 1);                                                   // "v neck"
    dialog.ReverseJacquard().setChecked(true);
    dialog.accept();
    // The size comes first, since looking up a missing carrier with [] below would add it to the
    // map.
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[1].weaveMode1, 2);
    EXPECT_EQ(modes[1].weaveMode2, 116) << "reversed jacquard";
    EXPECT_EQ(modes[3].weaveMode2, 2) << "not a jacquard";
    EXPECT_EQ(modes[3].weaveMode3, 7);
    EXPECT_EQ(modes[5].weaveMode2, 1);
}

TEST_F(Yarn2WeaveModeDialog, TheSecondModesFollowTheFirst) {
    Yarn2WeaveModeMap modes{{1, {}}};
    velmar::CYarn2WeaveModeDlg dialog(modes);
    CYarn2WeaveModeGridCtrl& grid = dialog.Grid();
    // The pointer is kept through all the changes below, so the grid has to alter this item in
    // place and not replace it.
    const auto* mode2 =
        static_cast<const prefsmith::ComboBoxItem*>(grid.item(0, CYarn2WeaveModeGridCtrl::Mode2));
    EXPECT_EQ(mode2->entries().size(), 19) << "the long list while none is chosen";
    EXPECT_FALSE(mode2->flags() & Qt::ItemIsEnabled);
    Choose(grid, 0, 3, 5);
    EXPECT_TRUE(mode2->flags() & Qt::ItemIsEnabled);
    grid.item(0, CYarn2WeaveModeGridCtrl::Mode1)->setData(Qt::EditRole, 2);
    EXPECT_EQ(mode2->data(Qt::EditRole).toInt(), 5) << "another jacquard keeps the choice";
    // The short list has entries 0 to 2 only, so the earlier choice of 5 has no place in it and
    // goes back to 0.
    grid.item(0, CYarn2WeaveModeGridCtrl::Mode1)->setData(Qt::EditRole, 6);
    EXPECT_EQ(mode2->entries().size(), 3);
    EXPECT_EQ(mode2->data(Qt::EditRole).toInt(), 0) << "reset with the short list";
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='Yarn2WeaveModeDialog.DISABLED*'.
TEST_F(Yarn2WeaveModeDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    Yarn2WeaveModeMap modes{{1, {}}, {3, {}}, {6, {}}};
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        // Built after the language is set, so that its texts come up in that language.
        velmar::CYarn2WeaveModeDlg dialog(modes);
        Choose(dialog.Grid(), 1, 2, 3);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-yarn-weave-mode.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

// The command on a machine's function line, with the main window a fake.
class Yarn2WeaveModeCommand : public velmartest::FuncLineMachine {
protected:
    void SetUp() override {
        FuncLineMachine::SetUp();
        // A fatal failure inside a helper only leaves the helper, so this wrapper is what stops
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(MakeMachine(6, 5));
    }
};

TEST_F(Yarn2WeaveModeCommand, ChosenCarriersArePastedAtTheFirstWeaveModeItem) {
    const velmar::WeaveModeColumns columns = velmar::FuncLineWeaveModeColumns();
    QImage& line = *m_canvas->pBitmap;
    line.setPixel(columns.first + columns.carrier, 1, 3);
    line.setPixel(columns.first + columns.carrier, 2, 4);
    // The bottom, 3, is exclusive: rows 1 and 2 are covered, and their two carriers, 3 and 4, make
    // the two rows of the dialog's grid.
    m_host.range = platform::Rect{0, 1, 5, 3};
    // Set up before the command runs, because the command itself opens the dialog and waits for it
    // to close.
    vektest::whenModal<velmar::CYarn2WeaveModeDlg>([](velmar::CYarn2WeaveModeDlg& dialog) {
        ASSERT_EQ(dialog.Grid().rowCount(), 2);
        ChooseFirstRow(dialog.Grid());
        dialog.accept();
    });
    ASSERT_TRUE(m_machine->ExecuteYarn2WeaveMode(m_host));
    ASSERT_EQ(m_host.pastes.size(), 1u);
    const stitchbed::BitmapPasteTag& paste = m_host.pastes[0];
    EXPECT_EQ(paste.point, QPoint(columns.first, 1));
    // Only carrier 3 was ticked, with first mode 2, code 31. Its carrier cell is cleared, while
    // carrier 4 in the next row stays as it was.
    EXPECT_EQ(paste.bitmap.pixelIndex(0, 0), 31);
    EXPECT_EQ(paste.bitmap.pixelIndex(columns.carrier, 0), 0);
    EXPECT_EQ(paste.bitmap.pixelIndex(columns.carrier, 1), 4);
    EXPECT_EQ(m_host.indicators, std::vector{13});
}

}  // namespace
