/*
 * Draws the icons of a canvas's colour codes into a frame, one for each visible cell. paint()
 * narrows the cells down to those that are on the canvas and own pixels of the frame, fills their
 * area with the background, and then puts an icon on each cell within the data area whose code is
 * not 0. Scaled icons are kept between calls, as neighbouring cells often share a code and size.
 */
#include "drawing/view/CellIconPainter.h"

#include <QPainter>

#include <algorithm>

namespace sketchkit {
namespace {

// Lets scaledIcon() return a reference even when there is no icon to give.
const QImage kNoIcon;
// Enough for two sizes of every icon at one zoom (a cell of a fractional
// zoom may be a pixel wider or higher than the next).
constexpr std::size_t kMostScaledIcons = 4 * 256;

// The cells of `cells` that own pixels of a frame of `length` pixels from
// `origin` on, along one axis.
std::pair<int, int> shownCells(std::int64_t origin, int length, int first, int end,
                               const CellMapping& mapping) {
    // The result is half-open: the cell of the last pixel, at origin + length - 1, is still
    // included, hence the + 1. The comparison is made in 64 bits before narrowing to int.
    const auto from = std::max<std::int64_t>(first, mapping.toCell(origin));
    const auto to = std::min<std::int64_t>(end, mapping.toCell(origin + length - 1) + 1);
    // When nothing is visible the end may lie before the start; raising it to `from` gives an
    // empty range.
    return {static_cast<int>(from), static_cast<int>(std::max(from, to))};
}

}  // namespace

// The reference holds only until the next call, which may empty the cache. A code beyond the
// icons, or one with a null icon, gives a null image.
const QImage& CellIconPainter::scaledIcon(std::span<const QImage> icons, std::uint8_t index,
                                          QSize size) {
    if (index >= icons.size() || icons[index].isNull()) {
        return kNoIcon;
    }
    const QImage& icon = icons[index];
    // QImage changes its cacheKey when its content changes, so an altered icon is not served from
    // an old scaled copy.
    const auto key = std::make_tuple(icon.cacheKey(), size.width(), size.height());
    auto found = m_scaled.find(key);
    if (found == m_scaled.end()) {
        // Drops everything at once when 1024 images are held; those still in use are simply scaled
        // again.
        if (m_scaled.size() >= kMostScaledIcons) {
            m_scaled.clear();
        }
        found = m_scaled.emplace(key, icon.scaled(size)).first;
    }
    return found->second;
}

void CellIconPainter::paint(QImage& frame, QPoint origin, const CellMapping& mapping,
                            const QImage& canvas, const platform::Rect& cells,
                            const platform::Rect& data, std::span<const QImage> icons,
                            const QColor& background, QPoint canvasOrigin) {
    const platform::Rect inside =
        cells.intersected({canvasOrigin.x(), canvasOrigin.y(), canvasOrigin.x() + canvas.width(),
                           canvasOrigin.y() + canvas.height()});
    const auto [left, right] =
        shownCells(origin.x(), frame.width(), inside.left, inside.right, mapping);
    const auto [top, bottom] =
        shownCells(origin.y(), frame.height(), inside.top, inside.bottom, mapping);
    if (left >= right || top >= bottom) {
        return;
    }
    const auto toFrame = [&mapping](int cell, int frameOrigin) {
        return static_cast<int>(mapping.toDevice(cell) - frameOrigin);
    };
    QPainter painter(&frame);
    // A QRect made from two points includes the second one, so 1 is taken off the start of the
    // cell after the last.
    painter.fillRect(QRect(QPoint(toFrame(left, origin.x()), toFrame(top, origin.y())),
                           QPoint(toFrame(right, origin.x()) - 1, toFrame(bottom, origin.y()) - 1)),
                     background);
    // The data area limits only the icons; the background above also covers cells beyond it.
    const int iconRight = std::min(right, data.right);
    const int iconBottom = std::min(bottom, data.bottom);
    for (int y = top; y < iconBottom; ++y) {
        // Shifted by the canvas's origin, so that the row can be indexed with cell numbers: with
        // an origin of 3, cell 5 reads byte 2. This needs a canvas of one byte per pixel.
        const uchar* indexes = canvas.constScanLine(y - canvasOrigin.y()) - canvasOrigin.x();
        const int y0 = toFrame(y, origin.y());
        // Taken from the edges of two neighbouring cells and not from a fixed size, so at a
        // fractional zoom the icons still meet without gaps.
        const int height = toFrame(y + 1, origin.y()) - y0;
        for (int x = left; x < iconRight; ++x) {
            if (indexes[x] == 0) {
                continue;
            }
            const int x0 = toFrame(x, origin.x());
            const QSize size(toFrame(x + 1, origin.x()) - x0, height);
            const QImage& icon = scaledIcon(icons, indexes[x], size);
            if (!icon.isNull()) {
                painter.drawImage(x0, y0, icon);
            }
        }
    }
}

}  // namespace sketchkit
