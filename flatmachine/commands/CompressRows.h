#pragma once

#include "flatmachine/commands/CommandForms.h"
#include "flatmachine/commands/PatternCanvases.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Compress,Separate: whole pattern rows that carry chosen function-line
// values leave all four canvases, the rows above them close up, and the
// removed rows are kept so that Revert can put them back at their places.
namespace velmar {

// The canvases in the order the removed rows keep them.
enum CompressCanvas : std::size_t {
    CompressKnit,
    CompressIntarsia,
    CompressJacquard,
    CompressFuncLine
};
inline constexpr std::size_t kCompressCanvases = 4;

// One removed row: its number from the bottom (0 the bottom row) and, per
// canvas, where its group keeps the row's cells from the left edge up to
// that canvas's data right edge; none where the canvas had no data at or
// below that row.
struct tagCompressRow {
    struct Kept {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    int nRow = -1;
    std::array<Kept, kCompressCanvases> data;
};

// The rows that one execution removed, bottom row first, and the height the
// canvases had then: row numbers mean nothing in canvases of another height.
struct tagCompressData {
    int nHeight = 0;
    std::vector<tagCompressRow> rows;
    // The kept cells of all rows in one block: a compress of many rows would
    // otherwise make, and later free, a block per row and canvas.
    std::vector<std::uint8_t> cells;

    bool HasRow(int row) const { return FindRow(row) != nullptr; }
    const tagCompressRow* FindRow(int row) const;
    // The cells `row` keeps for `canvas`.
    std::span<const std::uint8_t> KeptCells(const tagCompressRow& row, std::size_t canvas) const {
        const tagCompressRow::Kept& kept = row.data[canvas];
        return std::span(cells).subspan(kept.offset, kept.size);
    }
    // The most cells any row keeps for `canvas`; 0 for none.
    std::size_t GetMaxLength(std::size_t canvas) const;
    // The highest row that keeps cells for `canvas`; 0 for none.
    int GetLastRow(std::size_t canvas) const;
};

// One line of the dialog: the function-line column it reads (-1 when the
// line takes no part), its five values (any outside 0 to 255 is empty) and
// whether "Except" turns its answer round.
struct CompressLine {
    static constexpr std::size_t kValues = 5;
    int column = -1;
    bool except = false;
    std::array<int, kValues> values{-1, -1, -1, -1, -1};
};
using CompressLines = std::array<CompressLine, 4>;

// The first line that takes part and whose answer for the function-line
// value `value` is true selects the row.
class RowSelection {
public:
    explicit RowSelection(const CompressLines& lines);
    bool Selects(const std::uint8_t* funcRow, int funcWidth) const;

private:
    struct Line {
        int column;
        std::array<bool, 256> selects;
    };
    std::vector<Line> m_lines;
};

// Removes the rows from the bottom up to the lowest end mark (20,1) (all
// rows without one) whose bitmap row lies in [windowTop, windowBottom) and
// that `lines` select; the rows above close up and each canvas with data
// gets a new bitmap from its data top down to the bottom, as wide as its
// data, appended to `result`. The removed rows; none, with nothing
// appended, when no row is removed, the canvases cannot be read or a bitmap
// cannot be made.
std::optional<tagCompressData> RemoveRows(const PatternCanvases& canvases,
                                          const CompressLines& lines, int windowTop,
                                          int windowBottom, BitmapList& result);

// Puts the rows of `group` back: each canvas with data or kept cells gets a
// new bitmap from the highest row it touches down to the bottom, appended to
// `result`. False, with nothing appended, when the canvases cannot be read,
// are not as high as when the rows were removed, or a bitmap cannot be made.
bool ReinsertRows(const PatternCanvases& canvases, const tagCompressData& group,
                  BitmapList& result);

// The stack of removed groups, newest last.
class CompressGroups {
public:
    // RemoveRows, the removed rows pushed as the newest group; true when a
    // row was removed.
    bool Compress(const PatternCanvases& canvases, const CompressLines& lines, int windowTop,
                  int windowBottom, BitmapList& result);
    // ReinsertRows of the newest group, which is then dropped; true when a
    // bitmap was appended. Every group is dropped once the canvases are of
    // another height; the group stays when the canvases cannot be read or a
    // bitmap cannot be made.
    bool Revert(const PatternCanvases& canvases, BitmapList& result);
    // Forgets every group once the canvases are no longer `height` rows high.
    void DropStale(int height);

    bool Empty() const { return m_groups.empty(); }
    std::size_t Count() const { return m_groups.size(); }
    const tagCompressData& Newest() const { return m_groups.back(); }

private:
    std::vector<tagCompressData> m_groups;
};

}  // namespace velmar
