#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "flatmachine/yarn/DensityCopy.h"
#include "flatmachine/yarn/YarnStopDisplay.h"
#include "flatmachine/yarn/YarnStopDlg.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/calculators/CalculatorDlg.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <functional>
#include <variant>

namespace {

using vektest::TextRows;
using velmar::TraceYarnStops;
using velmar::YarnPositionFault;
using velmar::YarnStopFault;
using velmar::YarnStopMarks;

constexpr int kYarnStopFuncColumns = 106;
constexpr std::uint8_t kLeft = 1;
constexpr std::uint8_t kRight = 2;

int YarnStopColumn(std::uint32_t type, std::uint32_t group) {
    return static_cast<int>(compile::CCompileAssist::GetFuncOffset(type, group));
}

// A knit canvas written as text, top row first, with a blank function line
// of its height whose items the test sets by row from the bottom.
struct YarnStopPattern {
    explicit YarnStopPattern(const TextRows& rows)
        : knit(vektest::canvasFromText(rows)),
          funcLine(kYarnStopFuncColumns, knit.height(), knit.format()) {
        funcLine.setColorTable(knit.colorTable());
        funcLine.fill(0);
    }

    void Set(int rowFromBottom, std::uint32_t type, std::uint32_t group, int value) {
        funcLine.setPixel(YarnStopColumn(type, group), knit.height() - 1 - rowFromBottom,
                          static_cast<uint>(value));
    }
    // Row `rowFromBottom` knits with carrier colour `colour`.
    void Carrier(int rowFromBottom, int colour) { Set(rowFromBottom, 15, 1, colour); }
    void End(int rowFromBottom) { Set(rowFromBottom, 20, 1, 1); }

    velmar::YarnStopOutcome Trace(std::array<std::uint8_t, 8> sides) const {
        return TraceYarnStops(knit, funcLine, sides);
    }

    QImage knit;
    QImage funcLine;
};

std::vector<int> Column0(const QImage& directions) {
    std::vector<int> values;
    for (int y = 0; y < directions.height(); ++y) {
        values.push_back(directions.pixelIndex(0, y));
    }
    return values;
}

// 'g' is the rest mark, 16.
TEST(YarnStopDisplay, MarksWhereEachCarrierRestsAndItsDirection) {
    YarnStopPattern pattern({"001100", "001100", "111111"});
    pattern.Carrier(0, 1);
    pattern.Carrier(1, 2);
    pattern.Carrier(2, 1);
    pattern.End(2);
    const auto outcome = pattern.Trace({kLeft, kRight});
    ASSERT_TRUE(std::holds_alternative<YarnStopMarks>(outcome));
    const auto& marks = std::get<YarnStopMarks>(outcome);
    EXPECT_EQ(marks.top, 0);
    // Carrier 2 comes from the right past the wide row below and rests at
    // its left edge; carrier 1 waits on the right, then goes back left.
    EXPECT_EQ(vektest::textOfCanvas(marks.knitRows), (TextRows{"gg11gg", "gg1100", "111111"}));
    EXPECT_EQ(Column0(marks.directions), (std::vector<int>{2, 2, 1}));
}

TEST(YarnStopDisplay, OnlyTheRowsUpToTheEndRowAreExamined) {
    YarnStopPattern pattern({"1111", "0110", "0110", "0110"});
    pattern.Carrier(0, 1);
    pattern.Carrier(1, 1);
    pattern.Carrier(2, 1);
    pattern.End(1);
    pattern.Set(3, 14, 1, 5);  // a weave mode above the end row is not looked at
    const auto outcome = pattern.Trace({kLeft});
    ASSERT_TRUE(std::holds_alternative<YarnStopMarks>(outcome));
    const auto& marks = std::get<YarnStopMarks>(outcome);
    EXPECT_EQ(marks.top, 2);
    EXPECT_EQ(marks.knitRows.height(), 2);
    // Left of the bed to start with: nothing drawn before its first row.
    EXPECT_EQ(vektest::textOfCanvas(marks.knitRows), (TextRows{"0110", "0110"}));
    EXPECT_EQ(Column0(marks.directions), (std::vector<int>{2, 1}));
}

TEST(YarnStopDisplay, RowsWithoutACarrierGetNoDirection) {
    YarnStopPattern pattern({"0110", "0000", "1111"});
    pattern.Carrier(0, 1);
    pattern.Carrier(1, 1);  // an empty knit row has no carrier
    pattern.Carrier(2, 1);
    pattern.Set(2, 4, 1, 1);  // nor a row whose item 4 is set
    pattern.End(2);
    const auto outcome = pattern.Trace({kLeft});
    ASSERT_TRUE(std::holds_alternative<YarnStopMarks>(outcome));
    EXPECT_EQ(Column0(std::get<YarnStopMarks>(outcome).directions), (std::vector<int>{0, 0, 1}));
}

TEST(YarnStopDisplay, RefusedPatterns) {
    struct Case {
        const char* name;
        std::function<void(YarnStopPattern&)> change;
        std::variant<YarnStopFault, int> fault;  // a fault, or the carrier named
    };
    const std::vector<Case> cases{
        {"weave mode", [](YarnStopPattern& p) { p.Set(1, 14, 1, 2); }, YarnStopFault::KnitMode},
        {"user micro without carrier",
         [](YarnStopPattern& p) {
             p.Carrier(1, 0);
             p.knit.setPixel(0, 1, 120);
         },
         YarnStopFault::KnitMode},
        {"no end row", [](YarnStopPattern& p) { p.Set(2, 20, 1, 0); }, YarnStopFault::NoEndRow},
        {"carrier without start side", [](YarnStopPattern& p) { p.Carrier(1, 3); }, 3},
        {"carrier above 8", [](YarnStopPattern& p) { p.Carrier(1, 11); }, 9},
        {"colour of no carrier", [](YarnStopPattern& p) { p.Carrier(1, 9); }, 9},
    };
    ASSERT_TRUE(compile::CCompileAssist::IsUserMicroColor(120));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YarnStopPattern pattern({"1111", "1111", "1111"});
        pattern.Carrier(0, 1);
        pattern.Carrier(1, 1);
        pattern.Carrier(2, 1);
        pattern.End(2);
        c.change(pattern);
        const auto outcome = pattern.Trace({kLeft});
        if (const auto* fault = std::get_if<YarnStopFault>(&c.fault)) {
            ASSERT_TRUE(std::holds_alternative<YarnStopFault>(outcome));
            EXPECT_EQ(std::get<YarnStopFault>(outcome), *fault);
        } else {
            ASSERT_TRUE(std::holds_alternative<YarnPositionFault>(outcome));
            EXPECT_EQ(std::get<YarnPositionFault>(outcome).carrier, std::get<int>(c.fault));
        }
    }
}

TEST(YarnStopRecords, EmptyRowsStayOutOfTheCumulativeColumns) {
    std::vector<velmar::tagSingleYarnStop> records(3);
    records[0] = {.row = 0, .carrierMask = 1, .first = 2, .last = 4};
    records[1] = {.row = 1};
    records[2] = {.row = 2, .carrierMask = 2, .first = 1, .last = 3};
    velmar::BuildSingleYarnStop(records, 8);
    EXPECT_EQ(records[0].newCarrierMask, 1);
    EXPECT_EQ(records[0].cumulativeFirst, 2);
    EXPECT_EQ(records[0].cumulativeLast, 4);
    EXPECT_EQ(records[1].cumulativeFirst, -1);
    EXPECT_EQ(records[1].cumulativeMask, 0);
    EXPECT_EQ(records[2].newCarrierMask, 2);
    EXPECT_EQ(records[2].cumulativeMask, 3);
    EXPECT_EQ(records[2].cumulativeFirst, 1);
    EXPECT_EQ(records[2].cumulativeLast, 4);
}

TEST(DensityCopy, EachGroupCopiesItsOwnDensity) {
    QImage funcLine(kYarnStopFuncColumns, 3, QImage::Format_Indexed8);
    funcLine.setColorTable(QList<QRgb>(256, 0));
    funcLine.fill(0);
    funcLine.setPixel(YarnStopColumn(7, 1), 0, 5);
    funcLine.setPixel(YarnStopColumn(7, 2), 1, 6);
    funcLine.setPixel(YarnStopColumn(10, 1), 2, 9);  // neither density: kept
    funcLine.setPixel(YarnStopColumn(10, 2), 0, 9);  // its group's density is 0: kept
    velmar::CopyDensity(funcLine);
    for (std::uint32_t type = 9; type <= 12; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(funcLine.pixelIndex(YarnStopColumn(type, 1), 0), 5);
        EXPECT_EQ(funcLine.pixelIndex(YarnStopColumn(type, 2), 1), 6);
        EXPECT_EQ(funcLine.pixelIndex(YarnStopColumn(type, 1), 1), 0);
    }
    EXPECT_EQ(funcLine.pixelIndex(YarnStopColumn(10, 1), 2), 9);
    EXPECT_EQ(funcLine.pixelIndex(YarnStopColumn(10, 2), 0), 9);
}

// The commands on a machine's own canvases, with the main window a fake.
class YarnCommands : public velmartest::ShapedMachine {
protected:
    YarnCommands() : ShapedMachine({6, 4}) {}

    velmartest::FakeCommandHost m_host;
};

TEST_F(YarnCommands, DisplayYarnStopPastesTheMarksThenTheDirections) {
    QImage& knit = Canvas(u"VIEW_TYPE_KNIT"_qs);
    QImage& funcLine = Canvas(u"VIEW_TYPE_FUNC_LINE"_qs);
    const int bottom = knit.height() - 1;
    ASSERT_NE(m_machine->YarnPositions()[0], 0) << "carrier 1 is in use on this machine";
    for (int x = 1; x < 5; ++x) {
        knit.setPixel(x, bottom, 1);
    }
    funcLine.setPixel(YarnStopColumn(15, 1), bottom, 1);
    funcLine.setPixel(YarnStopColumn(20, 1), bottom, 1);

    ASSERT_TRUE(m_machine->ExecuteDisplayYarnStop(m_host));
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"paste", "func", "modified"}));
    ASSERT_EQ(m_host.pastes.size(), 1u);
    EXPECT_EQ(m_host.pastes[0].viewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(m_host.pastes[0].point, QPoint(0, bottom));
    EXPECT_EQ(m_host.pastes[0].bitmap.height(), 1);
    ASSERT_EQ(m_host.funcPastes.size(), 1u);
    EXPECT_EQ(m_host.funcPastes[0].second.typeId, 15);
    EXPECT_EQ(m_host.funcPastes[0].second.subIndex, 4);
    EXPECT_EQ(m_host.funcPastes[0].second.row, bottom);
    EXPECT_NE(m_host.funcPastes[0].first.pixelIndex(0, 0), 0);
}

TEST_F(YarnCommands, RefusalsAreToldAndPasteNothing) {
    QImage& funcLine = Canvas(u"VIEW_TYPE_FUNC_LINE"_qs);
    const int bottom = funcLine.height() - 1;
    funcLine.setPixel(YarnStopColumn(14, 1), bottom, 1);
    EXPECT_FALSE(m_machine->ExecuteDisplayYarnStop(m_host));
    ASSERT_FALSE(vektest::presenter().boxes().empty());
    EXPECT_EQ(vektest::presenter().boxes().back().text, u"knitmode err."_qs);

    funcLine.fill(0);
    vektest::presenter().clear();
    EXPECT_FALSE(m_machine->ExecuteDisplayYarnStop(m_host)) << "no end row";
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(YarnCommands, AutoCopyDensityPastesTheWholeFunctionLine) {
    QImage& funcLine = Canvas(u"VIEW_TYPE_FUNC_LINE"_qs);
    funcLine.setPixel(YarnStopColumn(7, 1), 0, 4);
    ASSERT_TRUE(m_machine->ExecuteCopyDensity(m_host));
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"paste", "indicator", "modified"}));
    EXPECT_EQ(m_host.indicators, std::vector<int>{8});
    ASSERT_EQ(m_host.pastes.size(), 1u);
    EXPECT_EQ(m_host.pastes[0].viewType, u"VIEW_TYPE_FUNC_LINE"_qs);
    EXPECT_EQ(m_host.pastes[0].point, QPoint(0, 0));
    EXPECT_EQ(m_host.pastes[0].bitmap.pixelIndex(YarnStopColumn(12, 1), 0), 4);
    EXPECT_EQ(funcLine.pixelIndex(YarnStopColumn(12, 1), 0), 0)
        << "the canvas itself is not edited";
}

// The dialog edits a copy of the table and writes it back on "Save" only.
class YarnStopDialog : public StartedStore {
protected:
    std::array<std::uint8_t, velmar::kYarnStopEntries> m_table{};
};

TEST_F(YarnStopDialog, SaveIsEnabledByAChangeAndWritesTheCells) {
    m_table[16 * 2 + 5] = 7;
    velmar::CYarnStopDlg dialog(m_table);
    velmar::CYarnStopGridCtrl& grid = dialog.Grid();
    EXPECT_FALSE(dialog.SaveButton().isEnabled());
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), u"1L"_qs);
    EXPECT_EQ(grid.horizontalHeaderItem(16)->text(), u"8R"_qs);
    EXPECT_EQ(grid.item(2, 6)->data(Qt::EditRole).toInt(), 7);

    grid.item(3, grid.RowColumn())->setData(Qt::EditRole, 12);
    EXPECT_TRUE(dialog.SaveButton().isEnabled());
    for (int column = 1; column <= 16; ++column) {
        EXPECT_EQ(grid.item(3, column)->data(Qt::EditRole).toInt(), 12);
    }
    dialog.SaveButton().click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (std::size_t entry = 48; entry < 64; ++entry) {
        EXPECT_EQ(m_table[entry], 12);
    }
    EXPECT_EQ(m_table[16 * 2 + 5], 7);
}

TEST_F(YarnStopDialog, DefaultGivesTwiceTheCarrierAndCancelKeepsTheTable) {
    m_table.fill(9);
    velmar::CYarnStopDlg dialog(m_table);
    dialog.ClearButton().click();
    EXPECT_TRUE(dialog.SaveButton().isEnabled());
    EXPECT_EQ(dialog.Grid().Values(), decltype(m_table){});
    dialog.DefaultButton().click();
    const auto values = dialog.Grid().Values();
    for (int row = 0; row < 8; ++row) {
        for (int carrier = 1; carrier <= 8; ++carrier) {
            EXPECT_EQ(values[static_cast<std::size_t>(16 * row + 2 * (carrier - 1))], 2 * carrier);
            EXPECT_EQ(values[static_cast<std::size_t>(16 * row + 2 * carrier - 1)], 2 * carrier);
        }
    }
    dialog.reject();
    EXPECT_TRUE(std::ranges::all_of(m_table, [](std::uint8_t entry) { return entry == 9; }));
}

TEST_F(YarnStopDialog, ARightClickSetsTheRowFromTheCalculator) {
    velmar::CYarnStopDlg dialog(m_table);
    velmar::CYarnStopGridCtrl& grid = dialog.Grid();
    grid.setCurrentCell(5, 3);
    vektest::whenModal<QDialog>([](QDialog& calculator) {
        EXPECT_EQ(calculator.windowTitle(), u"Stitch(0-99)"_qs);
        calculator.done(QDialog::Rejected);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), grid.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(grid.viewport(), &click);
    EXPECT_FALSE(dialog.SaveButton().isEnabled()) << "a cancelled calculator changes nothing";
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='YarnStopDialog.DISABLED*'.
TEST_F(YarnStopDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (std::size_t entry = 0; entry < m_table.size(); ++entry) {
        m_table[entry] = velmar::DefaultYarnStop(entry);
    }
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CYarnStopDlg dialog(m_table);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-yarn-stop.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
