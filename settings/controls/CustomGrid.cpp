/*
 * Moves the current cell of a table by keyboard and mouse and opens editors on the way. Keys
 * arrive from the grid itself or, while an editor has the focus, through the delegate's callback;
 * both end in travelKey, which finds the next editable cell and opens it. Before the current cell
 * changes, an open numeric editor is committed, and that step leaves no cell current. Column
 * widths are stored as one comma-separated string.
 */
#include "settings/controls/CustomGrid.h"

#include "settings/controls/PropertyDisplay.h"
#include "settings/controls/PropertyItemDelegate.h"
#include "settings/controls/PropertyItems.h"
#include "settings/store/SettingsStore.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <optional>

namespace prefsmith {

namespace {

const QString kColumnWidths = QStringLiteral("ColumnWidths");
// Wider than any screen: a stored width beyond it is not the user's.
constexpr int kWidestColumn = 4000;

std::optional<prefsmith::GridMove> moveOf(const QKeyEvent& event) {
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    switch (event.key()) {
        // Shift+Tab can arrive as Backtab or as Tab with the modifier, so both forms go left.
        case Qt::Key_Tab:
            return shift ? prefsmith::GridMove::Left : prefsmith::GridMove::Right;
        case Qt::Key_Backtab:
            return prefsmith::GridMove::Left;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
            return prefsmith::GridMove::Right;
        case Qt::Key_Left:
            return prefsmith::GridMove::Left;
        case Qt::Key_Up:
            return prefsmith::GridMove::Up;
        case Qt::Key_Down:
            return prefsmith::GridMove::Down;
        default:
            return std::nullopt;
    }
}

// Both flags must be set; a cell without an item can't be edited.
bool allowsEditing(const QTableWidgetItem* item) {
    return item != nullptr && item->flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
}

}  // namespace

CustomGrid::CustomGrid(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent),
      m_delegate(new PropertyItemDelegate(
          *this, [this](const QKeyEvent& event) { return travelKey(event); })) {
    setItemDelegate(m_delegate);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize() + 2);
}

void CustomGrid::commitPendingEdit() {
    // Only a numeric item's editor is closed here; one open on another kind of item stays as it
    // is.
    if (m_delegate->openEditor() == nullptr ||
        dynamic_cast<NumericItem*>(currentItem()) == nullptr) {
        return;
    }
    m_delegate->commitAndClose();
    setCurrentIndex(QModelIndex());
    clearSelection();
}

void CustomGrid::activatePage() {
    commitPendingEdit();
    if (dynamic_cast<NumericItem*>(currentItem()) != nullptr && allowsEditing(currentItem())) {
        edit(currentIndex());
    }
}

int CustomGrid::optionValue(int row, int column) const {
    const auto* property = dynamic_cast<const PropertyItem*>(item(row, column));
    if (property == nullptr) {
        return -1;
    }
    return prefsmith::optionIndex(property->options(), property->data(Qt::EditRole).toString());
}

int CustomGrid::insertRowBefore(int before) {
    // With 3 rows, 1 inserts before row 1, while -1 and 3 both append as row 3.
    const int row = before >= 0 && before < rowCount() ? before : rowCount();
    insertRow(row);
    return row;
}

void CustomGrid::loadLayout(const QString& name) {
    const QStringList widths =
        prefsmith::readSectionString(name, kColumnWidths).split(u',', Qt::SkipEmptyParts);
    // A rejected entry still uses up its column: "80,x,120" sets columns 0 and 2. Columns without
    // a usable width keep the one they have.
    for (int column = 0; column < columnCount() && column < widths.size(); ++column) {
        bool isNumber = false;
        const int width = widths[column].toInt(&isNumber);
        if (isNumber && width > 0 && width <= kWidestColumn) {
            setColumnWidth(column, width);
        }
    }
}

void CustomGrid::saveLayout(const QString& name) const {
    QStringList widths;
    for (int column = 0; column < columnCount(); ++column) {
        widths.append(QString::number(columnWidth(column)));
    }
    prefsmith::writeSectionString(name, kColumnWidths, widths.join(u','));
}

void CustomGrid::keyPressEvent(QKeyEvent* event) {
    if (!travelKey(*event)) {
        QTableWidget::keyPressEvent(event);
    }
}

void CustomGrid::mousePressEvent(QMouseEvent* event) {
    // Must come before the base class handles the press, which can change the current cell;
    // activatePage then opens the newly current cell if it is numeric.
    commitPendingEdit();
    QTableWidget::mousePressEvent(event);
    activatePage();
}

// True means the key is used up, even when there is no current cell or nowhere to go, so the
// table's own key handling doesn't run as well.
bool CustomGrid::travelKey(const QKeyEvent& event) {
    const std::optional<prefsmith::GridMove> move = moveOf(event);
    if (!move) {
        return false;
    }
    travel(*move);
    return true;
}

void CustomGrid::travel(prefsmith::GridMove move) {
    // Read before commitPendingEdit, which may clear the current cell and make currentRow() -1.
    const prefsmith::GridCell start{.row = currentRow(), .column = currentColumn()};
    if (start.row < 0) {
        return;
    }
    commitPendingEdit();
    const std::optional<prefsmith::GridCell> next = prefsmith::travelGrid(
        start, move, rowCount(), columnCount(),
        [this](prefsmith::GridCell cell) { return allowsEditing(item(cell.row, cell.column)); });
    if (next) {
        openCell(*next);
    }
}

void CustomGrid::openCell(prefsmith::GridCell cell) {
    setCurrentCell(cell.row, cell.column, QItemSelectionModel::ClearAndSelect);
    edit(currentIndex());
}

}  // namespace prefsmith
