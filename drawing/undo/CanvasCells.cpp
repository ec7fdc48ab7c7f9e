#include "drawing/undo/CanvasCells.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/DrawObj.h"
#include "utility/bitmap/BitmapCopy.h"

#include <QPainter>

namespace sketchkit::canvascells {

bool IsFunctionLine(const stitchbed::CanvasInfoTag& canvas) {
    return canvas.strViewType.compare(u"VIEW_TYPE_FUNC_LINE", Qt::CaseInsensitive) == 0;
}

platform::Rect EmbedRect(const CDrawObj& object, QSize canvasSize) {
    const platform::Rect cells = object.GetRect().normalized();
    const int width = object.GetLineWidth();
    return platform::Rect{cells.left - width, cells.top - width, cells.right + width,
                          cells.bottom + width}
        .intersected({0, 0, canvasSize.width(), canvasSize.height()});
}

QImage SaveArea(const QImage& canvas, const platform::Rect& rect) {
    return canvas.copy(rect.toQRect());
}

void RestoreArea(const QImage& saved, QImage& canvas, QPoint topLeft, bool functionLine) {
    CopyBitmap(saved, canvas, {0, 0, saved.width(), saved.height()}, topLeft, functionLine);
}

void RestoreArea(CDrawDoc& document, int page, const QImage& saved, QPoint topLeft) {
    stitchbed::CanvasInfoTag* canvas = document.GetCanvasInfo(page);
    if (canvas != nullptr && canvas->pBitmap && !saved.isNull()) {
        RestoreArea(saved, *canvas->pBitmap, topLeft, IsFunctionLine(*canvas));
    }
}

void DrawIntoCanvas(CDrawDoc& document, int page, const platform::Rect& rect, CDrawObj& object,
                    const DocumentView* shieldView) {
    const QImage* canvas = document.GetCanvas(page);
    if (canvas == nullptr || rect.isEmpty()) {
        return;
    }
    const QImage original = canvas->copy(rect.toQRect()).convertToFormat(QImage::Format_ARGB32);
    QImage drawn = original;
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.translate(-rect.left, -rect.top);
        object.Draw(painter);
        if (const auto shield = document.GetShieldBitmap(shieldView, page, rect, false)) {
            painter.drawImage(QPoint(shield->place.left, shield->place.top), shield->image);
        }
    }
    document.CopyCanvasForm24Bmp({rect.left, rect.top}, page, drawn, &original);
}

}  // namespace sketchkit::canvascells
