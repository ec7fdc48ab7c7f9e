#pragma once

#include "platform/support/Export.h"

#include <QPainterPath>
#include <QPoint>
#include <QPointF>

#include <span>
#include <vector>

namespace sketchkit {

// The smooth curve drawn through `points` in order: a cardinal spline of
// tension 0.5, one cubic Bézier segment from each point to the next, the
// tangent at a point parallel to the chord of its neighbours.
VEK_EXPORT QPainterPath CardinalCurve(std::span<const QPointF> points);

// The cubic spline that measures a curve's box and hit area: a tangent per
// point from ten Jacobi steps on the chord-weighted system, each segment then
// sampled in steps of about 8 cells (at least one) and truncated to cells.
// Each segment gives its start point and one point per step, so joints
// repeat. Nothing for fewer than 2 points.
VEK_EXPORT std::vector<QPoint> SplinePoints(std::span<const QPoint> points);

}  // namespace sketchkit
