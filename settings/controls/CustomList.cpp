/*
 * Paints a read-only table that selects whole rows, with the delegate asking cellLook for each
 * cell's colours and weight, which follow from the look options and the sorted column.
 */
#include "settings/controls/CustomList.h"

#include "settings/controls/ColorRef.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace prefsmith {

namespace {

// Gives every cell the look the list asks for.
class ListLookDelegate : public QStyledItemDelegate {
public:
    explicit ListLookDelegate(CustomList& list) : QStyledItemDelegate(&list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // Runs first because it fills the option from the model; the changes below would otherwise
        // be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        const prefsmith::ListCellLook look = m_list.cellLook(index.row(), index.column());
        if (look.text) {
            const QColor text = prefsmith::toQColor(*look.text);
            option->palette.setColor(QPalette::Text, text);
            // Selected cells are drawn with HighlightedText, so both roles are set to keep the
            // colour in a selected row.
            option->palette.setColor(QPalette::HighlightedText, text);
        }
        if (look.back) {
            option->backgroundBrush = prefsmith::toQColor(*look.back);
        }
        if (look.bold) {
            option->font.setBold(true);
        }
    }

private:
    CustomList& m_list;
};

}  // namespace

CustomList::CustomList(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent) {
    setItemDelegate(new ListLookDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CustomList::setLookOptions(const prefsmith::ListLookOptions& options) {
    m_options = options;
    // Options don't alter the model, so no repaint would follow by itself.
    viewport()->update();
}

prefsmith::ListCellLook CustomList::cellLook(int row, int column) const {
    const QHeaderView& header = *horizontalHeader();
    // A column counts as sorted only while the header shows its sort indicator.
    const bool sorted = header.isSortIndicatorShown() && header.sortIndicatorSection() == column;
    return prefsmith::listCellLook(m_options, row, column, sorted);
}

}  // namespace prefsmith
