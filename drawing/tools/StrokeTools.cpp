/*
 * Handles tools that paint along the pointer's path, and the zoom click. A press creates one
 * stroke object and makes it the view's pending edit, moves with the left button extend that
 * object, and the release completes it. The shared stroke class drives this sequence, while the
 * rubber and the air brush supply the object and say how a cell extends it. The zoom tool makes no
 * edit and only passes its release point to the view.
 */
#include "drawing/tools/StrokeTools.h"

#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawAirBrush.h"
#include "drawing/objects/DrawRubber.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "drawing/zoom/ZoomView.h"
#include "settings/groups/MainSettings.h"

#include <new>

namespace sketchkit {

void CStrokeTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonDown(view, flags, point);
    CDrawDoc* document = view.GetDocument();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(view.GetPageIndex()) : nullptr;
    // A press without a canvas bitmap, or while an object is still pending, starts no stroke. A
    // missing document leaves canvas null and so ends here too, which is why document can be used
    // below.
    if (canvas == nullptr || !canvas->pBitmap || PendingObject(view) != nullptr) {
        return;
    }
    const DrawObjPropTag properties = view.GetDrawObjProp();
    // The number filled in later tells the failing stage: 1 for creating the object, 2 for
    // starting its edit.
    const QString failure = GetShape() == kShapeRubber ? u"CRubberTool::OnLButtonDown err%1."_qs
                                                       : u"CAirBrushTool::OnLButtonDown err%1."_qs;
    std::unique_ptr<CDrawObj> stroke;
    try {
        // The object is created before the earlier edit is finished, so running out of memory here
        // leaves that edit as it was.
        stroke = NewStroke(canvas->rcData, view.ClientToDoc(point), *canvas->pBitmap,
                           document->GetColorIndex(canvas->strViewType, properties.colour));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failure.arg(1));
        return;
    }
    // The properties have to be set now, since StartAdding takes the object over.
    InitObject(stroke.get(), properties);
    view.ActionFinish(false, false);
    try {
        StartAdding(view, std::move(stroke), GetShapeActionId(GetShape(), false), true);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failure.arg(2));
    }
}

void CStrokeTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonUp(view, flags, point);
    CompleteDrawing(view);
}

void CStrokeTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    if ((flags & EditView::kLeftButton) != 0) {
        // Null when the press started no stroke; the move then only updates the cursor and the
        // base's state.
        if (CDrawObj* stroke = PendingObject(view)) {
            Extend(*stroke, view.ClientToDoc(point));
            view.InvalObj(*stroke);
        }
    }
    // While the right button is held the base shows the pan cursor, so the cross is left out.
    if ((flags & EditView::kRightButton) == 0) {
        SetDrawingCursor(view, point, kCursorCross);
    }
    CSketchkit::OnMouseMove(view, flags, point);
}

bool CStrokeTool::CanEditProperties(EditView& /*view*/) {
    return true;
}

CRubberTool::CRubberTool() : CStrokeTool(kShapeRubber) {}

// The type made here has to match the cast in Extend, which is not checked at run time.
std::unique_ptr<CDrawObj> CRubberTool::NewStroke(const platform::Rect& data, QPoint cell,
                                                 const QImage& canvas, std::uint8_t code) {
    return std::make_unique<CDrawRubber>(data, cell, canvas, code);
}

void CRubberTool::Extend(CDrawObj& stroke, QPoint cell) {
    // The tool only ever starts rubber objects.
    static_cast<CDrawRubber&>(stroke).EraseAt(cell);
}

void CRubberTool::OnEditProperties(EditView& view) {
    CRubberDlg(view.GetDialogParent()).exec();
}

// Answers true whatever the symmetry hints say, and leaves the view untouched.
bool CRubberTool::DrawSymmetryBitmap(EditView& /*view*/) {
    return true;
}

CAirBrushTool::CAirBrushTool() : CStrokeTool(kShapeAirBrush) {}

std::unique_ptr<CDrawObj> CAirBrushTool::NewStroke(const platform::Rect& data, QPoint cell,
                                                   const QImage& canvas, std::uint8_t code) {
    return std::make_unique<CDrawAirBrush>(data, cell, canvas, code);
}

void CAirBrushTool::Extend(CDrawObj& stroke, QPoint cell) {
    // The tool only ever starts air-brush objects.
    static_cast<CDrawAirBrush&>(stroke).SprayAt(cell);
}

void CAirBrushTool::OnEditProperties(EditView& view) {
    CAirBrushDlg(view.GetDialogParent()).exec();
}

bool CAirBrushTool::DrawSymmetryBitmap(EditView& view) {
    // The tool only ever starts air-brush objects.
    const auto* sprayed = static_cast<const CDrawAirBrush*>(GetObjectInProgress());
    // The spray's own rectangle goes in and GetSymmetryRect turns it into the mirrored one. With
    // no spray in progress an empty rectangle stands in, and the test below returns false before
    // it is used.
    platform::Rect mirrored = sprayed != nullptr ? sprayed->GetRect() : platform::Rect{};
    if (!CSketchkit::DrawSymmetryBitmap(view) || sprayed == nullptr ||
        !view.GetSymmetryRect(mirrored)) {
        return false;
    }
    try {
        // Mirroring can swap opposite sides, so the rectangle is put in order before the copy is
        // built on it.
        auto copy = std::make_unique<CDrawAirBrush>(mirrored.normalized());
        InitObject(copy.get(), view.GetDrawObjProp());
        // The points are read before ActionFinish, while the original spray is still the object in
        // progress.
        copy->CopyPoints(*sprayed);
        view.ActionFinish(false, false);
        const int type = GetShapeActionId(GetShape(), false);
        // The shared embed flag decides whether the mirrored copy turns into cells or stays an
        // object.
        if (EmbedNewObjects()) {
            view.StartAction(std::make_unique<CAddEmbedAction>(view, type, std::move(copy)));
        } else {
            view.StartAction(std::make_unique<CAddAction>(view, type, std::move(copy)));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Finishing the copy's edit at once makes it a step separate from the spray it mirrors.
    view.ActionFinish(false, false);
    return true;
}

CZoomTool::CZoomTool() : CSketchkit(kShapeZoom) {}

void CZoomTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    // The base converts the release point to a cell first, while the old zoom still applies. No
    // drag test follows, so a release zooms wherever the press was.
    CSketchkit::OnLButtonUp(view, flags, point);
    view.OnZoomClick(point);
}

void CZoomTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    if (GetMainParameters(MainCursorDir) != 0) {
        SetDrawingCursor(view, point, kCursorCross);
    } else {
        view.SetToolCursor(CZoomView::ZoomCursor());
    }
    // The base runs last, so its pan cursor replaces the one set above while the right button is
    // held.
    CSketchkit::OnMouseMove(view, flags, point);
}

}  // namespace sketchkit
