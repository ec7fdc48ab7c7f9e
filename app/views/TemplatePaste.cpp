/*
 * Works out the area in which a new bitmap replaces an old pattern, and the cell by which a
 * template is held.
 */
#include "app/views/TemplatePaste.h"

#include "machinebase/BitmapList.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>

namespace tarvex {

std::optional<StandardPaste> StandardPasteArea(const QImage& canvas, const QImage& fresh,
                                               const platform::Rect& data) {
    // Both start as the data rectangle, which bounds the search for cells.
    platform::Rect old = data;
    platform::Rect made = data;
    const bool held = handykit::GetBitmapRect(canvas, old);
    const bool holds = handykit::GetBitmapRect(fresh, made);
    if (!held && !holds) {
        return std::nullopt;
    }
    platform::Rect area = held ? old : made;
    if (held && holds) {
        area = {std::min(old.left, made.left), std::min(old.top, made.top),
                std::max(old.right, made.right), std::max(old.bottom, made.bottom)};
    }
    // Old cells in (2, 2, 6, 6) and new ones in (0, 0, 8, 8) join to the new rectangle, so whole
    // is true; old cells reaching to 9 would make it false.
    return StandardPaste{.area = area, .whole = area == made};
}

QPoint TemplateHoldCell(std::list<stitchbed::BitmapInfoTag>& bitmaps, bool originIsTop) {
    const std::shared_ptr<QImage> picture =
        stitchbed::GetBitmapView(bitmaps, stitchbed::kViewTypeInvalid.toString(), false);
    return originIsTop || !picture ? QPoint(0, 0) : QPoint(0, picture->height() - 1);
}

}  // namespace tarvex
