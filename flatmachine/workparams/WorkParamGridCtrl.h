#pragma once

#include "settings/controls/CustomGrid.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class QTableWidgetItem;

namespace velmar {

// A value cell set outside `minimum` to `maximum` shows "data is out of
// range" and becomes 0; false then.
bool KeepInRange(QTableWidgetItem& cell, int minimum, int maximum);

// One 32-entry table of the work parameters: a disabled row number and the
// value, one row a value.
class CWorkParamGridCtrl final : public prefsmith::CustomGrid {
public:
    CWorkParamGridCtrl(std::span<const std::uint16_t> values, const QString& caption, int minimum,
                       int maximum, QWidget* parent = nullptr);

    void SetValues(std::span<const std::uint16_t> values);
    // The value column, as many values as the grid has rows.
    std::vector<std::uint16_t> Values() const;

    // Puts a whole-number cell with `value` and the colours of the grid's
    // colour pair `colourPair` at `row`, `column` of `grid`.
    static void SetNumericItem(prefsmith::CustomGrid& grid, int row, int column, double value,
                               unsigned colourPair);
    // The same for a cell that shows a number and cannot be edited.
    static void SetFixedItem(prefsmith::CustomGrid& grid, int row, int column, double value);
    // An unticked check box cell at `row`, `column` of `grid`.
    static void SetTickItem(prefsmith::CustomGrid& grid, int row, int column);
    // The headers of the columns, without sort marks or row headers, and
    // their widths, one a column.
    static void SetColumns(prefsmith::CustomGrid& grid, const QStringList& headers,
                           std::span<const int> widths);

private:
    void OnItemChanged(QTableWidgetItem* cell);

    int m_minimum;
    int m_maximum;
    bool m_filling = false;
};

}  // namespace velmar
