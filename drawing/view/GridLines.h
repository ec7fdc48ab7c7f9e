#pragma once

#include "drawing/view/LineLayer.h"
#include "drawing/zoom/ZoomState.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QPoint>
#include <QRgb>
#include <QSize>

#include <vector>

namespace sketchkit {

enum class GridPen {
    Small,  // between cells
    Big,    // every big-grid step
    Edge,   // an edge of the data rectangle
};

// One grid line, along the left edge of a column or the top edge of a row.
struct GridLine {
    bool vertical;
    int cell;
    GridPen pen;

    bool operator==(const GridLine&) const = default;
};

// The grid over `cells`: a line before every column and row but column and
// row 0, vertical lines first. The data rectangle's edges take the edge pen;
// big-grid columns are counted from column 0, big-grid rows from the top or,
// with the origin at the bottom, from the data rectangle's height. A big grid
// of 0 or less draws no big lines that way.
VEK_EXPORT std::vector<GridLine> gridLines(const platform::Rect& cells, const platform::Rect& data,
                                           QSize bigGrid, bool originIsTop);

struct GridColours {
    QRgb small;
    QRgb big;
    QRgb edge;
};

// Adds the lines, one pixel wide across `cells`, to the layer of a frame of
// `frame` pixels that shows the device pixels from `origin` on.
VEK_EXPORT void addGridLines(LineLayer& layer, const std::vector<GridLine>& lines,
                             const platform::Rect& cells, QPoint origin, QSize frame,
                             const CellMapping& mapping, const GridColours& colours);

}  // namespace sketchkit
