#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/tests/FuncLineMachine.h"
#include "flatmachine/yarn/YarnSplit.h"
#include "flatmachine/yarn/YarnSplitDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/store/SettingsStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace {

using velmar::CYarnSplitDlg;
using velmar::CYarnSplitGridCtrl;
using velmar::YarnSplitMap;

std::vector<int> CellsOf(const QImage& column) {
    std::vector<int> cells;
    for (int y = 0; y < column.height(); ++y) {
        cells.push_back(column.pixelIndex(0, y));
    }
    return cells;
}

// A function line of one column of carriers, top row first.
QImage Carriers(const std::vector<int>& rows) {
    QImage line(3, static_cast<int>(rows.size()), QImage::Format_Indexed8);
    line.setColorTable(QList<QRgb>(256, 0));
    line.fill(0);
    for (int y = 0; y < line.height(); ++y) {
        line.setPixel(1, y, static_cast<uint>(rows[static_cast<std::size_t>(y)]));
    }
    return line;
}

TEST(YarnSplit, TheRangesCarriersAndTheColumnTheyGive) {
    const QImage line = Carriers({3, 1, 0, 3, 2, 5});
    EXPECT_EQ(velmar::CollectSplitCarriers(line, 1, 1, 5), (YarnSplitMap{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(velmar::CollectSplitCarriers(line, -1, 0, 6).empty()) << "no carrier item";

    const QImage second = velmar::SplitCarrierColumn(line, 1, 1, 5, {{3, 3}, {1, 6}});
    // Split carriers get their second one, even when it is themselves.
    EXPECT_EQ(CellsOf(second), (std::vector<int>{6, 0, 3, 0}));
    EXPECT_EQ(CellsOf(velmar::SplitCarrierColumn(line, -1, 0, 3, {})), (std::vector<int>{0, 0, 0}));
}

// The dialog keeps its column widths in a fresh store.
class YarnSplitDialog : public StartedStore {};

TEST_F(YarnSplitDialog, OkKeepsTheTickedRowsOnly) {
    YarnSplitMap split{{1, 1}, {2, 2}, {4, 4}};
    CYarnSplitDlg dialog(split);
    CYarnSplitGridCtrl& grid = dialog.Grid();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(2, 0)->data(Qt::EditRole).toInt(), 3);
    EXPECT_EQ(grid.item(2, CYarnSplitGridCtrl::kFirstColumn)->data(Qt::EditRole).toInt(), 4);
    QTableWidgetItem& second = *grid.item(0, CYarnSplitGridCtrl::kSecondColumn);
    EXPECT_FALSE(second.flags().testFlag(Qt::ItemIsEditable));

    grid.item(0, CYarnSplitGridCtrl::kSplitColumn)->setCheckState(Qt::Checked);
    EXPECT_TRUE(second.flags().testFlag(Qt::ItemIsEditable));
    second.setData(Qt::EditRole, 5);
    grid.item(2, CYarnSplitGridCtrl::kSplitColumn)->setCheckState(Qt::Checked);
    dialog.accept();
    EXPECT_EQ(split, (YarnSplitMap{{1, 5}, {4, 4}}));
}

TEST_F(YarnSplitDialog, ASecondCarrierThatIsNoCarrierIsRefused) {
    YarnSplitMap split{{2, 2}};
    CYarnSplitDlg dialog(split);
    QTableWidgetItem& second = *dialog.Grid().item(0, CYarnSplitGridCtrl::kSecondColumn);
    dialog.Grid().item(0, CYarnSplitGridCtrl::kSplitColumn)->setCheckState(Qt::Checked);
    for (const int refused : {9, 300}) {
        SCOPED_TRACE(refused);
        second.setData(Qt::EditRole, refused);
        EXPECT_EQ(second.data(Qt::EditRole).toInt(), 2);
        EXPECT_EQ(vektest::presenter().boxes().back().text, u"data is out of range"_qs);
    }
    second.setData(Qt::EditRole, 11);
    EXPECT_EQ(second.data(Qt::EditRole).toInt(), 11) << "carrier 9";
}

TEST_F(YarnSplitDialog, CancelKeepsTheMapAndTheWidthsAreKept) {
    YarnSplitMap split{{2, 2}};
    {
        CYarnSplitDlg dialog(split);
        dialog.Grid().item(0, CYarnSplitGridCtrl::kSplitColumn)->setCheckState(Qt::Checked);
        dialog.Grid().setColumnWidth(1, 140);
        dialog.reject();
    }
    EXPECT_EQ(split, (YarnSplitMap{{2, 2}}));
    EXPECT_EQ(prefsmith::readSectionString(u"YarnSplitGrid"_qs, u"ColumnWidths"_qs),
              u"60,140,80,80"_qs);
    CYarnSplitDlg again(split);
    EXPECT_EQ(again.Grid().columnWidth(1), 140);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='YarnSplitDialog.DISABLED*'.
TEST_F(YarnSplitDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    YarnSplitMap split{{1, 1}, {3, 3}, {12, 12}};
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CYarnSplitDlg dialog(split);
        dialog.Grid().item(1, CYarnSplitGridCtrl::kSplitColumn)->setCheckState(Qt::Checked);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-yarn-split.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

// The command on a machine's function line, with the main window a fake.
class YarnSplitCommand : public velmartest::FuncLineMachine {
protected:
    void SetUp() override {
        FuncLineMachine::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeMachine(6, 5));
        const stitchbed::FuncLineItem* item =
            velmar::funcline::FindItem(*m_canvas, velmar::funcline::kCarrier);
        ASSERT_NE(item, nullptr);
        m_column = item->rcColumn.left;
    }

    int m_column = 0;
};

TEST_F(YarnSplitCommand, TheMarkedRowsGiveOneColumnFromTheRangesTop) {
    QImage& line = *m_canvas->pBitmap;
    line.setPixel(m_column, 1, 3);
    line.setPixel(m_column, 2, 4);
    m_host.range = platform::Rect{0, 3, 5, 1};  // drawn upwards: rows 1 and 2
    vektest::whenModal<CYarnSplitDlg>([](CYarnSplitDlg& dialog) {
        EXPECT_EQ(dialog.Grid().rowCount(), 2);
        dialog.Grid().item(1, CYarnSplitGridCtrl::kSplitColumn)->setCheckState(Qt::Checked);
        dialog.accept();
    });
    platform::Rect range;
    const std::unique_ptr<QImage> second = m_machine->ExecuteYarnSplit(m_host, range);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(range.top, 1);
    EXPECT_EQ(CellsOf(*second), (std::vector<int>{0, 4}));
}

TEST_F(YarnSplitCommand, WithoutAMarkedRangeTheWholeLineCounts) {
    vektest::whenModal<CYarnSplitDlg>([](CYarnSplitDlg& dialog) {
        EXPECT_EQ(dialog.Grid().rowCount(), 0);
        dialog.accept();
    });
    platform::Rect range;
    const std::unique_ptr<QImage> second = m_machine->ExecuteYarnSplit(m_host, range);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->height(), m_canvas->rcData.normalized().height());
    EXPECT_TRUE(std::ranges::all_of(CellsOf(*second), [](int cell) { return cell == 0; }));
}

TEST_F(YarnSplitCommand, CancelGivesNothing) {
    vektest::whenModal<CYarnSplitDlg>([](CYarnSplitDlg& dialog) { dialog.reject(); });
    platform::Rect range;
    EXPECT_EQ(m_machine->ExecuteYarnSplit(m_host, range), nullptr);
}

}  // namespace
