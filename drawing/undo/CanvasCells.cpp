/*
 * Carries rectangles of cells out of a canvas and back, and paints drawing objects into a page's
 * cells. DrawIntoCanvas works in colours: it makes a 32-bit picture of the target cells, paints
 * the object on a copy and hands both pictures to the document, which writes the result back. No
 * state is kept between calls.
 */
#include "drawing/undo/CanvasCells.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/DrawObj.h"
#include "utility/bitmap/BitmapCopy.h"
#include "utility/bitmap/PoolPainting.h"

#include <QPainter>

namespace sketchkit::canvascells {
namespace {

// The cells of `rect` of an 8-bit canvas in 32-bit colours with alpha, as
// Qt converts them: Qt converts the 256 indexes once, with the canvas's
// colour table, and each cell looks its colour up. Qt's own conversion of
// a stroke's box hands its rows to its thread pool, whose wake-ups cost
// more than the look-ups do.
QImage ColoursOf(const QImage& canvas, const QRect& rect) {
    // Pixel n of this one-row image holds index n, so once converted, column n is the colour of
    // code n.
    QImage indexes(256, 1, QImage::Format_Indexed8);
    indexes.setColorTable(canvas.colorTable());
    for (int index = 0; index < 256; ++index) {
        indexes.scanLine(0)[index] = static_cast<uchar>(index);
    }
    const QImage table = indexes.convertToFormat(QImage::Format_ARGB32);
    const auto* colourOf = reinterpret_cast<const QRgb*>(table.constScanLine(0));
    QImage colours(rect.size(), QImage::Format_ARGB32);
    if (colours.isNull() || table.isNull()) {
        return {};
    }
    const int width = colours.width();
    for (int y = 0; y < colours.height(); ++y) {
        // Nothing is clipped here: the caller must pass an 8-bit canvas that holds the whole of
        // `rect`, as the cellsInside test in DrawIntoCanvas ensures.
        const uchar* cells = canvas.constScanLine(rect.top() + y) + rect.left();
        auto* row = reinterpret_cast<QRgb*>(colours.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = colourOf[cells[x]];
        }
    }
    return colours;
}

}  // namespace

bool IsFunctionLine(const stitchbed::CanvasInfoTag& canvas) {
    return canvas.strViewType.compare(u"VIEW_TYPE_FUNC_LINE", Qt::CaseInsensitive) == 0;
}

// With a line width of 2, cells 10 to 20 across become 8 to 22; on a canvas 21 cells wide the
// right edge is then cut to 21.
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
    handykit::CopyBitmap(saved, canvas, {0, 0, saved.width(), saved.height()}, topLeft,
                         functionLine);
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
    const QRect cells = rect.toQRect();
    const bool cellsInside =
        canvas->format() == QImage::Format_Indexed8 && canvas->rect().contains(cells);
    // QImage::copy accepts a rectangle that reaches past the canvas; the direct look-up does not.
    const QImage original = cellsInside
                                ? ColoursOf(*canvas, cells)
                                : canvas->copy(cells).convertToFormat(QImage::Format_ARGB32);
    const auto shield = document.GetShieldBitmap(shieldView, page, rect, false);
    // The images share pixels until the painter writes to `drawn`, which then detaches, so
    // `original` keeps the state before drawing.
    QImage drawn = original;
    // The lambda holds locals by reference and `drawn` is read right afterwards, so this call must
    // not return before the painting is done.
    handykit::paintOnPoolThread([&] {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Object and shield are placed in canvas cells: with `rect` starting at (30, 12), cell
        // (34, 15) lands on pixel (4, 3).
        painter.translate(-rect.left, -rect.top);
        object.Draw(painter);
        if (shield) {
            // Painted after the object, so the shielded cells cover whatever the object drew
            // there.
            painter.drawImage(QPoint(shield->place.left, shield->place.top), shield->image);
        }
    });
    document.CopyCanvasForm24Bmp({rect.left, rect.top}, page, drawn, &original);
}

}  // namespace sketchkit::canvascells
