/*
 * Builds the grid in two steps: `gridLines` picks the cell boundaries and a pen for each, and
 * `addGridLines` maps them to frame pixels and adds them to the layer in the pen's colour. The
 * list between them holds cell numbers only, so it does not depend on zoom or scroll position.
 */
#include "drawing/view/GridLines.h"

#include <algorithm>

namespace sketchkit {
namespace {

// Testing the step first keeps a step of 0 out of the division.
bool onStep(int position, int step) {
    return step > 0 && position % step == 0;
}

// A device position as a frame position, limited to 0 to `length`.
int toFrame(std::int64_t device, int origin, int length) {
    // Clamped while still 64 bits wide, so that the narrowing cannot overflow.
    return static_cast<int>(std::clamp<std::int64_t>(device - origin, 0, length));
}

}  // namespace

std::vector<GridLine> gridLines(const platform::Rect& cells, const platform::Rect& data,
                                QSize bigGrid, bool originIsTop) {
    std::vector<GridLine> lines;
    lines.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, cells.width()) +
                                           std::max<std::int64_t>(0, cells.height())));
    for (int x = std::max(cells.left, 1); x < cells.right; ++x) {
        GridPen pen = GridPen::Small;
        // Tested before the big grid, so a boundary that is both gets the edge pen.
        if (x == data.right || x == data.left) {
            pen = GridPen::Edge;
        } else if (onStep(x, bigGrid.width())) {
            pen = GridPen::Big;
        }
        lines.push_back({true, x, pen});
    }
    const auto dataHeight = static_cast<int>(data.height());
    for (int y = std::max(cells.top, 1); y < cells.bottom; ++y) {
        GridPen pen = GridPen::Small;
        if (y == data.bottom || y == data.top) {
            // With the origin at the bottom, a data height of 25 and a step of 10, rows 5 and 15
            // are big (25 - 5 = 20). Row 35 is too, as -10 leaves no remainder.
            pen = GridPen::Edge;
        } else if (onStep(originIsTop ? y : dataHeight - y, bigGrid.height())) {
            pen = GridPen::Big;
        }
        lines.push_back({false, y, pen});
    }
    return lines;
}

void addGridLines(LineLayer& layer, const std::vector<GridLine>& lines, const platform::Rect& cells,
                  QPoint origin, QSize frame, const CellMapping& mapping,
                  const GridColours& colours) {
    const int width = frame.width();
    const int height = frame.height();
    const int left = toFrame(mapping.toDevice(cells.left), origin.x(), width);
    const int right = toFrame(mapping.toDevice(cells.right), origin.x(), width);
    const int top = toFrame(mapping.toDevice(cells.top), origin.y(), height);
    const int bottom = toFrame(mapping.toDevice(cells.bottom), origin.y(), height);
    for (const GridLine& line : lines) {
        const QRgb colour = line.pen == GridPen::Edge  ? colours.edge
                            : line.pen == GridPen::Big ? colours.big
                                                       : colours.small;
        const std::int64_t device = mapping.toDevice(line.cell);
        if (line.vertical) {
            const std::int64_t x = device - origin.x();
            // Lines outside the frame are dropped, not clamped like the ends above, which would
            // pile them up on the frame's border.
            if (x >= 0 && x < width) {
                layer.addColumn(static_cast<int>(x), top, bottom, colour);
            }
        } else {
            const std::int64_t y = device - origin.y();
            if (y >= 0 && y < height) {
                layer.addRow(static_cast<int>(y), left, right, colour);
            }
        }
    }
}

}  // namespace sketchkit
