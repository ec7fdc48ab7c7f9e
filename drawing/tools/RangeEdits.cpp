/*
 * Turns a range of the page into edits the range tools can work on: a fresh range object, or a
 * floating copy of the cells under one. Both start methods follow the same path: build the object,
 * keep its raw address, hand ownership to StartAdding, and return the address only if the edit was
 * accepted. Tools hold that address and ask IsPendingObject whether it still counts.
 */
#include "drawing/tools/RangeEdits.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawRange.h"

#include <new>

namespace sketchkit {

// The rectangle is normalized first, since a range may have its edges swapped. A missing document
// or canvas gives an empty result, which callers must check.
platform::Rect RangeCells(const EditView& view, const CDrawObj& range) {
    const CDrawDoc* document = view.GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(view.GetPageIndex()) : nullptr;
    if (canvas == nullptr) {
        return {};
    }
    return range.GetRect().normalized().intersected({0, 0, canvas->width(), canvas->height()});
}

std::unique_ptr<CDrawMatrixCopy> NewRangeCopy(EditView& view, const CDrawObj& range,
                                              bool withRange) {
    const platform::Rect cells = RangeCells(view, range);
    if (cells.isEmpty()) {
        return nullptr;
    }
    // Cells that are not empty prove that the document and its canvas exist, so neither is checked
    // again.
    const QImage& canvas = *view.GetDocument()->GetCanvas(view.GetPageIndex());
    auto copy =
        std::make_unique<CDrawMatrixCopy>(&view, cells, QSize(0, 0), canvas.copy(cells.toQRect()),
                                          canvas.colorTable(), std::nullopt, withRange);
    const DrawObjPropTag properties = view.GetDrawObjProp();
    copy->InitObject(properties);
    copy->GetMatrixImage().InitObject(properties);
    return copy;
}

// Compares addresses without dereferencing `object`, so a tool may ask about an object that is
// already gone.
bool IsPendingObject(const EditView& view, const CDrawObj* object) {
    const CAction* pending = view.GetPendingAction();
    return object != nullptr && pending != nullptr && pending->GetObject() == object;
}

CDrawRange* RangeEditTool::StartRange(EditView& view, const platform::Rect& rect, int type,
                                      const Failures& failures) {
    const CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return nullptr;
    }
    const platform::Rect canvas = document->GetCanvasRect(view.GetPageIndex());
    // On an 80 by 25 canvas, 78,20,90,30 becomes 78,20,80,25. A rectangle wholly outside is passed
    // on unchanged instead of as an empty one.
    const platform::Rect onCanvas = rect.normalized().intersected(canvas);
    std::unique_ptr<CDrawRange> range;
    try {
        range = std::make_unique<CDrawRange>(onCanvas.isEmpty() ? rect : onCanvas, canvas);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failures.object);
        return nullptr;
    }
    CDrawRange* made = range.get();
    return StartAdding(view, std::move(range), type, false, failures.action) ? made : nullptr;
}

CDrawMatrixCopy* RangeEditTool::StartRangeCopy(EditView& view, const CDrawObj& range, int type,
                                               bool withRange, const Failures& failures) {
    std::unique_ptr<CDrawMatrixCopy> copy;
    try {
        copy = NewRangeCopy(view, range, withRange);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failures.object);
        return nullptr;
    }
    // A null copy means the range covers no cell; that returns null without logging.
    CDrawMatrixCopy* made = copy.get();
    if (made == nullptr ||
        !StartAdding(view, std::move(copy), type, EmbedNewObjects(), failures.action)) {
        return nullptr;
    }
    SetActiveView(&view);
    return made;
}

}  // namespace sketchkit
