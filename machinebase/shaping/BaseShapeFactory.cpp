/*
 * Turns a size, a palette and a fill index into an owned 8-bit image. A refused size, a null
 * palette and a failed allocation all leave the image null, so one check after the allocation
 * reports them together and returns nullptr.
 */
#include "machinebase/shaping/BaseShapeFactory.h"

#include "machinebase/CanvasLimits.h"
#include "platform/journal/Journal.h"
#include "platform/memory/LargeBlocks.h"

#include <cstring>

namespace stitchbed {

std::unique_ptr<QImage> CBaseShapeFactory::NoShape(std::uint32_t width, std::uint32_t height,
                                                   const CanvasPalette* palette,
                                                   std::uint8_t index) {
    // Widened before multiplying, because UINT32_MAX squared wraps to 1 in 32 bits and would pass
    // as a tiny canvas.
    const bool allowed =
        width > 0 && height > 0 &&
        std::uint64_t{width} * height <= static_cast<std::uint64_t>(kMaxCanvasCells);
    auto bitmap = std::make_unique<QImage>();
    if (allowed && palette) {
        *bitmap = platform::newZeroedImage(QSize(static_cast<int>(width), static_cast<int>(height)),
                                           QImage::Format_Indexed8);
    }
    if (bitmap->isNull()) {
        platform::String_Print(u"BaseShapeFactory"_qs, __LINE__, platform::kJournalError,
                               u"NoShape err."_qs);
        return nullptr;
    }
    bitmap->setColorTable(palette->colorTable());
    // The memory comes zeroed, so index 0 needs no pass. Filling row by row respects scan lines
    // that are padded beyond `width`.
    if (index != 0) {
        for (int y = 0; y < bitmap->height(); ++y) {
            std::memset(bitmap->scanLine(y), index, width);
        }
    }
    return bitmap;
}

}  // namespace stitchbed
