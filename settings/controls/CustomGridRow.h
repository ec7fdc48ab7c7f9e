#pragma once

#include "platform/support/Export.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include <memory>
#include <vector>

namespace prefsmith {

class CustomGrid;

// A row of a CustomGrid as the tree its rows form: a group row lists
// sub-rows, which the grid shows below it. A row keeps its grid row as
// other rows come and go; the grid keeps the cells.
class VEK_EXPORT CustomGridRow {
public:
    enum class Kind { Plain, Group };

    // A row not shown in any grid yet.
    explicit CustomGridRow(Kind kind);
    // A row shown in `grid` before grid row `before`, or at its end.
    CustomGridRow(Kind kind, CustomGrid& grid, int before);
    CustomGridRow(const CustomGridRow&) = delete;
    CustomGridRow& operator=(const CustomGridRow&) = delete;

    bool isGroup() const { return m_kind == Kind::Group; }
    const CustomGridRow* parent() const { return m_parent; }
    const std::vector<std::unique_ptr<CustomGridRow>>& subRows() const { return m_subRows; }
    // The grid row showing this row; -1 while none does.
    int gridRow() const;

    // Makes `row` a sub-row of this group, listed and shown just before the
    // sub-row `before`; where `before` is none of this group's sub-rows,
    // after the group's last row. False, and nothing changes here, when
    // this row is no group or is shown in no grid.
    bool addSubItemBefore(const CustomGridRow* before, std::unique_ptr<CustomGridRow> row);

private:
    // The grid row after this row and all the rows under it.
    int endRow() const;
    void showIn(CustomGrid& grid, int before);

    Kind m_kind;
    QPointer<CustomGrid> m_grid;
    QPersistentModelIndex m_place;
    CustomGridRow* m_parent = nullptr;
    std::vector<std::unique_ptr<CustomGridRow>> m_subRows;
};

}  // namespace prefsmith
