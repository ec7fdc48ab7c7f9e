#pragma once

#include "flatmachine/controls/TableCell.h"

#include <QLineEdit>

namespace velmar {

// The keys that end an edit with Ctrl held and move the table's focus cell:
// Page Up, Page Down and the arrows.
bool IsEditMoveKey(int key);

// The edit window laid over a table cell while it is edited. Tab, Enter and
// Esc (Esc after putting the opening text back), and Ctrl with Page Up, Page
// Down or an arrow, hand the focus back to the table; when the editor loses
// the focus it tells the table its text and the key that ended it (0 when the
// focus went elsewhere), then closes and deletes itself.
class CInPlaceEdit : public QLineEdit {
    Q_OBJECT

public:
    // A child of the table's cell area over `rect`, showing `text` with the
    // caret at its start; it takes the focus.
    CInPlaceEdit(CTableCtrl& table, const QRect& rect, int id, int row, int column,
                 const QString& text);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

signals:
    // Row, column, text (mask Text) and the last key (mask Param).
    void EditEnded(const velmar::tagTableItem& item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // The text that Esc puts back.
    QString& InitialText() { return m_strInitText; }
    // Ends the edit with `key`: the focus goes back to the table.
    void EndWithKey(int key);

private:
    void EndEdit();

    QString m_strInitText;
    int m_nRow;
    int m_nColumn;
    int m_nLastKey = 0;
    bool m_bEnded = false;
    CTableCtrl& m_table;
};

}  // namespace velmar
