#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

namespace handykit {

// The index of one canvas cell; 0 for a null or non-canvas image or a cell
// outside it.
VEK_EXPORT std::uint8_t GetPixelColor(const QImage& canvas, int x, int y);

// Shrinks `area` (first clipped to the picture) to the cells with content:
// canvas indices other than 0, 24-bit colours other than black, 32-bit values
// other than 0. False, `area` unchanged, when none has content or the format
// is another.
VEK_EXPORT bool GetBitmapRect(const QImage& picture, platform::Rect& area);

// The content rectangle of a whole canvas; with `protect`, indices above 200 do
// not count. False, `rect` unchanged, when nothing counts.
VEK_EXPORT bool GetBitmapDataRect(const QImage& canvas, platform::Rect& rect, bool protect);

// Shrinks `area` (first clipped to the canvas) to the cells of one index.
VEK_EXPORT bool GetBitmapRectByPixel(const QImage& canvas, std::uint8_t index,
                                     platform::Rect& area);

// The run of the point's index through the point along its row, as (first x, y,
// one past the last x, y). False, `line` unchanged, for a point outside the canvas.
VEK_EXPORT bool GetBitmapLineByPixel(const QImage& canvas, const QPoint& point,
                                     platform::Rect& line);
// The same down the point's column, as (x, first y, x, one past the last y).
VEK_EXPORT bool GetBitmapColumnByPixel(const QImage& canvas, const QPoint& point,
                                       platform::Rect& column);

}  // namespace handykit
