/*
 * Checks yarn filling in layers: the plan's arithmetic and the cells it writes, the plan file, the
 * dialog with its grid, and the command on a machine with a fake host. The helpers at the top
 * build a function line of one known value, close a table with its end record and turn a written
 * block into a string of letters, so that a wrong row shows in the text. A revolution is two rows,
 * and rows are filled from the bottom of the bitmap upwards, which most expected numbers rest on.
 * The dialog and command tests point the temp path at a scratch folder, since the dialog keeps its
 * plan there between openings.
 */
#include "flatmachine/tests/FuncLineMachine.h"
#include "flatmachine/yarn/YarnFillDlg.h"
#include "flatmachine/yarn/YarnFillPlan.h"
#include "flatmachine/yarn/YfcFile.h"
#include "language/LanguageHelper.h"
#include "platform/archive/Archive.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

#include <string>

namespace {

using velmar::tagYarnFillData;
using velmar::YarnFillTable;

// The carrier items' columns in the compiler's table: (15,1), (15,2), and
// (16,2) one past (16,1).
constexpr int kYarn1 = 59;
constexpr int kYarn2 = 60;
constexpr int kWild = 67;
// One past the last carrier item, so a block is 68 - 59 = 9 cells wide and the wild carrier is its
// last cell, 67 - 59 = 8.
constexpr int kEnd = 68;
// Differs from 0 and from the carriers the fill tests write, so an untouched cell can be told from
// a written one.
constexpr int kKept = 7;

// A function line whose cells are all `kKept`.
QImage FuncLine(int rows) {
    // Two columns wider than the block's end, so the block is cut from within the line and not up
    // to its edge.
    QImage line(kEnd + 2, rows, QImage::Format_Indexed8);
    line.setColorTable(QList<QRgb>(256, 0));
    line.fill(kKept);
    return line;
}

// Goes through ArmedRecord so that the working counters are set, as the fill counts its cycles
// down from them.
tagYarnFillData YarnFillRecord(double revolution, int yarn1, int times = 1, int cycle1 = 1,
                               int cycle2 = 1) {
    return velmar::ArmedRecord({.revolution = revolution,
                                .yarn1 = yarn1,
                                .times = times,
                                .cycle1 = cycle1,
                                .cycle2 = cycle2});
}

// The fill functions take a table that ends in the end record; the table comes by value, so the
// caller's own stays open.
YarnFillTable Closed(YarnFillTable table) {
    table.push_back(velmar::YarnFillEndRecord());
    return table;
}

// The yarn1 carriers of the block from its bottom row up, one letter each
// (1 = A).
std::string Written(const QImage& block) {
    std::string rows;
    // Image rows run downwards but the plan is written upwards, so reading from the last row gives
    // the letters in plan order. Carrier 3 becomes 'A' + 3 - 1 = 'C', and a row left alone becomes
    // a dot.
    for (int y = block.height() - 1; y >= 0; --y) {
        const int carrier = block.pixelIndex(0, y);
        rows += carrier == kKept ? '.' : static_cast<char>('A' + carrier - 1);
    }
    return rows;
}

// The height comes from the plan and the cells start as kKept, so rows that are counted in the
// height but not written stay visible.
QImage YarnFillExpanded(const YarnFillTable& table) {
    QImage block(kEnd - kYarn1, velmar::YarnFillHeight(table), QImage::Format_Indexed8);
    block.setColorTable(QList<QRgb>(256, 0));
    block.fill(kKept);
    velmar::WriteYarnFill(table, block);
    return block;
}

// One revolution is 2 rows, and times 2 makes 4. In a bitmap of 10 rows, start row 1 is y 9 and
// the fourth row is y 6, the block's top. The second and the wild carrier are written as 0 though
// the record names none, while the items between them are left alone.
TEST(YarnFill, OneRecordFillsItsCarrierItemsFromTheStartRow) {
    const QImage line = FuncLine(10);
    const velmar::YarnFillBlock block =
        velmar::FillYarnPlan(line, kYarn1, kEnd, Closed({YarnFillRecord(1, 3, 2)}), 1);
    ASSERT_FALSE(block.cells.isNull());
    EXPECT_EQ(block.top, 6) << "rows 1 to 4 are the bitmap's last four";
    ASSERT_EQ(block.cells.height(), 4);
    ASSERT_EQ(block.cells.width(), kEnd - kYarn1);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(block.cells.pixelIndex(0, y), 3);
        EXPECT_EQ(block.cells.pixelIndex(kYarn2 - kYarn1, y), 0);
        EXPECT_EQ(block.cells.pixelIndex(kWild - kYarn1, y), 0);
        for (int x = kYarn2 - kYarn1 + 1; x < kWild - kYarn1; ++x) {
            EXPECT_EQ(block.cells.pixelIndex(x, y), kKept) << "items (15,3) on keep their cells";
        }
    }
}

TEST(YarnFill, StartRowAndHeightMustFitTheCanvas) {
    const QImage line = FuncLine(100);
    struct Case {
        double revolution;
        int start;
        bool fits;
        int top;
    };
    // Start row plus height may reach the 100 rows but not pass them: 1 + 99 and 98 + 2 fit, 1 +
    // 100 and 99 + 2 do not. A start below 1 counts as 1, so 1.5 revolutions, 3 rows, have their
    // top at 100 - 3 = 97. A plan without rows gives no block.
    for (const Case c : {Case{49.5, 1, true, 1}, Case{50, 1, false, 0}, Case{1.5, 0, true, 97},
                         Case{1.5, -4, true, 97}, Case{1, 98, true, 1}, Case{1, 99, false, 0},
                         Case{0, 1, false, 0}}) {
        const velmar::YarnFillBlock block = velmar::FillYarnPlan(
            line, kYarn1, kEnd, Closed({YarnFillRecord(c.revolution, 1)}), c.start);
        EXPECT_EQ(!block.cells.isNull(), c.fits) << c.revolution << " from " << c.start;
        if (c.fits) {
            EXPECT_EQ(block.top, c.top) << c.revolution << " from " << c.start;
        }
    }
}

TEST(YarnFill, GroupsRepeatInPlace) {
    struct Case {
        YarnFillTable table;
        std::string rows;
    };
    // Half a revolution is one row, so each letter is one record's row. In the first case cycle1
    // gives AA and BBB, the shared cycle2 of 2 repeats both together, and C follows once. In the
    // second the record of 0 revolutions adds no row. In the third times 2 gives AA and 1.5
    // revolutions give BBB. In the last ABB is repeated three times.
    const Case cases[]{
        {{YarnFillRecord(0.5, 1, 1, 2, 2), YarnFillRecord(0.5, 2, 1, 3, 2), YarnFillRecord(0.5, 3)},
         "AABBBAABBBC"},
        {{YarnFillRecord(0.5, 1, 1, 2), YarnFillRecord(0, 0), YarnFillRecord(0.5, 2, 1, 2)},
         "AABB"},
        {{YarnFillRecord(0.5, 1, 2), YarnFillRecord(1.5, 2)}, "AABBB"},
        {{YarnFillRecord(0.5, 1, 1, 1, 3), YarnFillRecord(0.5, 2, 1, 2, 3)}, "ABBABBABB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(YarnFillExpanded(Closed(c.table))), c.rows);
    }
}

TEST(YarnFill, TheEndRecordAndCutRevolutionsNeverWriteBeyondTheHeight) {
    EXPECT_EQ(velmar::YarnFillHeight({velmar::YarnFillEndRecord()}), 0);
    // 1.3 revolutions twice give 5 rows in the height but 2 a pass.
    const YarnFillTable odd = Closed({YarnFillRecord(1.3, 1, 1, 2)});
    // The height is cut only at the end, 2 * 1.3 * 2 = 5.2 to 5, but each pass cuts its 2.6 rows
    // to 2, so two passes write 4 and the top row is left.
    EXPECT_EQ(velmar::YarnFillHeight(odd), 5);
    EXPECT_EQ(Written(YarnFillExpanded(odd)), "AAAA.");
    // A height beyond the int range is held at INT_MAX, because converting such a double to int is
    // undefined.
    EXPECT_EQ(velmar::YarnFillHeight({YarnFillRecord(1e300, 1, 1, 1 << 30)}), INT_MAX);
}

// The fill copies each row of the block it replaces as it writes it: the
// cells no record writes, beside and above the written rows, are those of
// their own row, for the carrier items' width and for a block too narrow to
// move in words.
TEST(YarnFill, CellsTheFillLeavesAreTheirOwnRowsOfTheFunctionLine) {
    QImage line = FuncLine(12);
    for (int y = 0; y < line.height(); ++y) {
        for (int x = 0; x < line.width(); ++x) {
            // Each row has its own three values, from 20 up to 20 + 33 + 2 = 55, so a cell copied
            // from another row is noticed, and none can be mistaken for a written 0 or 1.
            line.setPixel(x, y, static_cast<uint>(20 + y * 3 + x % 3));
        }
    }
    // 4 of the 5 rows written, from row 2 up.
    const YarnFillTable odd = Closed({YarnFillRecord(1.3, 1, 1, 2)});
    // The second width is 3 cells, where the first, second and wild carrier lie side by side and
    // no cell between them is left to keep.
    for (const int end : {kEnd, kYarn1 + 3}) {
        const velmar::YarnFillBlock block = velmar::FillYarnPlan(line, kYarn1, end, odd, 2);
        ASSERT_FALSE(block.cells.isNull()) << end;
        ASSERT_EQ(block.cells.height(), 5);
        const int last = end - kYarn1 - 1;
        for (int y = 0; y < 5; ++y) {
            // Row 0 is the block's top, the fifth row that is counted but never written.
            const bool written = y > 0;
            for (int x = 0; x <= last; ++x) {
                // The first cell gets carrier 1, and the second and last get 0 for the carriers
                // the record does not name. Every other cell must equal the line's cell at the
                // same place.
                const int wrote = x == 0 ? 1 : 0;
                const bool carrier = x == 0 || x == 1 || x == last;
                EXPECT_EQ(block.cells.pixelIndex(x, y),
                          written && carrier ? wrote : line.pixelIndex(kYarn1 + x, block.top + y))
                    << "width " << end - kYarn1 << ", cell " << x << " of row " << y;
            }
        }
    }
}

TEST(YarnFill, GridRules) {
    // A number that is neither whole nor a half is cut down and not rounded, so 2.7 gives 2.
    EXPECT_EQ(velmar::WholeOrHalfRevolution(1.3), 1);
    EXPECT_EQ(velmar::WholeOrHalfRevolution(2.7), 2);
    EXPECT_EQ(velmar::WholeOrHalfRevolution(1.5), 1.5);
    EXPECT_EQ(velmar::WholeOrHalfRevolution(3), 3);
    for (const int colour : {0, 1, 8}) {
        EXPECT_EQ(velmar::FillCarrier(colour), colour);
    }
    // Only 1 to 8 are carriers; a higher colour becomes 0, no carrier, and is not held at 8.
    for (const int colour : {9, 11, 255}) {
        EXPECT_EQ(velmar::FillCarrier(colour), 0) << colour;
    }
    // Counts below 1 are raised to 1, and the counters left start from the raised values, so a
    // record is run at least once.
    const tagYarnFillData armed = velmar::ArmedRecord({.yarn2 = 11, .times = 0, .cycle1 = -2});
    EXPECT_EQ(armed.yarn2, 0);
    EXPECT_EQ(armed.times, 1);
    EXPECT_EQ(armed.cycle1, 1);
    EXPECT_EQ(armed.cycle1Left, 1);
    EXPECT_EQ(armed.cycle2Left, 1);
}

// A version 256 file, made by hand: start row 5 and one record of 1.5
// revolutions, carrier 2, wild carrier 3, times 2, cycle1 3.
QByteArray FirstVersionFile() {
    // Put together by hand because YfcFileBytes writes version 514 only. It lacks yarn2 and
    // cycle2, so the record takes 24 bytes after the 12 of the header.
    platform::ArchiveWriter file;
    file.writeI32(256);
    file.writeI32(5);
    file.writeI32(1);
    file.writeDouble(1.5);
    for (const std::int32_t value : {2, 3, 2, 3}) {
        file.writeI32(value);
    }
    return file.data();
}

TEST(YfcFile, WrittenPlansComeBackAndTheFirstVersionIsRead) {
    // The six whole numbers all differ, so two fields swapped in writing or reading would show.
    const velmar::YarnFillPlan plan{.startRow = 7,
                                    .records = {{.revolution = 2.5,
                                                 .yarn1 = 1,
                                                 .yarn2 = 2,
                                                 .wildYarn = 3,
                                                 .times = 4,
                                                 .cycle1 = 5,
                                                 .cycle2 = 6}}};
    const QByteArray bytes = velmar::YfcFileBytes(plan);
    ASSERT_EQ(bytes.size(), 12 + 32);
    // 514 is 2 * 256 + 2, which makes the two low bytes both 02 and puts them first.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("02020000"));
    const std::optional<velmar::YarnFillPlan> again = velmar::ReadYfcFile(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->startRow, 7);
    ASSERT_EQ(again->records.size(), 1u);
    const tagYarnFillData& record = again->records[0];
    EXPECT_EQ(std::vector({record.yarn1, record.yarn2, record.wildYarn, record.times, record.cycle1,
                           record.cycle2}),
              std::vector({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(record.revolution, 2.5);

    const std::optional<velmar::YarnFillPlan> first = velmar::ReadYfcFile(FirstVersionFile());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->startRow, 5);
    ASSERT_EQ(first->records.size(), 1u);
    EXPECT_EQ(first->records[0].yarn1, 2);
    EXPECT_EQ(first->records[0].yarn2, 0);
    EXPECT_EQ(first->records[0].wildYarn, 3);
    EXPECT_EQ(first->records[0].cycle1, 3);
    EXPECT_EQ(first->records[0].cycle2, 0);
}

TEST(YfcFile, FaultyFilesAreRefused) {
    const QByteArray good = velmar::YfcFileBytes(
        {.startRow = 1, .records = {YarnFillRecord(1, 1), YarnFillRecord(2, 2)}});
    // Each copy differs from the good file in one place. Here the low byte turns version 514 into
    // 515.
    QByteArray otherVersion = good;
    otherVersion[0] = 3;
    QByteArray countBeyondFile = good;
    // Byte 8 is the low byte of the count. The file holds two records, 64 bytes, so a count of 3
    // asks for one too many.
    countBeyondFile[8] = 3;
    QByteArray hugeCount = good;
    // The largest int32, which has to be refused before room is reserved for that many records.
    hugeCount.replace(8, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray negativeCount = good;
    negativeCount.replace(8, 4, QByteArray::fromHex("ffffffff"));
    // The fault is in the second record, so a good first record must not come back as a shortened
    // plan.
    const QByteArray negativeRevolution =
        velmar::YfcFileBytes({.records = {YarnFillRecord(1, 1), {.revolution = -1}}});
    for (const QByteArray& file : {good.left(good.size() - 1), otherVersion, countBeyondFile,
                                   hugeCount, negativeCount, negativeRevolution, QByteArray()}) {
        EXPECT_FALSE(velmar::ReadYfcFile(file)) << file.toHex().toStdString();
    }
}

// The dialog keeps DEFAULT.YFC in a scratch "TempPath".
class YarnFillDialog : public StartedStore {
protected:
    // The message boxes are emptied so that a test counts only its own. The folder member is
    // already set when this body runs, as members are initialised first.
    YarnFillDialog() {
        vektest::presenter().clear();
        SetMainStringParameters(MainTempPath, m_folder);
    }

    const QString m_folder = vektest::scratchFolder() + u"temp"_qs;
};

// Finds the height by its colour, since it is the label drawn in red; without one the text is
// empty and the comparison fails.
QString HeightShown(const velmar::CYarnFillDlg& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->palette().color(QPalette::WindowText) == Qt::red) {
            return label->text();
        }
    }
    return {};
}

TEST_F(YarnFillDialog, CancelKeepsThePlanForTheNextOpening) {
    QDir().mkpath(m_folder);
    // A plan left by another test would be loaded and the grid would not open blank.
    QFile::remove(velmar::CYarnFillDlg::DefaultPlanPath());
    {
        velmar::CYarnFillDlg fresh;
        EXPECT_EQ(fresh.Grid().rowCount(), velmar::CYarnFillGridCtrl::kFirstRows);
        EXPECT_EQ(HeightShown(fresh), u"0"_qs);
        fresh.Grid().item(0, velmar::CYarnFillGridCtrl::Revolution)->setData(Qt::EditRole, 1.3);
        fresh.Grid().item(0, velmar::CYarnFillGridCtrl::Yarn1)->setData(Qt::EditRole, 9);
        fresh.Grid().item(0, velmar::CYarnFillGridCtrl::Times)->setData(Qt::EditRole, 0);
        fresh.Grid().item(0, velmar::CYarnFillGridCtrl::Cycle1)->setData(Qt::EditRole, 3);
        // The entries were corrected as they were set: 1.3 to 1, carrier 9 to 0, times 0 to 1.
        // That leaves 2 rows * 1 * 3 = 6.
        EXPECT_EQ(HeightShown(fresh), u"6"_qs) << "1 revolution, times 1, three cycles";
        fresh.reject();
    }
    // The first dialog has been closed and destroyed by now, so what this one shows can only come
    // from the stored plan.
    velmar::CYarnFillDlg again;
    EXPECT_EQ(HeightShown(again), u"6"_qs);
    const YarnFillTable rows = again.Grid().Records();
    EXPECT_EQ(rows[0].revolution, 1);
    EXPECT_EQ(rows[0].yarn1, 0);
    EXPECT_EQ(rows[0].times, 1);
    again.accept();
    // One record for each grid row, blank ones included, and the end record after them.
    ASSERT_EQ(again.Table().size(), velmar::CYarnFillGridCtrl::kFirstRows + 1u);
    EXPECT_EQ(again.Table().back().revolution, 0) << "the end record";
}

TEST_F(YarnFillDialog, LoadsAFirstVersionPlanAndRefusesOthers) {
    const QString path = vektest::scratchFolder() + u"old.yfc"_qs;
    vektest::writeFile(path, FirstVersionFile());
    velmar::CYarnFillDlg dialog;
    ASSERT_TRUE(dialog.LoadPlan(path));
    ASSERT_EQ(dialog.Grid().rowCount(), 1);
    const YarnFillTable rows = dialog.Grid().Records();
    EXPECT_EQ(rows[0].yarn2, 0);
    EXPECT_EQ(rows[0].cycle2, 0);
    // 1.5 revolutions are 3 rows, and 3 * 2 * 3 = 18. The cycle2 of 0 stays 0 in the grid but
    // counts as 1 in the height.
    EXPECT_EQ(HeightShown(dialog), u"18"_qs) << "3 rows, twice, three cycles, cycle 2 as 1";
    EXPECT_TRUE(dialog.windowTitle().endsWith(path));

    const QString bad = vektest::scratchFolder() + u"bad.YFC"_qs;
    // The version number 256 is a valid one, but nothing follows it, so the file fails on its
    // length.
    vektest::writeFile(bad, QByteArray::fromHex("00010000"));
    EXPECT_FALSE(dialog.LoadPlan(bad));
    EXPECT_EQ(dialog.Grid().rowCount(), 1) << "the rows stay";
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, u"file error"_qs);
}

TEST_F(YarnFillDialog, TheGridsMenuEditsRowsAndASavedPlanLoadsBack) {
    velmar::CYarnFillDlg dialog;
    velmar::CYarnFillGridCtrl& grid = dialog.Grid();
    grid.InsertRow();
    EXPECT_EQ(grid.rowCount(), 12) << "no current row";
    grid.item(0, velmar::CYarnFillGridCtrl::Revolution)->setData(Qt::EditRole, 1);
    grid.setCurrentCell(0, velmar::CYarnFillGridCtrl::Yarn1);
    grid.InsertRow();
    ASSERT_EQ(grid.rowCount(), 13);
    EXPECT_EQ(grid.item(1, velmar::CYarnFillGridCtrl::Revolution)->data(Qt::EditRole).toDouble(),
              1);
    EXPECT_EQ(grid.item(12, velmar::CYarnFillGridCtrl::Number)->data(Qt::EditRole).toInt(), 13);
    grid.AppendRows();
    EXPECT_EQ(grid.rowCount(), 17);
    grid.clearSelection();
    grid.DeleteRows();
    EXPECT_EQ(grid.rowCount(), 17);
    // One selected cell in each of rows 0 to 2 is enough to delete the whole rows, 17 - 3 = 14,
    // and the numbers start at 1 again.
    grid.setRangeSelected(QTableWidgetSelectionRange(0, 1, 2, 1), true);
    grid.DeleteRows();
    EXPECT_EQ(grid.rowCount(), 14);
    EXPECT_EQ(grid.item(0, velmar::CYarnFillGridCtrl::Number)->data(Qt::EditRole).toInt(), 1);

    grid.item(0, velmar::CYarnFillGridCtrl::Revolution)->setData(Qt::EditRole, 2);
    const QString path = vektest::scratchFolder() + u"plan.YFC"_qs;
    ASSERT_TRUE(dialog.SavePlan(path));
    // The answer has to be waiting before the rows are cleared, as the box gets no user to press
    // its button.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    grid.ClearRows();
    EXPECT_EQ(HeightShown(dialog), u"0"_qs);
    ASSERT_TRUE(dialog.LoadPlan(path));
    EXPECT_EQ(grid.rowCount(), 14);
    // Only the first row has revolutions, 2 * 2 = 4 rows; the row holding 1 went with the
    // deletion. The blank rows were saved as well, so all 14 are back.
    EXPECT_EQ(HeightShown(dialog), u"4"_qs);
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='YarnFillDialog.DISABLED*'.
TEST_F(YarnFillDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CYarnFillDlg dialog;
        dialog.Grid().item(0, velmar::CYarnFillGridCtrl::Revolution)->setData(Qt::EditRole, 2.5);
        dialog.Grid().item(0, velmar::CYarnFillGridCtrl::Yarn1)->setData(Qt::EditRole, 3);
        dialog.show();
        // Lets the pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-yarn-fill.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

// The command on a machine's function line, with the main window a fake.
class YarnFillCommand : public velmartest::FuncLineMachine {
protected:
    void SetUp() override {
        FuncLineMachine::SetUp();
        SetMainStringParameters(MainTempPath, vektest::scratchFolder());
        // Without this a stored plan would open in the dialog and its rows would be pasted too.
        QFile::remove(velmar::CYarnFillDlg::DefaultPlanPath());
        ASSERT_NO_FATAL_FAILURE(MakeMachine(6, 8));
        // Read only now, because MakeMachine sets up the canvas.
        m_rows = m_canvas->pBitmap->height();
    }

    int m_rows = 0;
};

TEST_F(YarnFillCommand, TheFilledBlockIsPastedOnceAtTheCarrierItems) {
    vektest::whenModal<velmar::CYarnFillDlg>([](velmar::CYarnFillDlg& dialog) {
        dialog.Grid().item(0, velmar::CYarnFillGridCtrl::Revolution)->setData(Qt::EditRole, 1);
        dialog.Grid().item(0, velmar::CYarnFillGridCtrl::Yarn1)->setData(Qt::EditRole, 2);
        dialog.accept();
    });
    ASSERT_TRUE(m_machine->ExecuteYarnFill(m_host));
    ASSERT_EQ(m_host.pastes.size(), 1u);
    const stitchbed::BitmapPasteTag& paste = m_host.pastes[0];
    // One revolution from start row 1 fills the bitmap's last 2 rows, so the paste starts at
    // m_rows - 2.
    EXPECT_EQ(paste.point, QPoint(kYarn1, m_rows - 2));
    EXPECT_EQ(paste.bitmap.size(), QSize(kEnd - kYarn1, 2));
    EXPECT_EQ(paste.bitmap.pixelIndex(0, 1), 2);
    EXPECT_EQ(m_host.indicators, std::vector{14});
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"paste", "indicator", "modified"}));

    // A cancelled dialog makes the command return false, and the count of pastes stays at the one
    // from before.
    vektest::whenModal<velmar::CYarnFillDlg>([](velmar::CYarnFillDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(m_machine->ExecuteYarnFill(m_host));
    EXPECT_EQ(m_host.pastes.size(), 1u);
}

}  // namespace
