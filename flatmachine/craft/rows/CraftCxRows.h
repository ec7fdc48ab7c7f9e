#pragma once

#include "flatmachine/craft/rows/CraftCxCycles.h"
#include "flatmachine/craft/rows/CraftCxRow.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace velmar {

// The rows of one part of the piece (left or right body, left or right
// neck) in grid order: row 0 is the bottom of the part and its number is 1.
// Every change that moves, removes or clears numbered rows is told to the
// row cycles through the message handler, in an order in which a moved
// number never meets one that still has to move.
class CraftCxRows {
public:
    using MessageHandler = std::function<int(const CraftCxRowMessage&)>;
    enum class PasteMode { Insert, Override, Append };

    CraftCxRows(bool body, bool left, int rows);

    bool IsBody() const { return m_body; }
    bool IsLeft() const { return m_left; }
    int RowsAtCreation() const { return m_rowsAtCreation; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<tagCraftCx10DataRow>& Rows() const { return m_rows; }

    void SetMessageHandler(MessageHandler handler) { m_send = std::move(handler); }
    // The knit kind of new and cleared body rows (the KnitMode setting).
    void SetNewKnit(int knit) { m_newKnit = knit; }

    tagCraftCx10DataRow NewRow() const;
    // Every row removed, then `count` new rows (at most the grid cap).
    void ResetRows(int count);
    std::optional<tagCraftCx10DataRow> GetRowData(int row) const;
    // The row in place, for walks that read every row; nullptr when it does
    // not exist.
    const tagCraftCx10DataRow* RowAt(int row) const {
        return Has(row) ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
    }
    // The row as the grid keeps it: reserved words 0, neck rows without
    // body fields. A row that does not exist appends one.
    void SetRowData(const tagCraftCx10DataRow& record, int row);
    // A kind outside the list leaves the row without a needle change.
    void SetOther(int row, int other);
    void SetKnit(int row, int knit);

    // Gives false when the grid is full.
    bool InsertBefore(int row);
    // Highest first, each told as deleted before it goes.
    void DeleteRows(std::vector<int> rows);
    // 4 rows, or as many as still fit.
    void AppendRows();
    // The rows from `first` to `last` as new rows, and the part's cycles cleared.
    void ClearRows(int first, int last);
    void ClearAll() { ClearRows(0, RowCount() - 1); }

    std::vector<tagCraftCx10DataRow> CopyRows(int first, int last) const;
    // Copies, then clears the rows.
    std::vector<tagCraftCx10DataRow> CutRows(int first, int last);
    void Paste(PasteMode mode, std::optional<int> current,
               std::span<const tagCraftCx10DataRow> records);
    // This part becomes an exact copy of `source`; no row is told as moved.
    void MirrorFrom(const CraftCxRows& source);

    // After the user set a row's needle change: the hidden needles follow it
    // unless a cotton row lies at or below it or the row is a clip row.
    void AutoHide(int row);

    // Tells the cycles of a new cycle over rows `start` to `end` (numbers);
    // false when they refuse it.
    bool AddCycle(int start, int end, int times);

private:
    // The rows AppendRows adds.
    static constexpr int kAppendedRows = 4;

    int Send(int kind, int a = 0, int b = 0, int c = 0) const;
    bool Has(int row) const { return row >= 0 && row < RowCount(); }
    // Tells the cycles of the numbers that rows from `first` on changed by
    // `delta` as rows were inserted (+1, from the top down) or removed (-1,
    // from the bottom up).
    void TellMoved(int first, int delta) const;

    bool m_body;
    bool m_left;
    int m_rowsAtCreation;
    int m_newKnit = KnitForeground;
    std::vector<tagCraftCx10DataRow> m_rows;
    MessageHandler m_send;
};

}  // namespace velmar
