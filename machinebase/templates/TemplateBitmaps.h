#pragma once

#include "machinebase/MachineRecords.h"
#include "platform/support/Rect.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace stitchbed {

// A new `width` x `height` template bitmap of 8-bit cells, all 0, with the
// canvas `palette`; null when the size is empty or beyond the largest canvas.
std::shared_ptr<QImage> newTemplateBitmap(int width, int height, const CanvasPalette& palette);

// The list entry of a template bitmap for the canvas of `viewType`.
inline BitmapInfoTag templateEntry(std::shared_ptr<QImage> bitmap, QString viewType) {
    BitmapInfoTag entry;
    entry.pBitmap = std::move(bitmap);
    entry.strViewType = std::move(viewType);
    return entry;
}

// Puts `cells`, the bitmap's rows back to back, into the 8-bit `bitmap`;
// false, with the bitmap unchanged, when there are fewer cells than it has.
bool putTemplateCells(QImage& bitmap, std::span<const std::uint8_t> cells);

// The cells of `rect` of the 8-bit `canvas`, rows back to back; none when
// the rectangle is empty or does not lie inside the canvas.
std::optional<QByteArray> takeTemplateCells(const QImage& canvas, const platform::Rect& rect);

// The bytes of a byte array as cells.
inline std::span<const std::uint8_t> cellsOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

}  // namespace stitchbed
