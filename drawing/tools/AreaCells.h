#pragma once

#include "drawing/dialogs/ShadowOptions.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QSize>

#include <optional>

// The cells of the click tool's whole-area edits, apart from any view.

namespace sketchkit {

// The cells of `range` of the 8-bit `canvas` scaled to `size` by the nearest
// cell (no blending), in the canvas's colours. Null for an empty size or
// range, or a canvas that is not 8-bit.
VEK_EXPORT QImage StretchCells(const QImage& canvas, const platform::Rect& range, QSize size);

// A shadow's cells: the area it touches with the cells before and after.
struct ShadowEdit {
    platform::Rect area;
    QImage before;
    QImage after;
};

// The unit step of shadow direction 1 to 8; none for any other code.
VEK_EXPORT std::optional<QPoint> ShadowStep(int direction);

// Shadows the base colours of `options` in `range` of the 8-bit `canvas`
// towards `direction`: every edge cell of a base colour casts "Needles"
// cells of its shadow colour, "Interval" cells off, onto the cells that the
// slot's override colour (when checked) holds. The area is cut to `data`;
// later slots win. None when no base colour lies in the range, for an
// unknown direction or when the area is empty.
VEK_EXPORT std::optional<ShadowEdit> ShadowCells(const QImage& canvas, const platform::Rect& range,
                                                 const platform::Rect& data,
                                                 const ShadowOptions& options, int direction);

}  // namespace sketchkit
