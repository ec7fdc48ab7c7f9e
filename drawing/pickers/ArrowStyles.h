#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

namespace sketchkit {

// The line caps that drawing objects store at the ends of a line: the
// anchor caps 16 to 20 and two heads of our own.
enum LineCap : int {
    kNoAnchorCap = 16,
    kSquareAnchorCap = 17,
    kRoundAnchorCap = 18,
    kDiamondAnchorCap = 19,
    kArrowAnchorCap = 20,
    kOpenArrowCap = 241,
    kStealthArrowCap = 242,
};

// The arrow styles that the arrow picker offers: 0 "No Arrow", 1 "Arrow",
// 2 "Open Arrow", 3 "Stealth Arrow", 4 "Diamond Arrow", 5 "Oval Arrow".
inline constexpr int kArrowStyleCount = 6;

// The cap of `style`; a style outside 1 to 5 has none (16).
VEK_EXPORT int ArrowStyleToLineCap(int style);
// The style that shows `cap`; a cap without one (16, 17 and any unknown
// code) shows "No Arrow" (0).
VEK_EXPORT int LineCapToArrowStyle(int cap);
// The base text that names `style` (its tool tip); empty outside 0 to 5.
VEK_EXPORT QString ArrowStyleName(int style);

// Draws the head `cap` at `tip` of a line that comes from `from`, `size`
// pixels long, in the painter's pen colour: filled heads and anchors in that
// colour, the open arrow as two strokes. The anchors sit centred on the tip,
// the heads end at it. Caps 16 and unknown codes draw nothing.
VEK_EXPORT void PaintLineCap(QPainter& painter, int cap, QPointF from, QPointF tip, qreal size);

// The picture of `style` that picker and grid show: a black line with the
// style's head at its right end, 22 × 18 pixels on a transparent ground.
VEK_EXPORT QImage ArrowImage(int style);

}  // namespace sketchkit
