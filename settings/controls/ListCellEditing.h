#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <optional>

class QKeyEvent;
class QRect;
class QTableWidget;
class QWidget;

namespace prefsmith {

// The editing logic every in-place list editor shares. An editor bound to a
// column of a list opens over a clicked cell of that column; Enter, Tab, Up,
// Down and a loss of focus write its text back into the cell; Enter and Tab
// then travel to the next cell with an editor (backwards with Shift, down the
// column with Ctrl), Up and Down to the cell above or below, wrapping around.
// Escape closes the editor and keeps the cell's text.
class VEK_EXPORT ListCellEditing {
public:
    ListCellEditing(const ListCellEditing&) = delete;
    ListCellEditing& operator=(const ListCellEditing&) = delete;
    virtual ~ListCellEditing();

    // Makes this editor the one of `column` of its list.
    void bind(int column);
    void unbind(int column);

    // Opens the editor of the cell's column over it once the current event is
    // handled; false when the column has no editor.
    static bool openLater(QTableWidget& list, int row, int column);

    // Opens the editor over the cell; nothing for a cell that does not exist
    // or a column narrower than 5 pixels.
    void showAt(int row, int column);
    // While open: writes the editor's text into its cell and closes it. A
    // closed editor writes nothing, so one closed by Escape keeps the cell.
    void commit();

    int row() const { return m_row; }
    int column() const { return m_column; }

protected:
    ListCellEditing(QTableWidget& list, QWidget& editor);

    // True when the editor took the key.
    bool handleKey(const QKeyEvent& event);
    QTableWidget& list() { return m_list; }
    QWidget& editor() { return m_editor; }

    // What the cell gets from the editor; none writes nothing.
    virtual std::optional<QString> editorText() const = 0;
    // Fills the editor from the cell's text, selected.
    virtual void showCellText(const QString& text) = 0;
    // Puts the editor over the cell, given in the list's viewport.
    virtual void place(const QRect& cell);
    // Up and Down leave the cell; false lets the editor keep them.
    virtual bool arrowsTravel() const { return true; }

private:
    void close();
    void travelFrom(bool control, bool backwards);
    void openVertical(int row);

    QTableWidget& m_list;
    QWidget& m_editor;
    int m_row = -1;
    int m_column = -1;
    bool m_open = false;
};

}  // namespace prefsmith
