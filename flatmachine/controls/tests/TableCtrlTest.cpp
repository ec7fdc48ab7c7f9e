// The table control and its in-place editor, driven as a user would: clicks,
// keys, the number picker.
#include "flatmachine/controls/InPlaceEdit.h"
#include "flatmachine/controls/TableCtrl.h"
#include "flatmachine/tests/ControlEvents.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using velmar::CInPlaceEdit;
using velmar::CTableCell;
using velmar::CTableCtrl;
using velmar::TableCellPos;
using velmartest::click;
using velmartest::painted;
using velmartest::pressKey;

// Sends each character as a key press with key code 0 and the text alone, so it is inserted at the
// cursor and triggers no command key.
void Type(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        pressKey(widget, 0, Qt::NoModifier, QString(character));
    }
}

// A cell that counts how often its text is set.
class CountingCell : public CTableCell {
public:
    // Counts the call and still lets the base store the text, so the cell otherwise behaves like a
    // plain one.
    void SetText(const QString& text) override {
        ++sets;
        CTableCell::SetText(text);
    }
    int sets = 0;
};

// A table as the yarn settings dialog has it: a header row and a header
// column, 64 rows and `bodyColumns` columns of " - ".
class Table : public StartedStore {
protected:
    // The counts include the headers: 65 rows are one header and 64 body rows, and one column is
    // added for the same reason. The scroll bars are reset last, when the size, the rows and the
    // columns are known.
    void Build(int bodyColumns, QSize size) {
        m_table.resize(size);
        m_table.SetRowCount(65);
        m_table.SetColumnCount(bodyColumns + 1);
        m_table.SetFixedRowCount(1);
        m_table.SetFixedColumnCount(1);
        for (int row = 1; row < 65; ++row) {
            for (int column = 1; column <= bodyColumns; ++column) {
                m_table.SetItemText(row, column, u" - "_qs);
            }
        }
        m_table.show();
        m_table.ResetScrollBars();
    }
    // Mouse clicks, painting and the editors belong to the viewport, and GetCellRect is used in
    // its coordinates. Keys for the table go to the table itself.
    QWidget& Area() { return *m_table.viewport(); }
    QPoint CentreOf(int row, int column) { return m_table.GetCellRect(row, column).center(); }
    // Null while the cell is not being edited. The cell itself must exist, as GetCell returns null
    // outside the table.
    CInPlaceEdit* Editor(int row, int column) { return m_table.GetCell(row, column)->GetEditor(); }

    CTableCtrl m_table;
};

TEST_F(Table, NewRowsAndColumnsTakeTheirSizesAndFixedCellsTheirMarks) {
    ASSERT_TRUE(m_table.SetRowCount(65));
    ASSERT_TRUE(m_table.SetColumnCount(3));
    for (int row = 0; row < 65; ++row) {
        ASSERT_EQ(m_table.GetRowHeight(row), 30) << row;
    }
    EXPECT_EQ(m_table.GetColumnWidth(0), 60);
    EXPECT_EQ(m_table.GetColumnWidth(1), 92);
    EXPECT_EQ(m_table.GetColumnWidth(2), 92);
    // The width of column 0 is fixed: the call is ignored and it stays at 60.
    m_table.SetColumnWidth(0, 200);
    EXPECT_EQ(m_table.GetColumnWidth(0), 60);
    // With 65 rows the last index is 64, so 65 is the first one outside. Reading outside yields
    // null or an empty text, not a failure.
    EXPECT_EQ(m_table.GetCell(65, 0), nullptr);
    EXPECT_EQ(m_table.GetItemText(-1, 0), QString());

    m_table.SetFixedRowCount(1);
    m_table.SetFixedColumnCount(1);
    // Header cells carry the bits 0x10 and 0x20 together, body cells neither. When the header row
    // is given up below, cell (0, 0) loses 0x20 but keeps 0x10, because column 0 is still fixed.
    EXPECT_EQ(m_table.GetCell(0, 2)->GetState(), 0x30u);
    EXPECT_EQ(m_table.GetCell(1, 0)->GetState(), 0x30u);
    EXPECT_EQ(m_table.GetCell(1, 1)->GetState(), 0u);
    // No longer a header row: the cell of the header column stays raised.
    m_table.SetFixedRowCount(0);
    EXPECT_EQ(m_table.GetCell(0, 0)->GetState(), 0x10u);
    EXPECT_EQ(m_table.GetCell(0, 2)->GetState(), 0u);

    m_table.GetCell(3, 1)->SetImage(1);
    m_table.GetCell(3, 1)->SetBkColor(7);
    m_table.GetCell(3, 1)->SetText(u"x"_qs);
    // Changing the type puts a new cell object in place, so a pointer from GetCell must be fetched
    // again. Image and background colour are carried over, the text is not.
    ASSERT_TRUE(m_table.SetCellType(3, 1, velmar::MakeTableCell<CountingCell>));
    EXPECT_NE(dynamic_cast<CountingCell*>(m_table.GetCell(3, 1)), nullptr);
    EXPECT_EQ(m_table.GetCell(3, 1)->GetImage(), 1);
    EXPECT_EQ(m_table.GetCell(3, 1)->GetBkColor(), 7u);
    EXPECT_EQ(m_table.GetItemText(3, 1), QString());
    EXPECT_FALSE(m_table.SetCellType(65, 1, velmar::MakeTableCell<CountingCell>));

    // Shrinking drops the cells from row 2 on and keeps those of the rows that remain.
    ASSERT_TRUE(m_table.SetRowCount(2));
    EXPECT_EQ(m_table.GetCell(2, 0), nullptr);
    EXPECT_NE(m_table.GetCell(1, 2), nullptr);
}

TEST_F(Table, HeaderCellsAreDrawnRaised) {
    Build(2, {450, 485});
    const QImage image = painted(Area());
    const QRgb light = m_table.palette().color(QPalette::Light).rgb();
    // Column 0 is 60 wide, so x = 62 lies at the left of the next header cell, on its light edge.
    EXPECT_EQ(image.pixel(62, 1), light);
    const QRect body = m_table.GetCellRect(m_table.GetTopleftNonFixedCell().row, 1);
    EXPECT_NE(image.pixel(body.topLeft()), light);
}

TEST_F(Table, TheFocusCellIsFilledAndFramedInRed) {
    Build(2, {450, 485});
    // The colour has blue in its high byte and red in its low one, so 0xFFFF00 is red 0, green
    // 255, blue 255.
    m_table.GetCell(2, 1)->SetBkColor(0xFFFF00);  // cyan
    m_table.SetFocusCell(2, 1);
    const QImage image = painted(Area());
    const QRect cell = m_table.GetCellRect(2, 1);
    EXPECT_EQ(image.pixel(cell.topLeft()), qRgb(255, 0, 0));
    // Three pixels in from the corner is past the red frame and on the cell's own fill.
    EXPECT_EQ(image.pixel(cell.left() + 3, cell.top() + 3), qRgb(0, 255, 255));
    const QRect other = m_table.GetCellRect(2, 2);
    EXPECT_NE(image.pixel(other.left() + 3, other.top() + 3), qRgb(0, 255, 255));
}

TEST_F(Table, MovingPastTheViewScrollsALine) {
    Build(2, {450, 485});
    const TableCellPos bottom = m_table.GetVisibleNonFixedCellRange();
    m_table.SetFocusCell(bottom.row, 1);
    // One step below the last visible row scrolls by a single row, so the top row goes from 1 to
    // 2.
    pressKey(m_table, Qt::Key_Down);
    EXPECT_EQ(m_table.GetTopleftNonFixedCell().row, 2);
    m_table.SetFocusCell(2, 1);
    pressKey(m_table, Qt::Key_Up);
    // The first Up reaches row 1 and scrolls back; the second has to stay there, because row 0 is
    // the header.
    pressKey(m_table, Qt::Key_Up);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{1, 1}));
    EXPECT_EQ(m_table.GetTopleftNonFixedCell().row, 1);
}

TEST_F(Table, TheScrollBarSpansTheRowsAndSyncShowsTheLast) {
    Build(2, {450, 485});
    QScrollBar& bar = *m_table.verticalScrollBar();
    // Only the body counts: 2 * 92 = 184 across and 64 * 30 = 1920 down, without the header row
    // and column.
    EXPECT_EQ(m_table.GetVirtualSize(), QSize(184, 1920));
    EXPECT_EQ(bar.minimum(), 0);
    // The maximum of a scroll bar is the first line of the last page, so the page has to be added
    // to get the full height.
    EXPECT_EQ(bar.maximum() + bar.pageStep(), 1920);
    EXPECT_EQ(m_table.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(m_table.GetTopleftNonFixedCell(), (TableCellPos{1, 1}));

    m_table.SyncScrollPos(true, false);
    EXPECT_EQ(m_table.GetVisibleNonFixedCellRange().row, 64);
    EXPECT_GT(m_table.GetTopleftNonFixedCell().row, 1);
}

TEST_F(Table, AScrolledTableDrawsOneGridLineARow) {
    Build(2, {450, 485});
    m_table.verticalScrollBar()->setValue(300);
    const TableCellPos topLeft = m_table.GetTopleftNonFixedCell();
    // 300 pixels are 10 rows of 30, which moves the top body row from 1 to 11.
    ASSERT_EQ(topLeft.row, 11);
    const QImage image = painted(Area());
    const QRgb grid = qRgb(192, 192, 192);
    // Three pixels into the first body column, clear of the header column and of the cell's left
    // edge.
    const int x = m_table.GetFixedColumnWidth() + 3;
    int lines = 0;
    for (int y = m_table.GetFixedRowHeight(); y < image.height(); ++y) {
        lines += image.pixel(x, y) == grid ? 1 : 0;
    }
    // Every visible row's bottom edge within the client, the cut last row's not.
    const int rowsInView = (image.height() - m_table.GetFixedRowHeight()) / 30;
    // The division drops a row that is cut off at the bottom. A second line in each row would
    // double the count.
    EXPECT_EQ(lines, rowsInView);
}

TEST_F(Table, ClicksOnHeadersOrBesideTheCellsDoNothing) {
    // With this setting at 0 a click on a body cell opens the in-place editor, so the missing
    // editors below are due to where the clicks land.
    SetMainParameters(MainCalculator, 0);
    Build(2, {450, 485});
    // y = 10 is in the 30 pixel header row, x = 20 in the 60 pixel header column, and x = 400 is
    // beyond the last column, which ends at 60 + 2 * 92 = 244.
    click(Area(), {100, 10});
    click(Area(), {20, 100});
    click(Area(), {400, 100});
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{-1, -1}));
    EXPECT_FALSE(m_table.IsEditMode());
    EXPECT_TRUE(Area().findChildren<CInPlaceEdit*>().isEmpty());
}

TEST_F(Table, ThePickerReplacesTheCarrierOfTheHalfClicked) {
    Build(2, {450, 485});
    const QRect cell = m_table.GetCellRect(2, 1);
    const QPoint right(cell.right() - 5, cell.center().y());
    const QPoint left(cell.left() + 5, cell.center().y());
    // Prepares the answer, clicks and returns the text afterwards; the click comes back only once
    // the keypad is closed. An empty key cancels, and a key that matches no button falls through
    // to the last one.
    const auto pick = [this](QPoint at, const QString& key) {
        vektest::whenModal<prefsmith::CEasyCalculatorDlg>(
            [key](prefsmith::CEasyCalculatorDlg& keypad) {
                if (key.isEmpty()) {
                    keypad.reject();
                    return;
                }
                for (QPushButton* button : keypad.buttons()) {
                    if (button->text() == key) {
                        button->click();
                        return;
                    }
                }
                keypad.buttons().back()->click();  // "no value"
            });
        click(Area(), at);
        return m_table.GetItemText(2, 1);
    };
    // The text holds a left carrier, a dash and a right carrier. " - " becomes " -5", then "3-5",
    // and picking 0 blanks the left half again. Cancelling and "no value" both leave the text as
    // it was.
    EXPECT_EQ(pick(right, u"5"_qs), u" -5"_qs);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{2, 1}));
    EXPECT_EQ(pick(left, u"3"_qs), u"3-5"_qs);
    EXPECT_EQ(pick(left, u"0"_qs), u" -5"_qs);
    EXPECT_EQ(pick(right, QString()), u" -5"_qs);
    EXPECT_EQ(pick(right, u"no value"_qs), u" -5"_qs);
}

TEST_F(Table, TabWrapsToTheNextRowAndStopsAtTheLastCell) {
    // The columns need 60 + 4 * 92 = 428 pixels and have 250, so the table can scroll sideways.
    Build(4, {250, 485});
    QScrollBar& across = *m_table.horizontalScrollBar();
    ASSERT_GT(across.maximum(), 0);
    m_table.SetFocusCell(1, 4);
    across.setValue(across.maximum());
    pressKey(m_table, Qt::Key_Tab);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{2, 1}));
    // Wrapping to column 1 must also scroll back, or the new focus cell would be out of view.
    EXPECT_EQ(across.value(), 0);

    m_table.SetFocusCell(64, 4);
    pressKey(m_table, Qt::Key_Tab);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{64, 4}));
    // Left still moves from the last cell, to column 3, whereas Down has no row after 64 and
    // changes nothing.
    pressKey(m_table, Qt::Key_Left);
    pressKey(m_table, Qt::Key_Down);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{64, 3}));
}

TEST_F(Table, TheEditorEndsAsItsKeySays) {
    SetMainParameters(MainCalculator, 0);
    Build(2, {450, 485});
    click(Area(), CentreOf(2, 1));
    ASSERT_NE(Editor(2, 1), nullptr);
    EXPECT_TRUE(m_table.GetCell(2, 1)->IsEditing());
    EXPECT_TRUE(m_table.IsEditMode());

    // Enter stores and closes; Enter on the table opens it anew.
    CInPlaceEdit* editor = Editor(2, 1);
    // Selecting the text first makes the typing replace " - "; without it the letters would be
    // added to it.
    editor->selectAll();
    Type(*editor, u"ab"_qs);
    pressKey(*editor, Qt::Key_Return);
    EXPECT_EQ(m_table.GetItemText(2, 1), u"ab"_qs);
    EXPECT_EQ(Editor(2, 1), nullptr);
    EXPECT_FALSE(m_table.GetCell(2, 1)->IsEditing());
    EXPECT_FALSE(m_table.IsEditMode());
    // This key goes to the table, not the editor, and reopens the focus cell, which is still (2,
    // 1).
    pressKey(m_table, Qt::Key_Return);
    ASSERT_NE(Editor(2, 1), nullptr);

    // Esc puts the opening text back and leaves edit mode.
    Type(*Editor(2, 1), u"zz"_qs);
    pressKey(*Editor(2, 1), Qt::Key_Escape);
    EXPECT_EQ(m_table.GetItemText(2, 1), u"ab"_qs);
    EXPECT_FALSE(m_table.IsEditMode());
    EXPECT_EQ(Editor(2, 1), nullptr);

    // Ctrl+Right stores, moves and opens on the next cell; Tab on the last
    // column goes on to the next row's first body cell.
    click(Area(), CentreOf(2, 1));
    Type(*Editor(2, 1), u"c"_qs);
    pressKey(*Editor(2, 1), Qt::Key_Right, Qt::ControlModifier);
    // The editor opens with its cursor in front of the text, so "c" typed into "ab" gives "cab".
    EXPECT_EQ(m_table.GetItemText(2, 1), u"cab"_qs);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{2, 2}));
    ASSERT_NE(Editor(2, 2), nullptr);
    pressKey(*Editor(2, 2), Qt::Key_Tab);
    EXPECT_EQ(m_table.GetFocusCell(), (TableCellPos{3, 1}));
    ASSERT_NE(Editor(3, 1), nullptr);

    // The focus taken elsewhere stores and closes.
    Type(*Editor(3, 1), u"d"_qs);
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    // The event is sent straight to the editor, so the result does not depend on the window system
    // really moving the focus.
    QCoreApplication::sendEvent(Editor(3, 1), &away);
    EXPECT_EQ(m_table.GetItemText(3, 1), u"d - "_qs);
    EXPECT_EQ(Editor(3, 1), nullptr);
    // The cell forgets its editor at once, but the widget may still wait for deferred deletion, so
    // those events are delivered before the viewport is searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Area().findChildren<CInPlaceEdit*>().isEmpty());
}

TEST_F(Table, ATableGoesWithItsEditorOpen) {
    SetMainParameters(MainCalculator, 0);
    auto table = std::make_unique<CTableCtrl>();
    table->resize(300, 200);
    table->SetRowCount(3);
    table->SetColumnCount(2);
    table->show();
    // A widget gets the focus only in the active window, and the editor must hold it for this
    // test: losing it normally stores and closes, which may not happen on a table that is being
    // destroyed.
    QApplication::setActiveWindow(table.get());
    ASSERT_TRUE(table->EditCell(1, 1));
    QPointer<CInPlaceEdit> editor = table->GetCell(1, 1)->GetEditor();
    ASSERT_FALSE(editor.isNull());
    editor->setFocus();
    table.reset();
    // The editor is owned through the table's viewport and goes with it; the QPointer shows that
    // without touching the freed object.
    EXPECT_TRUE(editor.isNull());
}

TEST_F(Table, AnEditThatChangesNothingSetsNoText) {
    SetMainParameters(MainCalculator, 0);
    Build(2, {450, 485});
    m_table.SetCellType(2, 1, velmar::MakeTableCell<CountingCell>);
    // The new cell starts without text, so " - " is set again. That call is counted too, hence the
    // reset to 0 below.
    m_table.SetItemText(2, 1, u" - "_qs);
    auto& cell = dynamic_cast<CountingCell&>(*m_table.GetCell(2, 1));
    cell.sets = 0;
    click(Area(), CentreOf(2, 1));
    // Enter on an unchanged text closes the editor but must not call SetText, not even with the
    // same text.
    pressKey(*Editor(2, 1), Qt::Key_Return);
    EXPECT_EQ(cell.sets, 0);
    EXPECT_FALSE(cell.IsEditing());
}

}  // namespace
