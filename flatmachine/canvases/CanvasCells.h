#pragma once

#include "machinebase/StitchbedType.h"

#include <QImage>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

// Reading the cells of the machine's canvases without ever leaving their
// bitmaps.
namespace velmar {

inline constexpr QStringView kViewTypeKnit = u"VIEW_TYPE_KNIT";
inline constexpr QStringView kViewTypeIntarsia = u"VIEW_TYPE_INTARSIA";
inline constexpr QStringView kViewTypeJacquard = u"VIEW_TYPE_JACQUARD";

// The bitmap of `canvas` when its cells can be read (8-bit indexed), else
// nullptr.
inline const QImage* CellBitmap(const stitchbed::CanvasInfoTag& canvas) {
    const QImage* bitmap = canvas.pBitmap.get();
    if (bitmap == nullptr || bitmap->isNull() || bitmap->format() != QImage::Format_Indexed8) {
        return nullptr;
    }
    return bitmap;
}

// The cells of row `y` of a cell bitmap; none for a row it does not have.
inline std::span<const std::uint8_t> CellRow(const QImage& bitmap, int y) {
    if (y < 0 || y >= bitmap.height()) {
        return {};
    }
    return {bitmap.constScanLine(y), static_cast<std::size_t>(bitmap.width())};
}

// The cell at `x` of a row; 0 beyond it.
inline std::uint8_t CellAt(std::span<const std::uint8_t> row, std::size_t x) {
    return x < row.size() ? row[x] : 0;
}

enum class CanvasLookup {
    Missing,     // the machine has no canvas of one of the view types
    Unreadable,  // one of the canvases has no bitmap of readable cells
    Readable,    // every canvas has one (CellBitmap is not nullptr)
};

// The first canvas of each of `viewTypes`, in that order.
template <std::size_t N>
CanvasLookup FindReadableCanvases(stitchbed::CStitchbedType& machine,
                                  const std::array<QStringView, N>& viewTypes,
                                  std::array<const stitchbed::CanvasInfoTag*, N>& canvases) {
    for (std::size_t k = 0; k < N; ++k) {
        stitchbed::CanvasInfoTag* canvas = nullptr;
        if (!machine.GetCanvasInfo(canvas, viewTypes[k].toString())) {
            return CanvasLookup::Missing;
        }
        canvases[k] = canvas;
    }
    const bool readable = std::ranges::all_of(
        canvases, [](const stitchbed::CanvasInfoTag* canvas) { return CellBitmap(*canvas); });
    return readable ? CanvasLookup::Readable : CanvasLookup::Unreadable;
}

}  // namespace velmar
