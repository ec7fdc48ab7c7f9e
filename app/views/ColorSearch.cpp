#include "app/views/ColorSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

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

std::vector<std::uint8_t> CollectColors(const QImage& canvas, const platform::Rect& area) {
    std::vector<std::uint8_t> colours;
    const platform::Rect cells = area.intersected({0, 0, canvas.width(), canvas.height()});
    if (canvas.format() != QImage::Format_Indexed8 || cells.isEmpty()) {
        return colours;
    }
    // Read row by row, which the memory likes, noting for each code the
    // first cell in column order.
    constexpr std::int64_t kUnmet = std::numeric_limits<std::int64_t>::max();
    std::array<std::int64_t, 256> first{};
    first.fill(kUnmet);
    for (int y = cells.top; y < cells.bottom; ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = cells.left; x < cells.right; ++x) {
            std::int64_t& met = first.at(row[x]);
            met = std::min(met, std::int64_t{x} * cells.height() + y);
        }
    }
    for (int code = 0; code < 256; ++code) {
        if (first.at(static_cast<std::size_t>(code)) != kUnmet) {
            colours.push_back(static_cast<std::uint8_t>(code));
        }
    }
    std::sort(colours.begin(), colours.end(),
              [&first](std::uint8_t a, std::uint8_t b) { return first.at(a) < first.at(b); });
    return colours;
}

}  // namespace tarvex
