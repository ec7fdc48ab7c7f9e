// Growing and shrinking every canvas of a pattern at once.

#include "flatmachine/VelmarType.h"

#include "utility/bitmap/BitmapCopy.h"

#include <utility>

namespace velmar {

using stitchbed::CanvasInfoTag;

namespace {

const QString kPatView = u"VIEW_TYPE_PAT"_qs;

}  // namespace

// The PAT canvas holds a picture of its own size.
bool CVelmarType::StetchCanvas(const QString&, QPoint, QSize size) {
    for (const std::unique_ptr<CanvasInfoTag>& canvas : m_canvases) {
        if (canvas->pBitmap && canvas->strViewType != kPatView) {
            StretchCanvas(*canvas, size);
        }
    }
    return true;
}

// The function lines keep their columns; the PAT canvas keeps its size.
QSize CVelmarType::StretchedSize(const CanvasInfoTag& canvas, QSize cells) const {
    if (canvas.strViewType == kPatView) {
        return canvas.szCanvas;
    }
    const bool funcLine = canvas.isViewType(stitchbed::kViewTypeFuncLine);
    return canvas.szCanvas + QSize(funcLine ? 0 : cells.width(), cells.height());
}

// Cells move down by the rows added, so the pattern keeps its bottom rows
// where they were.
void CVelmarType::StretchCanvas(CanvasInfoTag& canvas, QSize cells) {
    const bool funcLine = canvas.isViewType(stitchbed::kViewTypeFuncLine);
    const QSize size = StretchedSize(canvas, cells);
    const int dx = size.width() - canvas.szCanvas.width();
    const int dy = size.height() - canvas.szCanvas.height();
    platform::Rect data = canvas.rcData;
    data.right += dx;
    data.bottom += dy;
    if (size.isEmpty() || data.isEmpty()) {
        return;
    }
    auto bitmap = std::make_unique<QImage>(size, QImage::Format_Indexed8);
    if (bitmap->isNull()) {
        return;
    }
    bitmap->setColorTable(canvas.pBitmap->colorTable());
    bitmap->fill(0);

    const std::unique_ptr<QImage> old = std::exchange(canvas.pBitmap, std::move(bitmap));
    canvas.szCanvas = size;
    canvas.rcData = data;
    for (stitchbed::FuncLineItem& item : canvas.funcItemsInUse()) {
        item.rcColumn.bottom += dy;
    }
    // The pattern width is that of the pattern canvases, never of the lines.
    if (!funcLine) {
        m_pattern.m_nCanvasWidth = static_cast<int>(data.width());
    }
    m_pattern.m_nCanvasHeight = static_cast<int>(data.height());
    FillFuncLine(&canvas, true);
    handykit::CopyBitmap(*old, *canvas.pBitmap, {0, 0, old->width(), old->height()}, QPoint(0, dy),
                         false);
}

}  // namespace velmar
