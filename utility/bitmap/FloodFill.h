#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

// Adds to `region` every canvas cell 4-connected to `start` through non-zero
// cells; the start cell itself always belongs to it. False, `region` unchanged,
// for a non-canvas image or a start outside it.
VEK_EXPORT bool GetFloodFill(const QImage& canvas, const QPoint& start, QRegion& region);
