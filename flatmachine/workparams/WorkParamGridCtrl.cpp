/*
 * Fills and guards a two-column grid that edits one table of numbers: a fixed row number beside
 * each value. Values enter through SetValues and leave through Values; in between, an edit raises
 * itemChanged, and OnItemChanged has KeepInRange check the cell against the grid's limits. The
 * m_filling flag holds that check back while SetValues writes cells. The static helpers put cells
 * and headers into whatever grid they are given.
 */
#include "flatmachine/workparams/WorkParamGridCtrl.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/ColorRef.h"
#include "settings/controls/GridTravel.h"
#include "settings/controls/PropertyItems.h"

#include <QHeaderView>

#include <array>

namespace velmar {
namespace {

constexpr int kValueColumn = 1;
constexpr int kParamNumberWidth = 40;
constexpr int kParamValueWidth = 80;
constexpr unsigned kFixedColours = 0;
constexpr unsigned kValueColours = 1;

}  // namespace

bool KeepInRange(QTableWidgetItem& cell, int minimum, int maximum) {
    // Text that is no number reads as 0 and is judged as 0.
    const double value = cell.data(Qt::EditRole).toDouble();
    if (value >= minimum && value <= maximum) {
        return true;
    }
    prefsmith::Message(u"data is out of range"_qs);
    // In a grid this write raises itemChanged again and the check runs once more; with 0 inside
    // the limits it passes silently.
    cell.setData(Qt::EditRole, 0);
    return false;
}

CWorkParamGridCtrl::CWorkParamGridCtrl(std::span<const std::uint16_t> values,
                                       const QString& caption, int minimum, int maximum,
                                       QWidget* parent)
    : prefsmith::CustomGrid(static_cast<int>(values.size()), 2, parent),
      m_minimum(minimum),
      m_maximum(maximum) {
    SetColumns(*this, {u"#"_qs, CLanguageHelper::GetLangString(caption)},
               std::array{kParamNumberWidth, kParamValueWidth});
    SetValues(values);
    // Connected only after the first fill; later fills rely on m_filling instead.
    connect(this, &QTableWidget::itemChanged, this, &CWorkParamGridCtrl::OnItemChanged);
}

void CWorkParamGridCtrl::SetValues(std::span<const std::uint16_t> values) {
    m_filling = true;
    // The shorter of grid and span sets the end: extra values add no rows, and rows past the span
    // keep their cells.
    for (int row = 0; row < rowCount() && row < static_cast<int>(values.size()); ++row) {
        SetFixedItem(*this, row, 0, row + 1);
        SetNumericItem(*this, row, kValueColumn, values[static_cast<std::size_t>(row)],
                       kValueColours);
    }
    m_filling = false;
}

std::vector<std::uint16_t> CWorkParamGridCtrl::Values() const {
    std::vector<std::uint16_t> values;
    for (int row = 0; row < rowCount(); ++row) {
        // The constructor gives each row a value cell, so item() can be used here without a null
        // check.
        values.push_back(
            static_cast<std::uint16_t>(item(row, kValueColumn)->data(Qt::EditRole).toInt()));
    }
    return values;
}

void CWorkParamGridCtrl::SetNumericItem(prefsmith::CustomGrid& grid, int row, int column,
                                        double value, unsigned colourPair) {
    auto* cell = new prefsmith::NumericItem(0, false);
    cell->setData(Qt::EditRole, value);
    const prefsmith::GridColorPair colours = prefsmith::gridColorPair(colourPair);
    cell->setForeground(prefsmith::toQColor(colours.text));
    cell->setBackground(prefsmith::toQColor(colours.back));
    // The grid takes ownership of the cell and deletes the one that stood there, so pointers to
    // the old cell end here.
    grid.setItem(row, column, cell);
}

void CWorkParamGridCtrl::SetFixedItem(prefsmith::CustomGrid& grid, int row, int column,
                                      double value) {
    SetNumericItem(grid, row, column, value, kFixedColours);
    grid.item(row, column)->setFlags(Qt::NoItemFlags);
}

void CWorkParamGridCtrl::SetTickItem(prefsmith::CustomGrid& grid, int row, int column) {
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    tick->setCheckState(Qt::Unchecked);
    grid.setItem(row, column, tick);
}

void CWorkParamGridCtrl::SetColumns(prefsmith::CustomGrid& grid, const QStringList& headers,
                                    std::span<const int> widths) {
    // Labels only reach columns that exist, so the count comes first.
    grid.setColumnCount(static_cast<int>(headers.size()));
    grid.setHorizontalHeaderLabels(headers);
    grid.horizontalHeader()->setSortIndicatorShown(false);
    grid.verticalHeader()->hide();
    for (std::size_t column = 0; column < widths.size(); ++column) {
        grid.setColumnWidth(static_cast<int>(column), widths[column]);
    }
}

void CWorkParamGridCtrl::OnItemChanged(QTableWidgetItem* cell) {
    if (!m_filling && cell->column() == kValueColumn) {
        KeepInRange(*cell, m_minimum, m_maximum);
    }
}

}  // namespace velmar
