/*
 * Drives a property grid with synthetic keys and clicks, and checks which cell becomes current and
 * what the cell left behind has stored. The fixture's grid is shown because the tests tell an open
 * editor from a closed one by its visibility. The later tests build trees of grid rows on a
 * one-column grid, and compare the order of the rows on screen with the sub-rows each group lists.
 */
#include "settings/controls/CustomGrid.h"
#include "settings/controls/CustomGridRow.h"
#include "settings/controls/FloatEdit.h"
#include "settings/controls/PropertyItems.h"
#include "settings/tests/SentKeys.h"

#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 2 x 2 grid of numeric cells; cell (0, 1) may not be edited.
class CustomGridTest : public testing::Test {
protected:
    CustomGridTest() : grid(2, 2) {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                grid.setItem(row, column, new prefsmith::NumericItem(2, true));
            }
        }
        // Only the editable flag is cleared; the cell stays enabled and selectable, so skipping it
        // depends on that flag alone.
        grid.item(0, 1)->setFlags(grid.item(0, 1)->flags() & ~Qt::ItemIsEditable);
        // Children of a hidden window never count as visible, so without this openEdit() would
        // find nothing.
        grid.show();
    }

    // A closed editor lingers until deleted later; the open one is shown.
    prefsmith::FloatEdit* openEdit() const {
        for (prefsmith::FloatEdit* edit : grid.findChildren<prefsmith::FloatEdit*>()) {
            if (edit->isVisible()) {
                return edit;
            }
        }
        return nullptr;
    }

    // Sends only the press, without a release, to the viewport, since visualRect() is in the
    // viewport's coordinates.
    void click(int row, int column) {
        const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
    }

    prefsmith::CustomGrid grid;
};

// The path is (0, 0), Tab over (0, 1) to (1, 0), Up to (0, 0), Left round to (1, 1), Backtab to
// (1, 0) and Shift+Tab to (0, 0). The open editor is looked up again before each key, because
// every move closes one and opens another.
TEST_F(CustomGridTest, TabFromAnOpenEditorStoresItAndTravelsOverCellsThatAreNotEditable) {
    grid.setCurrentCell(0, 0);
    grid.activatePage();
    ASSERT_NE(openEdit(), nullptr);
    typeText(*openEdit(), "4.5");
    pressKey(*openEdit(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(static_cast<prefsmith::NumericItem*>(grid.item(0, 0))->number(), 4.5);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 0);
    ASSERT_NE(openEdit(), nullptr);
    pressKey(*openEdit(), Qt::Key_Up);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentColumn(), 0);
    pressKey(*openEdit(), Qt::Key_Left);  // back past row 0 to the last cell
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 1);
    pressKey(*openEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.currentColumn(), 0);
    pressKey(*openEdit(), Qt::Key_Tab, Qt::ShiftModifier);  // over (0, 1) to (0, 0)
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.currentColumn(), 0);
    letGoOfModifiers(*openEdit());
}

// With (1, 0) and (1, 1) no longer editable and (0, 1) barred by the fixture, Tab has nowhere to
// go. The value must still be stored, and a current row of -1 means no cell is current.
TEST_F(CustomGridTest, TabOnTheOnlyEditableCellCommitsAndLeavesNoCellCurrent) {
    for (const auto& [row, column] : {std::pair{1, 0}, std::pair{1, 1}}) {
        grid.item(row, column)->setFlags(Qt::ItemIsEnabled);
    }
    grid.setCurrentCell(0, 0);
    grid.activatePage();
    typeText(*openEdit(), "7");
    pressKey(*openEdit(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(static_cast<prefsmith::NumericItem*>(grid.item(0, 0))->number(), 7.0);
    EXPECT_EQ(grid.currentRow(), -1);
}

TEST_F(CustomGridTest, AClickStoresThePendingEditAndOpensTheClickedCell) {
    grid.setCurrentCell(0, 0);
    grid.activatePage();
    typeText(*openEdit(), "2.25");
    click(1, 1);
    EXPECT_DOUBLE_EQ(static_cast<prefsmith::NumericItem*>(grid.item(0, 0))->number(), 2.25);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 1);
    ASSERT_NE(openEdit(), nullptr);
}

// The path cell's editor combines a text field with a button, so the keys go to the inner field
// and not to the editor itself. Setting the item replaces the numeric one the fixture put there.
TEST_F(CustomGridTest, KeysTravelFromTheTextOfAnEditorWithAButton) {
    grid.setItem(0, 0, new prefsmith::PathItem(prefsmith::PathItem::Target::File, "/tmp/a"));
    grid.setCurrentCell(0, 0);
    grid.edit(grid.currentIndex());
    QLineEdit* line = nullptr;
    for (auto* edit : grid.findChildren<QLineEdit*>()) {
        // Closed editors may still be among the children, so only a visible field is taken.
        line = edit->isVisible() ? edit : line;
    }
    ASSERT_NE(line, nullptr);
    typeText(*line, "b");
    pressKey(*line, Qt::Key_Down);
    EXPECT_EQ(grid.item(0, 0)->text(), "b");
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 0);
}

// The new row 1 is empty and the old one moves to 2. A row that does not exist means the end: with
// three rows by then, -1 returns 3, and 40 returns 4.
TEST_F(CustomGridTest, InsertRowBeforeARowOrAtTheEnd) {
    EXPECT_EQ(grid.insertRowBefore(1), 1);
    EXPECT_EQ(grid.item(1, 0), nullptr);
    EXPECT_NE(grid.item(2, 0), nullptr);
    for (const int missing : {-1, 40}) {
        const int rows = grid.rowCount();
        EXPECT_EQ(grid.insertRowBefore(missing), rows);
        EXPECT_EQ(grid.rowCount(), rows + 1);
    }
}

// The combo item offers its indices as options, here 0 and 1, so the value 1 is found at 1. The
// value 7 matches none, and (5, 5) lies outside the grid; both give -1.
TEST_F(CustomGridTest, OptionValueComparesWithoutCase) {
    auto* combo = new prefsmith::ComboBoxItem({"No", "YES"});
    grid.setItem(1, 1, combo);
    combo->setData(Qt::EditRole, 1);
    EXPECT_EQ(grid.optionValue(1, 1), 1);
    combo->setData(Qt::EditRole, 7);
    EXPECT_EQ(grid.optionValue(1, 1), -1);
    EXPECT_EQ(grid.optionValue(5, 5), -1);
}

using Kind = prefsmith::CustomGridRow::Kind;

// The texts of a one-column grid, top to bottom.
std::vector<QString> ColumnTexts(const prefsmith::CustomGrid& grid) {
    std::vector<QString> texts;
    for (int row = 0; row < grid.rowCount(); ++row) {
        // A cell without an item yields an empty text, so the result keeps one entry per grid row.
        texts.push_back(grid.item(row, 0) != nullptr ? grid.item(row, 0)->text() : QString());
    }
    return texts;
}

// Adds a row labelled `label` under `group` before `before`.
prefsmith::CustomGridRow* AddLabelled(prefsmith::CustomGrid& grid, prefsmith::CustomGridRow& group,
                                      const prefsmith::CustomGridRow* before, Kind kind,
                                      const QString& label) {
    // The plain pointer is taken before the group receives ownership, and is valid only while the
    // group keeps the row. Its grid row can be asked for only after it was added.
    auto row = std::make_unique<prefsmith::CustomGridRow>(kind);
    prefsmith::CustomGridRow* added = row.get();
    EXPECT_TRUE(group.addSubItemBefore(before, std::move(row))) << label.toStdString();
    grid.setItem(added->gridRow(), 0, new QTableWidgetItem(label));
    return added;
}

// The grid grows from G1, G2 to G1, B, G2, then A goes before B and B1 below B. C names a row of
// no use as a position in the first group, so it goes after all of that group's rows, nested B1
// included, and before G2.
TEST(CustomGridRowTest, ASubRowGoesBeforeItsSubRowOrElseAfterAllRowsOfItsGroup) {
    // Declared before the rows that refer to it, so it is destroyed after them.
    prefsmith::CustomGrid grid(0, 1);
    prefsmith::CustomGridRow first(Kind::Group, grid, -1);
    prefsmith::CustomGridRow second(Kind::Group, grid, -1);
    grid.setItem(first.gridRow(), 0, new QTableWidgetItem(u"G1"_qs));
    grid.setItem(second.gridRow(), 0, new QTableWidgetItem(u"G2"_qs));

    prefsmith::CustomGridRow* b = AddLabelled(grid, first, nullptr, Kind::Group, u"B"_qs);
    AddLabelled(grid, first, b, Kind::Plain, u"A"_qs);
    AddLabelled(grid, *b, nullptr, Kind::Plain, u"B1"_qs);
    AddLabelled(grid, first, &second, Kind::Plain, u"C"_qs);  // no sub-row of the first group

    EXPECT_EQ(ColumnTexts(grid),
              std::vector<QString>({u"G1"_qs, u"A"_qs, u"B"_qs, u"B1"_qs, u"C"_qs, u"G2"_qs}));
    // Only direct sub-rows are listed: B1 belongs to B and is absent here, though it stands among
    // them in the grid.
    std::vector<QString> listed;
    for (const auto& sub : first.subRows()) {
        listed.push_back(grid.item(sub->gridRow(), 0)->text());
        EXPECT_EQ(sub->parent(), &first);
    }
    EXPECT_EQ(listed, std::vector<QString>({u"A"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_TRUE(second.subRows().empty());
}

// One row fails for its kind, the other because it was made without a grid. Neither refusal may
// leave a trace: the grid keeps just the plain row, and the unshown group still reports -1.
TEST(CustomGridRowTest, OnlyAGroupShownInAGridTakesSubRows) {
    prefsmith::CustomGrid grid(0, 1);
    prefsmith::CustomGridRow plain(Kind::Plain, grid, -1);
    prefsmith::CustomGridRow unshown(Kind::Group);
    for (prefsmith::CustomGridRow* row : {&plain, &unshown}) {
        EXPECT_FALSE(row->addSubItemBefore(
            nullptr, std::make_unique<prefsmith::CustomGridRow>(Kind::Plain)));
        EXPECT_TRUE(row->subRows().empty());
    }
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(unshown.gridRow(), -1);
}

}  // namespace
