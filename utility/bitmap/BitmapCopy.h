#pragma once

#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <span>

namespace handykit {

// Copies the canvas cells of `rect` (clipped to the source) so that its top-left
// lands on `point` of the target; cells falling outside the target are skipped.
// With `protect`, source cells above 200 are not copied and target cells above
// 200 are not overwritten. Nothing happens unless both are 8-bit canvases.
VEK_EXPORT void CopyBitmap(const QImage& source, QImage& target, const platform::Rect& rect,
                           const QPoint& point, bool protect);

// The same over raw buffers of one byte per cell, rows back to back; `protect`
// only skips source cells above 200. Nothing happens when a buffer is smaller
// than its size says.
VEK_EXPORT void CopyBitmapData(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                               const platform::Rect& rect, const QSize& sourceSize,
                               const QPoint& point, const QSize& targetSize, bool protect);

// Results of MoveBitmap, numbered as the imaging library's status codes.
inline constexpr int MoveDone = 0;
inline constexpr int MoveNothingToDo = 1;
inline constexpr int MoveInvalidBitmap = 2;

// Moves the cells of `rect` (clipped to the canvas) so that its top-left lands on
// `point`, clearing each moved cell's old place to 0 when `clear` is set; cells
// moved outside the canvas are dropped. Overlapping moves are safe.
VEK_EXPORT int MoveBitmap(QImage& canvas, const platform::Rect& rect, const QPoint& point,
                          bool clear);

}  // namespace handykit
