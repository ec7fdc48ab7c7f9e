// The yarn-expand grid of the Expand compile option page, on its own and on
// its page.
#include "compiler/records/YarnExpand.h"
#include "flatmachine/compile/CompileExpand.h"
#include "flatmachine/compile/CompileOptions.h"
#include "flatmachine/yarn/YarnExpandGridCtrl.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/ChineseFonts.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using velmar::CYarnExpandGridCtrl;
using YarnExpandGridField = velmar::tagFlatMachineInfo::Field;

// A used yarn and the yarn it expands into.
using Expansion = std::pair<int, int>;

// Marks each listed yarn as used and stores its expand yarn under the yarn's own number: {1, 18}
// sets used[1] to 1 and expand[1] to 18. The other slots keep what a new table holds. The order of
// the pairs makes no difference unless a yarn is repeated, when the last pair wins.
compile::tagYarnExpand TableOf(const std::vector<Expansion>& expansions) {
    compile::tagYarnExpand table;
    for (const auto& [yarn, expand] : expansions) {
        table.used[static_cast<std::size_t>(yarn)] = 1;
        table.expand[static_cast<std::size_t>(yarn)] = static_cast<std::uint8_t>(expand);
    }
    return table;
}

// A widget that counts the modified messages it hears, by sender.
class ModifiedOwner final : public QWidget {
public:
    // In order of arrival, with repeats kept, so that the list gives both the number of messages
    // and who sent them.
    std::vector<QObject*> senders;

protected:
    // Any window message is recorded whatever its number, so an unexpected one also upsets a test
    // that compares the senders. Other custom events are passed over.
    void customEvent(QEvent* event) override {
        if (const auto* message = platform::WindowMessage::from(event)) {
            senders.push_back(message->sender());
        }
    }
};

class YarnExpandGrid : public StartedStore {
protected:
    // Drops message boxes left by an earlier test, so that boxTexts holds just those of the test
    // that runs.
    YarnExpandGrid() { vektest::presenter().clear(); }
};

// The yarns go in as 12, 3, 1 and must come out as rows 1, 3, 12. The columns are the row number
// from 1, the used yarn and its expand yarn. Yarn 12 expands into 7, which the right side does not
// offer, so its cell stays empty. The filled extra1 must leave the rows alone.
TEST_F(YarnExpandGrid, RowsListTheUsedYarnsInOrder) {
    compile::tagYarnExpand table = TableOf({{12, 7}, {3, 16}, {1, 18}});
    table.extra1.fill(9);
    const CYarnExpandGridCtrl grid(&table, nullptr);
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.columnCount(), 3);
    const std::vector<QStringList> expected{
        {u"1"_qs, u"1"_qs, u"18"_qs}, {u"2"_qs, u"3"_qs, u"16"_qs}, {u"3"_qs, u"12"_qs, QString()}};
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            EXPECT_EQ(grid.item(row, column)->text(),
                      expected[static_cast<std::size_t>(row)].at(column))
                << row << column;
        }
        // The used yarn is fixed and the expand yarn is the user's choice, so just the right side
        // may be edited.
        EXPECT_EQ(grid.item(row, CYarnExpandGridCtrl::LeftSide)->flags() & Qt::ItemIsEditable, 0);
        EXPECT_NE(grid.item(row, CYarnExpandGridCtrl::RightSide)->flags() & Qt::ItemIsEditable, 0);
    }
}

TEST_F(YarnExpandGrid, CheckDataRefusesClashesAndOtherwiseWritesTheChoices) {
    struct Case {
        const char* name;
        std::vector<Expansion> table;
        // Right-side choices made in the grid: row, expand yarn.
        std::vector<Expansion> choices;
        bool accepted;
        // For a refused entry this is not looked at: the table must then equal the one it started
        // with.
        std::vector<Expansion> written;  // when accepted
        bool matching;
    };
    // A choice names a row, not a yarn, and rows follow the yarn numbers. In the last entry row 0
    // is yarn 2, so choosing 16 gives {2, 16} while yarn 12 keeps its 7.
    const std::vector<Case> cases{
        {.name = "two rows expand into one yarn",
         .table = {{1, 11}, {2, 12}},
         .choices = {{1, 11}},
         .accepted = false,
         .written = {},
         .matching = true},
        {.name = "an expand yarn that is in use",
         .table = {{1, 13}, {12, 14}},
         .choices = {{0, 12}},
         .accepted = false,
         .written = {},
         .matching = false},
        {.name = "one into eleven ends alike",
         .table = {{1, 18}},
         .choices = {{0, 11}},
         .accepted = true,
         .written = {{1, 11}},
         .matching = true},
        {.name = "one into twelve does not",
         .table = {{1, 11}},
         .choices = {{0, 12}},
         .accepted = true,
         .written = {{1, 12}},
         .matching = false},
        {.name = "an expand yarn outside the choices is kept",
         .table = {{2, 13}, {12, 7}},
         .choices = {{0, 16}},
         .accepted = true,
         .written = {{2, 16}, {12, 7}},
         .matching = false},
    };
    for (const Case& c : cases) {
        // The fixture clears the boxes once per test, but this loop runs many entries within one
        // test.
        vektest::presenter().clear();
        compile::tagYarnExpand table = TableOf(c.table);
        CYarnExpandGridCtrl grid(&table, nullptr);
        for (const auto& [row, expand] : c.choices) {
            // The cell's edit value is the position among the choices, not the yarn number. The
            // first choice is yarn 11, so 11 is set as 0 and 12 as 1.
            grid.item(row, CYarnExpandGridCtrl::RightSide)
                ->setData(Qt::EditRole, expand - CYarnExpandGridCtrl::kFirstExpandYarn);
        }
        // Asked before CheckData writes anything, so the answer has to come from the grid's
        // choices. With yarn 1 stored as 18 and changed to 11, it is already true, because 1 and
        // 11 end in the same digit.
        EXPECT_EQ(grid.HasMatchingExpandYarn(), c.matching) << c.name;
        EXPECT_EQ(grid.CheckData(), c.accepted) << c.name;
        // A refusal must leave the whole table as it was, including rows that had no part in the
        // clash.
        const compile::tagYarnExpand expected = TableOf(c.accepted ? c.written : c.table);
        EXPECT_EQ(table, expected) << c.name;
        EXPECT_EQ(vektest::boxTexts(),
                  c.accepted ? std::vector<QString>{} : std::vector<QString>{u"yarn conflict"_qs})
            << c.name;
    }
}

TEST_F(YarnExpandGrid, WithoutATableThereIsNothingToCheck) {
    // A null table is allowed: the grid has no rows, accepts its empty state and shows no box.
    CYarnExpandGridCtrl grid(nullptr, nullptr);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(grid.CheckData());
    EXPECT_FALSE(grid.HasMatchingExpandYarn());
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(YarnExpandGrid, EveryCellChangeTellsTheOwner) {
    compile::tagYarnExpand table = TableOf({{1, 18}, {2, 17}});
    // Declared before the grid so that it outlives it, as locals are destroyed in reverse order.
    ModifiedOwner owner;
    CYarnExpandGridCtrl grid(&table, &owner);
    EXPECT_TRUE(owner.senders.empty()) << "filling the rows is no change";
    grid.item(0, CYarnExpandGridCtrl::RightSide)->setData(Qt::EditRole, 2);
    grid.item(1, CYarnExpandGridCtrl::RightSide)->setData(Qt::EditRole, 3);
    // Two edits give two messages, each with the grid itself as the sender, not a cell or an
    // editor.
    EXPECT_EQ(owner.senders, (std::vector<QObject*>{&grid, &grid}));
}

// The grid on its page: its edits are the page's, and its yarns decide how
// many expand needles the page asks for.
class ExpandPageGrid : public YarnExpandGrid {
protected:
    // At 12 needles per inch, three inches are 36 needles and eight inches are 96. The needle
    // counts typed in the tests below rest on this.
    ExpandPageGrid() { m_machine[YarnExpandGridField::NeedlesPerInch] = 12; }

    // The sheet takes over the page, so the reference is taken before the pointer is moved away.
    // It holds for as long as the sheet keeps the page.
    velmar::CCompileExpand& Open(compile::tagYarnExpand* table) {
        auto page = std::make_unique<velmar::CCompileExpand>(m_options, table);
        velmar::CCompileExpand& added = *page;
        m_sheet.AddPage(std::move(page));
        m_sheet.show();
        QApplication::setActiveWindow(&m_sheet);
        m_sheet.SetActivePage(0);
        return added;
    }
    // Found by its caption, so it works only while the page shows the English base text. A missing
    // box throws, which fails the test instead of handing back a bad reference.
    static QCheckBox& Flag(velmar::CCompileExpand& page) {
        for (QCheckBox* box : page.findChildren<QCheckBox*>()) {
            if (box->text() == u"Expand Flag"_qs) {
                return *box;
            }
        }
        throw std::runtime_error("no expand flag");
    }
    // The needle field is the second line edit in the page's child order. Another line edit
    // created before it would shift this position.
    static QLineEdit& Needles(velmar::CCompileExpand& page) {
        return *page.findChildren<QLineEdit*>().at(1);
    }

    // The order of these members matters: the options are built from the machine data, so the
    // machine has to come first.
    velmar::tagFlatMachineInfo m_machine{};
    velmar::CompileOptions m_options{m_machine};
    prefsmith::CPropertySetting m_sheet{u"Option"_qs};
};

TEST_F(ExpandPageGrid, AGridEditKeepsThePagesEditsWhileTheSheetsReloadDropsThem) {
    compile::tagYarnExpand table = TableOf({{1, 18}});
    velmar::CCompileExpand& page = Open(&table);
    Flag(page).click();
    ASSERT_TRUE(Flag(page).isChecked());
    page.Grid().item(0, CYarnExpandGridCtrl::RightSide)->setData(Qt::EditRole, 1);
    EXPECT_TRUE(Flag(page).isChecked()) << "a grid edit reloads nothing";
    // Here the sheet is named as the sender, unlike in the grid edit above. That makes the page
    // load its settings again and lose the click on the flag.
    platform::sendWindowMessage(&page, platform::WM_SET_MODIFIED, 0, 0, &m_sheet);
    EXPECT_FALSE(Flag(page).isChecked()) << "the sheet's message reloads the page";
}

TEST_F(ExpandPageGrid, AMatchingExpandYarnAsksForEightInches) {
    compile::tagYarnExpand table = TableOf({{1, 18}});
    velmar::CCompileExpand& page = Open(&table);
    Flag(page).click();
    // 40 lies between the two limits of 36 and 96, so the same text passes or fails by the yarns
    // alone. Yarn 1 expanding into 18 ends in another digit and needs just the 36.
    Needles(page).setText(u"40"_qs);
    ASSERT_TRUE(page.OnApply()) << "three inches for yarns that end otherwise";
    // Position 0 is yarn 11, which ends like yarn 1. The page now asks for 96 needles and the 40
    // still in the field are too few.
    page.Grid().item(0, CYarnExpandGridCtrl::RightSide)->setData(Qt::EditRole, 0);
    EXPECT_FALSE(page.OnApply());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input avail needles"_qs});
    EXPECT_EQ(table, TableOf({{1, 18}})) << "a refused page writes no yarn";
    Needles(page).setText(u"96"_qs);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(table, TableOf({{1, 11}}));
}

TEST_F(ExpandPageGrid, AClashRefusesThePage) {
    compile::tagYarnExpand table = TableOf({{1, 18}, {2, 17}});
    velmar::CCompileExpand& page = Open(&table);
    // Position 7 is yarn 18, which yarn 1 in row 0 already expands into.
    page.Grid().item(1, CYarnExpandGridCtrl::RightSide)->setData(Qt::EditRole, 7);
    EXPECT_FALSE(page.OnApply());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"yarn conflict"_qs});
    EXPECT_EQ(table, TableOf({{1, 18}, {2, 17}}));
}

// Makes pictures to look at and compares nothing, so it stays out of normal runs. It needs the
// GoogleTest option that also runs disabled tests, and writes one picture per language.
TEST_F(ExpandPageGrid, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    compile::tagYarnExpand table = TableOf({{1, 18}, {2, 17}, {3, 16}, {12, 7}});
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        prefsmith::CPropertySetting sheet(u"Option"_qs);
        sheet.AddPage(std::make_unique<velmar::CCompileExpand>(m_options, &table));
        sheet.show();
        // Lets the shown sheet handle its pending events before its picture is taken.
        QCoreApplication::processEvents();
        sheet.grab().save(u"/tmp/dialog-shots/%1-expand-page.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
