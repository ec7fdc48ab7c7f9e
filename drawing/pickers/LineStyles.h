#pragma once

#include "platform/support/Export.h"

#include <QRect>
#include <QString>

class QPainter;

namespace sketchkit {

// The dash styles that the line-style list offers, numbered as drawing
// objects store them: solid, dash, dot, dash dot, dash dot dot, then the
// dash dot dot dot and the three round-capped styles.
inline constexpr int kLineStyleCount = 9;

// The base text that names `style` (its tool tip); empty outside the table.
VEK_EXPORT QString LineStyleName(int style);

// A black line 3 pixels wide in `style` from the left to the right edge of
// `area`, through its vertical middle.
VEK_EXPORT void PaintLineSample(QPainter& painter, const QRect& area, int style);

}  // namespace sketchkit
