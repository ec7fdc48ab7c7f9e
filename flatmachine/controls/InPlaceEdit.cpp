/*
 * Runs one cell edit from opening to a single report of its text. An ending key goes through
 * EndWithKey, which notes the key and moves the focus to the table; the focus loss, or EndWithKey
 * itself, then calls EndEdit, which emits EditEnded and closes the editor. m_bEnded makes the
 * second of these calls return at once.
 */
#include "flatmachine/controls/InPlaceEdit.h"

#include "flatmachine/controls/TableCtrl.h"

#include <QKeyEvent>

namespace velmar {
namespace {

// One end of an edit at a time: a table that opens the next editor while
// it takes the text of the last must not end that one again.
bool g_bEndingEdit = false;

}  // namespace

bool IsEditMoveKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

CInPlaceEdit::CInPlaceEdit(CTableCtrl& table, const QRect& rect, int id, int row, int column,
                           const QString& text)
    : QLineEdit(table.viewport()),
      m_strInitText(text),
      m_nRow(row),
      m_nColumn(column),
      m_table(table) {
    setObjectName(QString::number(id));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(rect);
    setText(text);
    setCursorPosition(0);
    show();
    setFocus();
}

// Qt asks this first on Tab; false lets the key reach keyPressEvent, where it ends the edit and is
// reported.
bool CInPlaceEdit::focusNextPrevChild(bool) {
    return false;
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    switch (key) {
        case Qt::Key_Escape:
            // Must come before EndWithKey, as EndEdit reports whatever text the editor holds then.
            setText(m_strInitText);
            EndWithKey(key);
            return;
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EndWithKey(key);
            return;
        default:
            break;
    }
    if (event->modifiers().testFlag(Qt::ControlModifier) && IsEditMoveKey(key)) {
        EndWithKey(key);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CInPlaceEdit::EndWithKey(int key) {
    // Set before the focus moves, since the focus loss may run EndEdit at once and would report 0.
    m_nLastKey = key;
    m_table.setFocus();
    // Without an active window the focus moves without telling anyone.
    EndEdit();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    EndEdit();
}

void CInPlaceEdit::EndEdit() {
    if (m_bEnded || g_bEndingEdit) {
        return;
    }
    // Set before the signal, whose receivers may move the focus and so come back here.
    m_bEnded = true;
    g_bEndingEdit = true;
    tagTableItem item;
    item.row = m_nRow;
    item.column = m_nColumn;
    item.mask = tagTableItem::Text | tagTableItem::Param;
    item.text = text();
    item.param = m_nLastKey;
    emit EditEnded(item);
    g_bEndingEdit = false;
    close();
}

}  // namespace velmar
