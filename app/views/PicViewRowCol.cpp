// The canvas size and the row and column edits that the drawing tools ask of
// the pattern view: the machine type makes them, the view hands each changed
// page back with the view that shows it.

#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "drawing/tools/ClickTool.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QGuiApplication>

#include <cstdlib>
#include <list>

namespace tarvex {
namespace {

using sketchkit::kShapeDeleteCol;
using sketchkit::kShapeDeleteRow;
using sketchkit::kShapeInsertBlankCol;
using sketchkit::kShapeInsertBlankRow;
using sketchkit::kShapeInsertRow;

// Decides for columns too: isColumnShape takes whatever row and column shape is not listed here,
// so a further row shape has to be added to this list.
bool isRowShape(int shape) {
    return shape == kShapeInsertRow || shape == kShapeInsertBlankRow || shape == kShapeDeleteRow;
}

bool isBlankShape(int shape) {
    return shape == kShapeInsertBlankRow || shape == kShapeInsertBlankCol;
}

// A range test, which relies on the insert shapes being numbered without a delete shape between
// the first and the last of them.
bool isInsertShape(int shape) {
    return shape >= kShapeInsertRow && shape <= kShapeInsertBlankCol;
}

bool isColumnShape(int shape) {
    return sketchkit::IsRowColShape(shape) && !isRowShape(shape);
}

// Qt stacks override cursors, so each one set needs exactly one restore. The destructor gives it
// on any way out of the scope, and copying is barred because a copy would restore a second time.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// Both ModifyRowCol overloads begin here and stop on null. A function view takes row edits only. A
// machine that is not null also proves that there is a document, which is why the callers use
// GetTarvexDoc() without a test.
stitchbed::CStitchbedType* CPicView::RowColMachine(int shape) const {
    if (IsFuncView() && isColumnShape(shape)) {
        return nullptr;
    }
    CTarvexDoc* document = GetTarvexDoc();
    return document != nullptr ? document->GetStitchbed() : nullptr;
}

void CPicView::ModifyCanvasSize(QPoint anchor, QSize change) {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return;
    }
    machine->StetchCanvas(m_strViewType, anchor, change);
    document->UpdateAllPatternViews();
    // Looked up only after the stretch, so that the frame's size pane is given the new width and
    // height.
    const stitchbed::CanvasInfoTag* canvas = document->GetCanvasInfo(GetPageIndex());
    if (canvas == nullptr) {
        return;
    }
    OnZoomOriginal(true);
    if (FrameServices* frame = document->GetFrame()) {
        frame->SetCanvasSizePane(static_cast<int>(canvas->rcData.width()),
                                 static_cast<int>(canvas->rcData.height()));
    }
}

void CPicView::ModifyRowCol(const platform::Rect& cells, stitchbed::SplitParamTag* split, int shape,
                            std::vector<sketchkit::ViewBitmapTag>& pages) {
    stitchbed::CStitchbedType* machine = RowColMachine(shape);
    if (machine == nullptr || split == nullptr) {
        return;
    }
    const WaitCursor waiting;
    // The flags are set on a copy, so the caller's record keeps its own.
    stitchbed::SplitParamTag lent = *split;
    lent.rowFlag = isRowShape(shape) ? 1 : 0;
    lent.blankFlag = isBlankShape(shape) ? 1 : 0;
    std::list<stitchbed::BitmapPlaceTag> places;
    machine->ModifyRowCol(cells, lent, GetTarvexDoc()->GetSize(GetPageIndex()), places);
    AppendChangedPages(places, pages);
}

// The count comes from the draw parameters unless a delete hits a range that spans the canvas;
// then the range supplies both the starting cell and the count.
void CPicView::ModifyRowCol(QPoint cell, int shape, std::vector<sketchkit::ViewBitmapTag>& pages) {
    stitchbed::CStitchbedType* machine = RowColMachine(shape);
    if (machine == nullptr) {
        return;
    }
    CTarvexDoc& document = *GetTarvexDoc();
    QPoint point = cell;
    int count = GetDrawParameters(shape);
    const sketchkit::CDrawObj* range =
        document.RangeObjectAt(cell, GetPageIndex(), GetAttachIndex());
    if (range != nullptr && (shape == kShapeDeleteRow || shape == kShapeDeleteCol)) {
        const stitchbed::CanvasInfoTag* canvas = document.GetCanvasInfo(GetPageIndex());
        if (canvas == nullptr) {
            return;
        }
        const platform::Rect selected = range->GetRect().normalized();
        // With a canvas 100 wide, a range over columns 0 to 100 and rows 20 to 25 gives a count of
        // 5, starting at row 20 with the origin at the top and at row 24 with it at the bottom, as
        // the bottom edge lies one past the last row. A narrower range is ignored, and the cell
        // and the set count stand.
        if (shape == kShapeDeleteRow && selected.width() == canvas->rcData.width()) {
            point = OriginIsTop() ? QPoint(selected.left, selected.top)
                                  : QPoint(selected.left, selected.bottom - 1);
            // Columns start at the left edge wherever the origin is.
            count = static_cast<int>(std::abs(selected.height()));
        } else if (shape == kShapeDeleteCol && selected.height() == canvas->rcData.height()) {
            point = {selected.left, selected.top};
            count = static_cast<int>(std::abs(selected.width()));
        }
    }
    const WaitCursor waiting;
    std::list<stitchbed::BitmapPlaceTag> places;
    machine->ModifyRowCol(point, isInsertShape(shape), isRowShape(shape), isBlankShape(shape),
                          count, document.GetSize(GetPageIndex()), places);
    AppendChangedPages(places, pages);
}

// Adds to what the caller has in pages already. A page that no view shows, or that came without a
// bitmap, is dropped. The QImage is copied, which shares its pixels, so the entries outlive the
// local list of places.
void CPicView::AppendChangedPages(std::list<stitchbed::BitmapPlaceTag>& places,
                                  std::vector<sketchkit::ViewBitmapTag>& pages) const {
    const CTarvexDoc& document = *GetTarvexDoc();
    for (stitchbed::BitmapPlaceTag& place : places) {
        CPicView* shown = document.GetViewOfPage(place.nCanvas);
        if (shown != nullptr && place.pBitmap) {
            pages.push_back({.view = shown, .rect = place.rcPlace, .bitmap = *place.pBitmap});
        }
    }
}

}  // namespace tarvex
