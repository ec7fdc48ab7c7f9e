/*
 * Drives the editors that a CustomList shows over its cells, mostly through key presses. An editor
 * bound to a column can be found in ListEditorMap by list and column, and it writes its text back
 * into the cell. Opening and travelling may finish in the event loop, so the cases call settle
 * before they look at the result. A last case checks the colours of the sorted column.
 */
#include "settings/controls/CustomList.h"
#include "settings/controls/ListCellEditors.h"
#include "settings/controls/ListEditorMap.h"
#include "settings/tests/SentKeys.h"

#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A list of 3 rows and 3 columns with texts "r,c"; columns 0 and 2 have
// integer editors.
class ListEditorsTest : public testing::Test {
protected:
    ListEditorsTest() : list(3, 3), first(list), last(list) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The text is the row digit followed by the column digit, so row 1, column 0 reads
                // "10".
                list.setItem(row, column,
                             new QTableWidgetItem(QStringLiteral("%1%2").arg(row).arg(column)));
            }
        }
        first.bind(0);
        last.bind(2);
        list.resize(400, 200);
        list.show();
    }

    static void settle() { QCoreApplication::processEvents(); }

    QString cell(int row, int column) const { return list.item(row, column)->text(); }

    // Stands before the editors because their constructors take it; members are destroyed in
    // reverse order, so the editors go first.
    prefsmith::CustomList list;
    prefsmith::ListIntegerEdit first;
    prefsmith::ListIntegerEdit last;
};

TEST_F(ListEditorsTest, TabWritesAndTravelsButNotPastTheLastCell) {
    ASSERT_TRUE(prefsmith::ListCellEditing::openLater(list, 2, 0));
    // Column 1 has no editor, and this failed call must not disturb the opening requested just
    // before.
    EXPECT_FALSE(prefsmith::ListCellEditing::openLater(list, 2, 1));
    settle();
    ASSERT_TRUE(first.isVisible());
    // The typed 7 replaces the cell's "20" instead of joining it, and the letter is not taken.
    typeText(first, "7a");
    pressKey(first, Qt::Key_Tab);
    settle();
    EXPECT_EQ(cell(2, 0), "7");
    // Tab passes column 1 and opens the editor of column 2 in the same row.
    EXPECT_TRUE(last.isVisible());
    EXPECT_EQ(last.row(), 2);
    typeText(last, "5");
    pressKey(last, Qt::Key_Tab);
    settle();
    // In the last cell Tab still writes the text, though there is nowhere left to go.
    EXPECT_EQ(cell(2, 2), "5");
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(last.isVisible());
}

TEST_F(ListEditorsTest, ArrowsAndCtrlEnterWrapAroundTheColumn) {
    first.showAt(0, 0);
    pressKey(first, Qt::Key_Up);
    settle();
    EXPECT_EQ(first.row(), 2);
    EXPECT_TRUE(first.isVisible());
    // Ctrl+Enter moves one row down, here from the last row round to row 0.
    pressKey(first, Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(first.column(), 0);
    pressKey(first, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(last.isVisible());  // nothing before the first cell
}

TEST_F(ListEditorsTest, EscapeKeepsTheCellsText) {
    first.showAt(1, 0);
    typeText(first, "99");
    pressKey(first, Qt::Key_Escape);
    // Moving the focus away must not write the "99" after all.
    list.setFocus();
    settle();
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(cell(1, 0), "10");
}

TEST_F(ListEditorsTest, EditorsOfOneListGoWithoutTouchingAnother) {
    prefsmith::CustomList other(2, 2);
    auto gone = std::make_unique<prefsmith::ListTextEdit>(other);
    gone->bind(1);
    EXPECT_EQ(prefsmith::ListEditorMap::editor(&other, 1), gone.get());
    // Destroying an editor takes its entry out of the map, while the entries of the other list
    // stay.
    gone.reset();
    EXPECT_EQ(prefsmith::ListEditorMap::editor(&other, 1), nullptr);
    EXPECT_EQ(prefsmith::ListEditorMap::editor(&list, 0), &first);
    EXPECT_EQ(prefsmith::ListEditorMap::editor(&list, 2), &last);
    EXPECT_EQ(prefsmith::ListEditorMap::editor(&list, 256), nullptr);
    // Binding to a column as high as 300 leaves no entry in the map.
    first.bind(300);
    EXPECT_EQ(prefsmith::ListEditorMap::editor(&list, 300), nullptr);
}

TEST(ListComboBox, ShowsTheFirstEntryForATextNotAmongThem) {
    prefsmith::CustomList list(1, 1);
    // "Thumb" is not among the entries added below, so the combo cannot show the cell's own text.
    list.setItem(0, 0, new QTableWidgetItem("Thumb"));
    prefsmith::ListComboBox combo(list);
    combo.addItems({"Index", "Middle"});
    combo.bind(0);
    list.show();
    combo.showAt(0, 0);
    EXPECT_EQ(combo.currentText(), "Index");
    EXPECT_EQ(combo.geometry().top(), 0);  // not above the list
    // The field grows upwards only, so its lower edge still matches the cell's.
    EXPECT_EQ(combo.geometry().bottom(), list.visualItemRect(list.item(0, 0)).bottom());
    combo.setCurrentIndex(1);
    combo.commit();
    // The choice reaches the cell through commit.
    EXPECT_EQ(list.item(0, 0)->text(), "Middle");
}

}  // namespace

namespace {

TEST(CustomList, TheSortedColumnGetsItsOwnZebraColours) {
    prefsmith::CustomList list(2, 3);
    list.setLookOptions({.zebraRows = true});
    // cellLook learns the sorted column from the header's indicator, so both cells of row 0 differ
    // just by that.
    list.horizontalHeader()->setSortIndicatorShown(true);
    list.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(list.cellLook(0, 1).back, 0x00E5DDE9u);  // RGB(233, 221, 229)
    EXPECT_EQ(list.cellLook(0, 0).back, 0x00F9F1FDu);  // RGB(253, 241, 249)
}

}  // namespace
