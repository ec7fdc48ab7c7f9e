#pragma once

#include "machinebase/MachineRecords.h"
#include "platform/support/Export.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace stitchbed {

// Makes the blank bitmaps of new canvases; machine types use it for every
// canvas they create.
class VEK_EXPORT CBaseShapeFactory {
public:
    // An 8-bit bitmap of width by height cells, every cell `index`, carrying
    // `palette`. Null, after a journal line, when the size is empty or beyond
    // the canvas limit, or when the memory cannot be had.
    static std::unique_ptr<QImage> NoShape(std::uint32_t width, std::uint32_t height,
                                           const CanvasPalette* palette, std::uint8_t index);
};

}  // namespace stitchbed
