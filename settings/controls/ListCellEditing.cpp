/*
 * Lays an editor widget over table cells and moves it by keyboard. ListEditorMap says which editor
 * serves a column, so travelling may hand over to another ListCellEditing. openLater queues
 * showAt, which places and fills the editor; commit closes it and writes the text back; handleKey
 * commits, then opens the next cell. m_open tells whether there is a cell to write, and m_row and
 * m_column outlive a close, as commit and travel still need them.
 */
#include "settings/controls/ListCellEditing.h"

#include "settings/controls/ListEditorMap.h"
#include "settings/controls/ListRules.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QTableWidget>

namespace prefsmith {

namespace {

constexpr int narrowestColumn = 5;

}  // namespace

ListCellEditing::ListCellEditing(QTableWidget& list, QWidget& editor)
    : m_list(list), m_editor(editor) {}

ListCellEditing::~ListCellEditing() {
    // The map hands out bare pointers, so this one must leave it before it dangles.
    ListEditorMap::forget(this);
}

void ListCellEditing::bind(int column) {
    ListEditorMap::bind(&m_list, this, column);
}

void ListCellEditing::unbind(int column) {
    // The column may have been bound to another editor since; that binding stays.
    if (ListEditorMap::editor(&m_list, column) == this) {
        ListEditorMap::unbind(&m_list, column);
    }
}

bool ListCellEditing::openLater(QTableWidget& list, int row, int column) {
    ListCellEditing* target = ListEditorMap::editor(&list, column);
    if (target == nullptr) {
        return false;
    }
    // Queued on the editor, so the call is dropped if the editor goes first.
    QMetaObject::invokeMethod(
        &target->m_editor, [target, row, column] { target->showAt(row, column); },
        Qt::QueuedConnection);
    return true;
}

void ListCellEditing::showAt(int row, int column) {
    // The call was queued, so rows or columns may have gone since; a column less than 5 wide is
    // not edited either.
    if (row < 0 || column < 0 || row >= m_list.rowCount() || column >= m_list.columnCount() ||
        m_list.columnWidth(column) < narrowestColumn) {
        return;
    }
    const QModelIndex index = m_list.model()->index(row, column);
    m_list.scrollTo(index);
    QRect cell = m_list.visualRect(index).adjusted(1, 0, 0, 0);
    cell.setRight(std::min(cell.right(), m_list.viewport()->rect().right()));
    place(cell);
    m_editor.show();
    const QTableWidgetItem* item = m_list.item(row, column);
    showCellText(item != nullptr ? item->text() : QString());
    m_editor.setFocus();
    m_row = row;
    m_column = column;
    m_open = true;
}

void ListCellEditing::commit() {
    if (!m_open) {
        return;
    }
    const std::optional<QString> text = editorText();
    // Without a text from the editor the cell stays unchanged and the editor open.
    if (!text) {
        return;
    }
    // Closed before writing, so a commit set off by the table's change signals finds m_open false
    // and returns.
    close();
    if (QTableWidgetItem* item = m_list.item(m_row, m_column)) {
        item->setText(*text);
    } else {
        m_list.setItem(m_row, m_column, new QTableWidgetItem(*text));
    }
}

void ListCellEditing::place(const QRect& cell) {
    m_editor.setGeometry(cell);
}

bool ListCellEditing::handleKey(const QKeyEvent& event) {
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!m_editor.isVisible()) {
                return false;
            }
            commit();
            // Shift+Tab arrives as Backtab, while Shift with Enter shows in the modifiers.
            travelFrom(control, event.key() == Qt::Key_Backtab ||
                                    event.modifiers().testFlag(Qt::ShiftModifier));
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!arrowsTravel()) {
                return false;
            }
            commit();
            openVertical(event.key() == Qt::Key_Up ? prefsmith::rowAbove(m_row, m_list.rowCount())
                                                   : prefsmith::rowBelow(m_row, m_list.rowCount()));
            return true;
        case Qt::Key_Escape:
            // Nothing is written, so the cell keeps its old text.
            close();
            return true;
        default:
            return false;
    }
}

void ListCellEditing::close() {
    // Cleared first: hiding moves the focus away, and that loss must not commit.
    m_open = false;
    m_editor.hide();
}

void ListCellEditing::travelFrom(bool control, bool backwards) {
    // Ctrl goes down in the same column, whichever direction was asked.
    if (control) {
        openVertical(prefsmith::rowBelow(m_row, m_list.rowCount()));
        return;
    }
    const std::optional<prefsmith::GridCell> next = prefsmith::nextEditorCell(
        {.row = m_row, .column = m_column}, backwards, m_list.rowCount(), m_list.columnCount(),
        [this](int column) { return ListEditorMap::editor(&m_list, column) != nullptr; });
    if (next) {
        openLater(m_list, next->row, next->column);
    }
    m_list.clearSelection();
}

void ListCellEditing::openVertical(int row) {
    // True means that the call is queued; showAt still drops a row outside the table.
    if (openLater(m_list, row, m_column)) {
        m_list.clearSelection();
    }
}

}  // namespace prefsmith
