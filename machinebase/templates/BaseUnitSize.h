#pragma once

#include "machinebase/templates/TemplateFile.h"

#include <QSize>

#include <cstdint>

namespace stitchbed {

// Why a new size of a base unit is refused, checked in this order.
enum class BaseUnitSizeRefusal {
    None,
    // The new width is smaller than the old one.
    Narrower,
    // The new height is smaller than the old one.
    Lower,
    // The new size has more cells than a canvas may have.
    BeyondCanvas,
};

// Whether a base unit of `oldSize` may be tiled to `newSize`: it may only
// grow, and no further than a canvas.
inline BaseUnitSizeRefusal checkBaseUnitSize(QSize oldSize, QSize newSize) {
    if (newSize.width() < oldSize.width()) {
        return BaseUnitSizeRefusal::Narrower;
    }
    if (newSize.height() < oldSize.height()) {
        return BaseUnitSizeRefusal::Lower;
    }
    if (newSize.width() < 0 || newSize.height() < 0 ||
        !templateCellCount(static_cast<std::uint64_t>(newSize.width()),
                           static_cast<std::uint64_t>(newSize.height()))) {
        return BaseUnitSizeRefusal::BeyondCanvas;
    }
    return BaseUnitSizeRefusal::None;
}

}  // namespace stitchbed
