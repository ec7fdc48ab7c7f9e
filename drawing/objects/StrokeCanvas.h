#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

class QPainter;

namespace sketchkit {

// The copy of a page canvas that a stroke (air brush, rubber) sets its cells
// in while the button is held: 8-bit, from cell (0, 0), of the canvas
// rectangle's size. No cell outside it is ever set.
class VEK_EXPORT StrokeCanvas {
public:
    StrokeCanvas() = default;
    // No copy, so no cells, unless `canvas` is an 8-bit canvas.
    StrokeCanvas(const platform::Rect& canvasRect, const QImage& canvas);

    bool IsWritable() const { return !m_cells.isNull(); }
    // False, and nothing set, for a cell off the canvas.
    bool SetCell(QPoint cell, std::uint8_t code);
    // Sets the square of 2 × size − 1 cells a side centred on `centre`, as far
    // as it lies on the canvas; none for a size below 1.
    void SetSquare(QPoint centre, int size, std::uint8_t code);
    // The cells from `reach` before `centre` to `reach` after it, and one
    // more after, cut to the canvas; empty when none lies on it.
    platform::Rect BoxAround(QPoint centre, int reach) const;
    // Paints the cells under `area`, one pixel a cell.
    void Draw(QPainter& painter, const platform::Rect& area) const;

private:
    QImage m_cells;
};

// `area` grown to hold `box`. An empty box adds nothing; an empty area
// becomes the box.
VEK_EXPORT platform::Rect UniteArea(const platform::Rect& area, const platform::Rect& box);

}  // namespace sketchkit
