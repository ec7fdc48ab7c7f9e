#pragma once

#include "platform/support/Export.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace prefsmith {

// Where small windows open: at the cursor, or at one of nine places inside a
// reference window. The arithmetic is kept apart from the windows it moves.

// The top-left corner of a window of `window` size opened at `cursor`, pushed
// left and up so that it ends at the screen's right edge `screenRight` and the
// usable area's bottom edge `usableBottom`; it is not kept from going past the
// left or top edge. None when the cursor is in the screen's first column or row.
VEK_EXPORT std::optional<QPoint> cursorPlacement(QPoint cursor, QSize window, int screenRight,
                                                 int usableBottom);

// The top-left corner of a dialog of outer size `dialog` placed inside
// `referenceClient` (screen coordinates) at `position`: 1 top centre, 2 top
// right, 3 middle left, 4 centre, 5 middle right, 6 bottom left, 7 bottom
// centre, 8 bottom right, any other value top left. A dialog larger than the
// reference gets negative offsets.
VEK_EXPORT QPoint dialogPlacement(const QRect& referenceClient, QSize dialog, int position);

// Opens `window` (null: nothing) at the cursor, shown and raised, unless the
// cursor is in the screen's first column or row.
VEK_EXPORT void MoveWindowToCursor(QWidget* window);

// Moves `dialog` to `position` inside the client area of `reference`; either
// null: nothing.
VEK_EXPORT void MoveDialog(QWidget* reference, QWidget* dialog, int position);

}  // namespace prefsmith
