#pragma once

#include "platform/support/Rect.h"

#include "machinebase/MachineRecords.h"

#include <QImage>
#include <QPoint>

#include <list>
#include <optional>

namespace tarvex {

// Where the standard template pastes a new bitmap over a canvas: the cells
// the canvas held together with those of the new bitmap, both within the
// canvas's data rectangle, so that no cell of the old pattern survives beside
// the new one.
struct StandardPaste {
    platform::Rect area;
    // The area is just the new bitmap's cells: the bitmap goes in whole at
    // (0, 0), else only the area of it goes in at its place.
    bool whole = false;
};

// None when neither the canvas nor the new bitmap holds a cell there.
std::optional<StandardPaste> StandardPasteArea(const QImage& canvas, const QImage& fresh,
                                               const platform::Rect& data);

// The cell of a template's paste that the pointer holds: the first cell of
// its picture's origin row, the bottom one when the origin is at the bottom.
// A template without a picture is held at (0, 0).
QPoint TemplateHoldCell(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool originIsTop);

}  // namespace tarvex
