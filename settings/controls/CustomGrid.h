#pragma once

#include "platform/support/Export.h"
#include "settings/controls/GridTravel.h"

#include <QTableWidget>

namespace prefsmith {

class PropertyItemDelegate;

// The grid the table editors build on. Tab, Enter and the arrow keys move to
// the next cell that can be edited and open its editor, Shift+Tab to the one
// before, wrapping around the grid, also while an editor has the focus; a numeric cell opens its
// editor as soon as it becomes current, and a pending numeric edit is committed before the current
// cell changes. Rows are two pixels taller than a plain table's.
class VEK_EXPORT CustomGrid : public QTableWidget {
public:
    CustomGrid(int rows, int columns, QWidget* parent = nullptr);

    // Takes the text of an open numeric editor into its item, closes the
    // editor and leaves no cell current.
    void commitPendingEdit();
    // The owner calls this when the page holding the grid becomes active.
    void activatePage();
    // The index of the option of the cell's item that equals its value's
    // text without regard to case; -1 when none does or there is no item.
    int optionValue(int row, int column) const;
    // Inserts an empty row before `before`, or at the end when there is no
    // such row; gives the new row's number.
    int insertRowBefore(int before);
    // The column widths the user left, kept in the profile under
    // "Settings\<name>"; a width that is no sensible number is passed over.
    void loadLayout(const QString& name);
    void saveLayout(const QString& name) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool travelKey(const QKeyEvent& event);
    void travel(prefsmith::GridMove move);
    void openCell(prefsmith::GridCell cell);

    PropertyItemDelegate* m_delegate;
};

}  // namespace prefsmith
