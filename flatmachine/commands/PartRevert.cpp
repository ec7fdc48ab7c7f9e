#include "flatmachine/commands/PartRegions.h"
#include "flatmachine/commands/PartResults.h"
#include "flatmachine/commands/PartSeparation.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmar {
namespace {

// The band's regions falling into results of the band's size, lowest
// first.
class Falling {
public:
    Falling(const PatternCanvases& canvases, const PartRegions& regions)
        : m_regions(regions),
          m_band(regions.Band()),
          m_width(static_cast<int>(m_band.width())),
          m_height(static_cast<int>(m_band.height())),
          m_cells(canvases, m_width, m_height),
          m_topFilled(static_cast<std::size_t>(m_width), m_height),
          m_settled(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0) {}

    bool Made() const { return m_cells.Made(); }

    void Build() {
        for (const int number : m_regions.Order()) {
            if (m_regions.IsLoose(number)) {
                DropCells(number);
            } else {
                DropBlock(number);
            }
        }
    }

    void AppendTo(BitmapList& result) { m_cells.AppendTo(result, m_band); }

private:
    // A loose region's cells, column by column from its bottom, each onto
    // the topmost knit cell of its column; a cell that finds no room is
    // dropped.
    void DropCells(int number) {
        const platform::Rect box = m_regions.Region(number).bounds;
        for (int x = box.left; x < box.right; ++x) {
            for (int y = box.bottom - 1; y >= box.top; --y) {
                if (m_regions.NumberAt(x, y) == number) {
                    Place(x, y, x - m_band.left, m_topFilled[Column(x)] - 1);
                }
            }
        }
    }

    // A piece as a whole, lowered until one row more would meet what has
    // fallen (the first piece to fall stays where it is).
    void DropBlock(int number) {
        const platform::Rect box = m_regions.Region(number).bounds;
        const int rows = m_anySettled ? RowsToFall(number) : 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (m_regions.NumberAt(x, y) == number) {
                    Place(x, y, x - m_band.left, y - m_band.top + rows);
                }
            }
        }
    }

    // How far the piece falls: no cell of it may pass a fallen cell below
    // it or the last row.
    int RowsToFall(int number) const {
        const platform::Rect box = m_regions.Region(number).bounds;
        int rows = m_band.bottom - box.bottom;
        for (int x = box.left; x < box.right; ++x) {
            int nearest = m_height;  // the first fallen row below, or the floor
            for (int row = m_height - 1; row >= box.top - m_band.top && rows > 0; --row) {
                const int y = row + m_band.top;
                if (y < box.bottom && m_regions.NumberAt(x, y) == number) {
                    rows = std::min(rows, nearest - row - 1);
                }
                if (Settled(x - m_band.left, row)) {
                    nearest = row;
                }
            }
        }
        return rows;
    }

    void Place(int x, int y, int column, int row) {
        if (row < 0 || row >= m_height) {
            return;
        }
        m_cells.Copy(x, y, column, row);
        m_settled[Cell(column, row)] = 1;
        m_anySettled = true;
        int& top = m_topFilled[static_cast<std::size_t>(column)];
        top = std::min(top, row);
    }

    std::size_t Column(int x) const { return static_cast<std::size_t>(x - m_band.left); }
    std::size_t Cell(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(column);
    }
    bool Settled(int column, int row) const { return m_settled[Cell(column, row)] != 0; }

    const PartRegions& m_regions;
    platform::Rect m_band;
    int m_width;
    int m_height;
    PartResults m_cells;
    // Per result column, the topmost knit cell written (the height for none).
    std::vector<int> m_topFilled;
    std::vector<std::uint8_t> m_settled;
    bool m_anySettled = false;
};

}  // namespace

PartResult DoPartConvert(const PatternCanvases& canvases, platform::Rect selection,
                         std::span<const std::uint8_t> separation, BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return {PartOutcome::Unreadable};
    }
    const std::optional<PartRegions> regions =
        PartRegions::Analyse(canvases.knit, selection, separation, true);
    if (!regions) {
        return {PartOutcome::Unchanged};
    }
    Falling falling(canvases, *regions);
    if (!falling.Made()) {
        return {PartOutcome::Unreadable};
    }
    falling.Build();
    falling.AppendTo(result);
    return {PartOutcome::Separated};
}

}  // namespace velmar
