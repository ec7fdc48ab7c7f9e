#pragma once

#include "flatmachine/craft/rows/CraftCxCycles.h"
#include "flatmachine/craft/rows/CraftCxRows.h"

#include <array>
#include <optional>

namespace velmar {

// A part's rows in knitting order: the grid rows with every row cycle
// applied, a cycle nested in a repeated run repeated in each copy. The
// order is rebuilt by ExpandRowCount and read by the other accessors.
class CraftCxExpandOrder {
public:
    static constexpr int kSlots = 4096;

    explicit CraftCxExpandOrder(const CraftCxRows& rows) : m_rows(rows) {}

    // Rebuilds the order; 0 (and a log line) when it would not fit.
    int GetExpandRowCount(const CraftCxCycles& cycles);
    // The order of the last rebuild.
    int Count() const { return m_count; }
    std::optional<tagCraftCx10DataRow> GetExpandRow(int index) const;
    // Calls visit(row, gridRow) for each row of the last rebuild in order,
    // with its 0-based grid row, while visit answers true. The rows are not
    // copied, for walks that read every row.
    template <typename Visit>
    void VisitRows(Visit visit) const {
        for (int index = 0; index < m_count; ++index) {
            const int gridRow = m_slots[static_cast<std::size_t>(index)] - 1;
            const tagCraftCx10DataRow* row = m_rows.RowAt(gridRow);
            if (row && !visit(*row, gridRow))
                return;
        }
    }
    // The 0-based grid row of an expanded row; -1 past the end.
    int GetExpandRowIndex(int index) const;
    bool IsRestEmpty(int index) const;
    bool IsSameKnitAsNext(int index) const;

    // These rebuild the order themselves.
    int GetNeedlesAtRow(const CraftCxCycles& cycles, int rows, bool fromTop);
    bool CheckClipRows(const CraftCxCycles& cycles);
    bool CheckCottonRows(const CraftCxCycles& cycles);

private:
    bool Expand(const CraftCxCycles::Step& cycle);

    const CraftCxRows& m_rows;
    int m_count = 0;
    std::array<int, kSlots> m_slots{};
};

}  // namespace velmar
