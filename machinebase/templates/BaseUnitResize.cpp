#include "machinebase/StitchbedType.h"
#include "machinebase/templates/ModifySizeDialog.h"
#include "machinebase/templates/TemplateBitmaps.h"

#include <algorithm>
#include <cstring>

namespace stitchbed {
namespace {

// Fills `out` with `in` repeated from the left.
void repeatRow(const std::uint8_t* in, int inWidth, std::uint8_t* out, int outWidth) {
    for (int x = 0; x < outWidth; x += inWidth) {
        std::memcpy(out + x, in, static_cast<std::size_t>(std::min(inWidth, outWidth - x)));
    }
}

// `unit` repeated over a new bitmap of `size` with `palette`: from the left,
// and from the top row or, with the origin at the bottom, from the bottom
// row. Null when `unit` is no 8-bit bitmap or the new one cannot be made.
std::shared_ptr<QImage> tiled(const QImage* unit, QSize size, bool originAtTop,
                              const CanvasPalette& palette) {
    if (unit == nullptr || unit->isNull() || unit->format() != QImage::Format_Indexed8) {
        return nullptr;
    }
    std::shared_ptr<QImage> tile = newTemplateBitmap(size.width(), size.height(), palette);
    if (!tile) {
        return nullptr;
    }
    const int unitHeight = unit->height();
    const int height = tile->height();
    for (int y = 0; y < height; ++y) {
        const int in = originAtTop ? y % unitHeight : unitHeight - 1 - y % unitHeight;
        const int out = originAtTop ? y : height - 1 - y;
        repeatRow(unit->constScanLine(in), unit->width(), tile->scanLine(out), tile->width());
    }
    return tile;
}

bool isFuncLine(const BitmapInfoTag& entry) {
    return entry.strViewType.compare(kViewTypeFuncLine, Qt::CaseInsensitive) == 0;
}

}  // namespace

CStitchbedType::BaseUnitResize CStitchbedType::ResizeBaseUnit(std::list<BitmapInfoTag>& bitmaps,
                                                              int width, int height) {
    CModifySizeDlg dialog(width, height);
    if (dialog.exec() != QDialog::Accepted) {
        return BaseUnitResize::Cancelled;
    }
    const bool originAtTop = OriginIsTop();
    for (BitmapInfoTag& entry : bitmaps) {
        const int newWidth =
            isFuncLine(entry) && entry.pBitmap ? entry.pBitmap->width() : dialog.m_nNewWidth;
        std::shared_ptr<QImage> tile = tiled(entry.pBitmap.get(), {newWidth, dialog.m_nNewHeight},
                                             originAtTop, *GetCanvasPalette(entry.strViewType));
        if (!tile) {
            return BaseUnitResize::Failed;
        }
        entry.pBitmap = std::move(tile);
    }
    return BaseUnitResize::Confirmed;
}

}  // namespace stitchbed
