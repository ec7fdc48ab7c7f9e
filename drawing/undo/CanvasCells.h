#pragma once

#include "platform/support/Rect.h"

#include <QImage>
#include <QPoint>
#include <QSize>

namespace stitchbed {
struct CanvasInfoTag;
}

namespace sketchkit {

class CDrawDoc;
class CDrawObj;
class DocumentView;

// What the canvas edits share: saving and restoring areas of cells, and
// turning a drawing object into cells.
namespace canvascells {

// Function-line canvases keep their marker codes when areas are copied back.
bool IsFunctionLine(const stitchbed::CanvasInfoTag& canvas);
// The object's cells with its line width on every side, within the canvas.
platform::Rect EmbedRect(const CDrawObj& object, QSize canvasSize);
// An 8-bit copy of the cells of `rect`.
QImage SaveArea(const QImage& canvas, const platform::Rect& rect);
// Copies a saved area back with its top-left at `topLeft`.
void RestoreArea(const QImage& saved, QImage& canvas, QPoint topLeft, bool functionLine);
void RestoreArea(CDrawDoc& document, int page, const QImage& saved, QPoint topLeft);
// Draws the object over a picture of the cells of `rect` of canvas `page`,
// one pixel a cell without smoothing, and writes the cells it changed back
// as codes. With `shieldView`, cells of its shield colours keep their codes.
void DrawIntoCanvas(CDrawDoc& document, int page, const platform::Rect& rect, CDrawObj& object,
                    const DocumentView* shieldView);

}  // namespace canvascells
}  // namespace sketchkit
