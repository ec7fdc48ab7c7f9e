#include "app/views/ColorSearch.h"

#include <algorithm>
#include <cstdint>

namespace tarvex {
namespace {

// Cell number n of an area counts row by row from its top-left cell.
class AreaCells {
public:
    AreaCells(const QImage& canvas, const platform::Rect& area, int colour)
        : m_canvas(canvas), m_area(area), m_colour(colour) {}

    std::int64_t Count() const { return m_area.width() * m_area.height(); }
    std::int64_t NumberOf(QPoint cell) const {
        return (std::int64_t{cell.y()} - m_area.top) * m_area.width() +
               (std::int64_t{cell.x()} - m_area.left);
    }
    QPoint CellOf(std::int64_t number) const {
        return {m_area.left + static_cast<int>(number % m_area.width()),
                m_area.top + static_cast<int>(number / m_area.width())};
    }
    // The first number from `first` to `last` (both included, stepping
    // towards `last`) whose cell has the colour.
    std::optional<std::int64_t> FirstMatch(std::int64_t first, std::int64_t last) const {
        const std::int64_t step = first <= last ? 1 : -1;
        for (std::int64_t n = first; n != last + step; n += step) {
            const QPoint cell = CellOf(n);
            if (m_canvas.constScanLine(cell.y())[cell.x()] == m_colour) {
                return n;
            }
        }
        return std::nullopt;
    }

private:
    const QImage& m_canvas;
    platform::Rect m_area;
    int m_colour;
};

}  // namespace

std::optional<QPoint> FindColorCell(const QImage& canvas, const tagFindColor& find) {
    if (find.area.isEmpty()) {
        return std::nullopt;
    }
    const AreaCells cells(canvas, find.area, find.colour);
    const std::int64_t count = cells.Count();
    const std::int64_t start = cells.NumberOf(find.position);
    std::optional<std::int64_t> found;
    if (find.direction == kFindNext) {
        // After the start to the end, then from the first cell up to the start.
        if (start + 1 < count) {
            found = cells.FirstMatch(std::max<std::int64_t>(start + 1, 0), count - 1);
        }
        if (!found && start > 0) {
            found = cells.FirstMatch(0, std::min(start, count) - 1);
        }
    } else {
        if (start > 0) {
            found = cells.FirstMatch(std::min(start, count) - 1, 0);
        }
        if (!found && start + 1 < count) {
            found = cells.FirstMatch(count - 1, std::max<std::int64_t>(start + 1, 0));
        }
    }
    if (!found) {
        return std::nullopt;
    }
    return cells.CellOf(*found);
}

}  // namespace tarvex
