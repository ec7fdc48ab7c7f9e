#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <array>
#include <initializer_list>

class QPainter;
class QPalette;

namespace velmar {

// The two-pixel 3-D edge that the plug-in's small controls draw around
// themselves, in the colours of the widget palette: Light, Midlight, Shadow
// and Dark play the button highlight, the 3-D light, the dark shadow and the
// button shadow.
enum class EdgeLook { Raised, Sunken };

// The edge's four colours in drawing order: outer top-left, inner top-left,
// outer bottom-right, inner bottom-right.
std::array<QColor, 4> edgeColours(EdgeLook look, const QPalette& palette);

// Draws the edge along the inside of `rect`.
void drawEdge3D(QPainter& painter, const QRect& rect, EdgeLook look, const QPalette& palette);

// The same edge as two half ellipses inscribed in `rect`: the upper-left half
// in the top-left colours, the lower-right half in the bottom-right ones.
void drawRoundEdge3D(QPainter& painter, const QRect& rect, EdgeLook look, const QPalette& palette);

// Fills the pixels from each point up to the next, leaving out the last
// point, as a pen one pixel wide draws a polyline. Segments are horizontal or
// vertical.
void drawPolyline(QPainter& painter, const QColor& colour, std::initializer_list<QPoint> points);

// The rectangle whose one-pixel outline, as QPainter draws it, runs along the
// outermost pixels of `rect`.
inline QRect outlineOf(const QRect& rect) {
    return rect.adjusted(0, 0, -1, -1);
}

}  // namespace velmar
