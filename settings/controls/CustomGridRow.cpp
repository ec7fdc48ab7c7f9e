/*
 * Places each row through the grid's insertRowBefore and remembers it by a persistent index, which
 * Qt shifts as other rows come and go.
 */
#include "settings/controls/CustomGridRow.h"

#include "settings/controls/CustomGrid.h"

#include <algorithm>

namespace prefsmith {

CustomGridRow::CustomGridRow(Kind kind) : m_kind(kind) {}

CustomGridRow::CustomGridRow(Kind kind, CustomGrid& grid, int before) : m_kind(kind) {
    showIn(grid, before);
}

int CustomGridRow::gridRow() const {
    return m_grid && m_place.isValid() ? m_place.row() : -1;
}

bool CustomGridRow::addSubItemBefore(const CustomGridRow* before,
                                     std::unique_ptr<CustomGridRow> row) {
    if (!isGroup() || gridRow() < 0) {
        return false;
    }
    const auto at = std::ranges::find_if(
        m_subRows, [&](const std::unique_ptr<CustomGridRow>& sub) { return sub.get() == before; });
    // The grid row is inserted before the list changes, because endRow reads the list. An empty
    // group at grid row 4 gets its first sub-row at 5; otherwise endRow follows the last sub-rows
    // down, past nested groups.
    row->showIn(*m_grid, at != m_subRows.end() ? before->gridRow() : endRow());
    row->m_parent = this;
    m_subRows.insert(at, std::move(row));
    return true;
}

int CustomGridRow::endRow() const {
    return m_subRows.empty() ? gridRow() + 1 : m_subRows.back()->endRow();
}

void CustomGridRow::showIn(CustomGrid& grid, int before) {
    m_grid = &grid;
    m_place = QPersistentModelIndex(grid.model()->index(grid.insertRowBefore(before), 0));
}

}  // namespace prefsmith
