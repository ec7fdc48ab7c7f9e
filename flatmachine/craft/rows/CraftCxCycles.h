#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmar {

// A run of rows of one part knitted `CycleTimes` times in all; the rows are
// the 1-based numbers of the part's grid. 32 bytes in craft files.
struct tagCraftCxCycle {
    static constexpr int kBytes = 32;

    std::int32_t Body = 0;
    std::int32_t Left = 0;
    std::int32_t StartRows = 0;
    std::int32_t EndRows = 0;
    std::int32_t CycleTimes = 0;
    std::array<std::int32_t, 3> reserved{};

    bool IsEmpty() const { return StartRows == 0 && EndRows == 0 && CycleTimes == 0; }
    bool IsUsable() const { return StartRows >= 1 && StartRows < EndRows && CycleTimes >= 2; }
    bool IsOf(bool body, bool left) const { return (Body != 0) == body && (Left != 0) == left; }

    QByteArray ToBytes() const;
    static std::optional<tagCraftCxCycle> FromBytes(QByteArrayView bytes);

    friend bool operator==(const tagCraftCxCycle&, const tagCraftCxCycle&) = default;
};

// What a row grid tells the cycles about its rows.
struct CraftCxRowMessage {
    enum Kind { AddCycle = 0, Renumbered = 1, Deleted = 2, Cleared = 3 };

    int kind = AddCycle;
    bool body = false;
    bool left = false;
    // AddCycle: start, end, times; Renumbered: old, new; Deleted: number.
    std::array<int, 3> values{};
};

// The rows of the "Cycle" page: every part's row cycles, kept in step with
// the row grids through their messages.
class CraftCxCycles {
public:
    static constexpr int kRowsAtCreation = 6;

    explicit CraftCxCycles(int rows = kRowsAtCreation) { ResetRows(rows); }

    // Called whenever the cycles changed, so that the piece is drawn again.
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<tagCraftCxCycle>& Rows() const { return m_rows; }
    void ResetRows(int count);
    // The record of a row; nothing for a row that does not exist.
    std::optional<tagCraftCxCycle> GetCycle(int row) const;
    // A row below 0 or past the end appends one; reserved words become 0.
    void SetCycle(const tagCraftCxCycle& cycle, int row);
    // A change the user made in a row's cells.
    void EditCycle(const tagCraftCxCycle& cycle, int row);

    void AppendRows();  // 4 more rows
    void DeleteRow(int row);
    void ClearRows();

    // The row grids' messages; -1 refuses a new cycle, else 0.
    int OnRowMessage(const CraftCxRowMessage& message);

    // The part's cycles form a valid set; `limit` > 0 also bounds the end rows.
    bool CheckCycles(bool body, bool left, int limit) const;

    struct Step {
        int start = 0;
        int end = 0;
        int times = 0;
    };
    // The cycle applied after the one from `lastStart` to `lastEnd`: by
    // ascending start, a longer cycle before a shorter one with the same start.
    std::optional<Step> NextCycle(bool body, bool left, int lastStart, int lastEnd) const;

private:
    // The rows AppendRows adds.
    static constexpr int kAppendedRows = 4;

    int AddCycle(const CraftCxRowMessage& message);
    void Changed() const;

    std::vector<tagCraftCxCycle> m_rows;
    std::function<void()> m_changed;
};

}  // namespace velmar
