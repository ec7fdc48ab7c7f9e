#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <span>

namespace handykit {

// Adds to `region` every canvas cell 4-connected to `start` through non-zero
// cells; the start cell itself always belongs to it. False, `region` unchanged,
// for a non-canvas image or a start outside it.
VEK_EXPORT bool GetFloodFill(const QImage& canvas, const QPoint& start, QRegion& region);

// One row's stretch of cells: columns left up to, not including, right.
struct CellRun {
    int y = 0;
    int left = 0;
    int right = 0;
};

// The cells of `runs` as one region, united pairwise so that no union grows a
// large region a run at a time. Empty for no runs.
VEK_EXPORT QRegion UniteRuns(std::span<const CellRun> runs);

}  // namespace handykit
