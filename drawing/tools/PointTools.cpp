/*
 * Draws objects made of points: pencil strokes, polygons, scribbles and curves. StartObject puts a
 * new poly object with its first point into the view's pending edit; pointer moves then reach the
 * tool's FollowPointer, which adds points for a pencil and drags the last handle for the others. A
 * pencil stroke ends with the button release, the click-by-click shapes with a double click, and a
 * three-point curve with its third press. When symmetric drawing applies, the finished points are
 * replayed through the view's mirror as a second edit.
 */
#include "drawing/tools/PointTools.h"

#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/undo/CanvasActions.h"
#include "settings/groups/MainSettings.h"

namespace sketchkit {
namespace {

// The point the pointer moves, one cell right of the press: a double click
// on it leaves it where the press before it was.
QPoint movingPointFor(QPoint cell) {
    return cell + QPoint(1, 0);
}

// Read anew at each call, so a changed setting counts from the next press, even for a curve
// already begun.
bool threePointCurves() {
    return GetMainParameters(MainCurveMode) != 0;
}

}  // namespace

CPointTool::CPointTool(int shape, CDrawPoly::Kind kind) : CObjectTool(shape), m_kind(kind) {}

CDrawPoly* CPointTool::PendingObject(const EditView& view) const {
    // The tool only ever starts poly objects.
    return static_cast<CDrawPoly*>(CObjectTool::PendingObject(view));
}

// Answers false without a document, before any edit is touched. Callers use PendingObject without
// a null check only after true.
bool CPointTool::StartObject(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonDown(view, flags, point);
    if (view.GetDocument() == nullptr) {
        return false;
    }
    const QPoint cell = view.ClientToDoc(point);
    auto object =
        std::make_unique<CDrawPoly>(platform::Rect{cell.x(), cell.y(), cell.x(), cell.y()});
    object->SetKind(m_kind);
    const DrawObjPropTag properties = view.GetDrawObjProp();
    InitObject(object.get(), properties);
    view.ActionFinish(false, false);
    // The filled variant of the action is chosen only for tools that do not always embed.
    const int type = GetShapeActionId(GetShape(), !AlwaysEmbeds() && properties.filled);
    // Taken before the move; the object lives on in the pending edit, so the first point can still
    // be added through it.
    CDrawPoly& poly = *object;
    StartAdding(view, std::move(object), type, AlwaysEmbeds() || EmbedNewObjects());
    poly.AddPoint(cell, false, &view);
    return true;
}

void CPointTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnMouseMove(view, flags, point);
    if ((flags & EditView::kRightButton) != 0) {
        return;
    }
    SetDrawingCursor(view, point, kCursorPencil);
    if (PendingObject(view) != nullptr) {
        FollowPointer(view, flags, view.ClientToDoc(point));
    }
}

// Runs from finishDrawing after the object's edit has finished. PendingObject would answer null by
// then, so the object in progress is read instead.
bool CPointTool::DrawSymmetryBitmap(EditView& view) {
    // The tool only ever starts poly objects.
    const auto* drawn = static_cast<const CDrawPoly*>(GetObjectInProgress());
    if (!CSketchkit::DrawSymmetryBitmap(view) || drawn == nullptr || drawn->GetPointCount() == 0) {
        return false;
    }
    return addMirroredCopy(view, *drawn);
}

bool CPointTool::addMirroredCopy(EditView& view, const CDrawPoly& drawn) {
    const std::vector<QPoint>& points = drawn.GetPoints();
    QPoint first = points.front();
    // GetSymmetryPoint replaces the point with its mirror image. A single point that mirrors onto
    // itself, as on the axis, needs no copy.
    if (!view.GetSymmetryPoint(first) || (points.size() == 1 && first == points.front())) {
        return false;
    }
    auto object =
        std::make_unique<CDrawPoly>(platform::Rect{first.x(), first.y(), first.x(), first.y()});
    object->SetKind(m_kind);
    DrawObjPropTag properties = view.GetDrawObjProp();
    view.GetSymmetryColor(properties.colourIndex, properties.colour);
    InitObject(object.get(), properties);
    view.ActionFinish(false, false);
    CDrawPoly& mirrored = *object;
    view.StartAction(std::make_unique<CAddEmbedAction>(view, GetShapeActionId(GetShape(), false),
                                                       std::move(object)));
    mirrored.AddPoint(first, false, &view);
    for (std::size_t index = 1; index < points.size(); ++index) {
        QPoint point = points[index];
        // One point without a mirror image gives up the whole copy, so no partly mirrored shape is
        // left; the drawn original stays.
        if (!view.GetSymmetryPoint(point)) {
            view.ActionCancel();
            return false;
        }
        mirrored.AddPoint(point, view.IsFuncView(), &view);
    }
    view.ActionFinish(false, false);
    return true;
}

CPencilTool::CPencilTool() : CPointTool(kShapePencil, CDrawPoly::Kind::Pencil) {}

void CPencilTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CDrawPoly* stroke = PendingObject(view);
    if (stroke == nullptr) {
        StartObject(view, flags, point);
        return;
    }
    // A stroke whose release was not seen ends at a press on its first point.
    if (view.ClientToDoc(point) != stroke->GetPoints().front()) {
        // A press elsewhere leaves the stroke pending and adds no point.
        return;
    }
    // Too short a stroke to keep is cancelled with its edit.
    const bool kept = stroke->RemoveLastPoint(&view);
    // Forget drops the tool's pointer but not the edit. A kept stroke therefore stays pending
    // until something finishes it, such as the ActionFinish in StartObject.
    Forget();
    if (!kept) {
        view.ActionCancel();
    }
    ReleaseShape(view);
}

void CPencilTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonUp(view, flags, point);
    CompleteDrawing(view);
}

void CPencilTool::FollowPointer(EditView& view, unsigned flags, QPoint cell) {
    // A move without the left button means that the release went unseen, so the stroke ends here
    // and this cell is not added.
    if ((flags & EditView::kLeftButton) == 0) {
        CompleteDrawing(view);
        return;
    }
    // In the function-line view a stroke runs down the column it started in.
    PendingObject(view)->AddPoint(cell, view.IsFuncView(), &view);
}

CPolyTool::CPolyTool() : CPolyTool(kShapePolygon, CDrawPoly::Kind::Polygon) {}

CPolyTool::CPolyTool(int shape, CDrawPoly::Kind kind) : CPointTool(shape, kind) {}

// The last point is the moving one. The first press at (5, 5) creates (5, 5) and a moving point at
// (6, 5); each later press leaves the point dragged so far where it is and appends a new moving
// point, unless HitsPoint says that the cell belongs to the object.
void CPolyTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CDrawPoly* object = PendingObject(view);
    const QPoint cell = view.ClientToDoc(point);
    if (object == nullptr) {
        if (StartObject(view, flags, point)) {
            PendingObject(view)->AddPoint(movingPointFor(cell), false, &view);
        }
        return;
    }
    if (!HitsPoint(*object, cell)) {
        object->AddPoint(movingPointFor(cell), false, &view);
    }
}

void CPolyTool::OnLButtonDblClk(EditView& view, unsigned /*flags*/, QPoint /*point*/) {
    CDrawPoly* object = PendingObject(view);
    if (object == nullptr) {
        return;
    }
    const std::vector<QPoint>& points = object->GetPoints();
    // The presses of a double click leave a spare moving point. After a press at (5, 5) it is at
    // (6, 5), or at (5, 5) if the pointer moved over that cell again; both cases are removed. With
    // only two points nothing is dropped, so the shape keeps both ends.
    if (points.size() > 2) {
        const QPoint last = points.back();
        const QPoint before = points[points.size() - 2];
        if (last == before || last == movingPointFor(before)) {
            object->RemoveLastPoint(&view);
        }
    }
    CompleteDrawing(view);
}

bool CPolyTool::HitsPoint(const CDrawPoly& object, QPoint cell) const {
    return object.ContainsPoint(cell);
}

bool CPolyTool::MovesSquare(const EditView& /*view*/) const {
    return false;
}

void CPolyTool::FollowPointer(EditView& view, unsigned /*flags*/, QPoint cell) {
    // OnMouseMove calls this only while an object is pending, so the pointer is not null. The
    // handle count serves as the number of the last handle.
    CDrawPoly& object = *PendingObject(view);
    object.MoveHandleTo(object.GetHandleCount(), cell, MovesSquare(view), &view);
}

CScribbleTool::CScribbleTool() : CPolyTool(kShapeScribble, CDrawPoly::Kind::Scribble) {}

// Only the starting cell counts as a hit, so a scribble may cross its other points and still gain
// new ones.
bool CScribbleTool::HitsPoint(const CDrawPoly& object, QPoint cell) const {
    return object.GetPoints().front() == cell;
}

bool CScribbleTool::MovesSquare(const EditView& view) const {
    return view.IsFuncView();
}

CClosedCurveTool::CClosedCurveTool() : CPolyTool(kShapeClosedCurve, CDrawPoly::Kind::ClosedCurve) {}

CCurveTool::CCurveTool() : CPolyTool(kShapeCurve, CDrawPoly::Kind::Curve) {}

void CCurveTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    if (!threePointCurves()) {
        CPolyTool::OnLButtonDown(view, flags, point);
        return;
    }
    CDrawPoly* curve = PendingObject(view);
    const QPoint cell = view.ClientToDoc(point);
    if (curve == nullptr) {
        // A flag left over from a curve that ended by another route would make the second press of
        // this one complete it.
        m_armed = false;
        if (StartObject(view, flags, point)) {
            PendingObject(view)->AddPoint(movingPointFor(cell), false, &view);
        }
        return;
    }
    // With presses at A, B and C, A starts the curve, B sets the control point, drops the moving
    // point and arms the tool, and C sets the control point again and completes the curve.
    curve->SetCurveControlPoint(cell);
    if (m_armed) {
        m_armed = false;
        CompleteDrawing(view);
        return;
    }
    // The second press ends the curve there; the moves that follow bend it.
    curve->RemoveLastPoint(&view);
    m_armed = true;
}

void CCurveTool::OnLButtonDblClk(EditView& view, unsigned flags, QPoint point) {
    // In three-point mode the presses alone are counted, so a double click must not complete the
    // curve early.
    if (!threePointCurves()) {
        CPolyTool::OnLButtonDblClk(view, flags, point);
    }
}

bool CCurveTool::CancelAction(EditView& view, bool all) {
    // Cleared even when no curve is pending and the call below answers false.
    m_armed = false;
    return CPolyTool::CancelAction(view, all);
}

void CCurveTool::FinishAction(EditView& view) {
    m_armed = false;
    CPolyTool::FinishAction(view);
}

void CCurveTool::OnEditProperties(EditView& view) {
    CCurveDlg(view.GetDialogParent()).exec();
}

bool CCurveTool::CanEditProperties(EditView& /*view*/) {
    return true;
}

}  // namespace sketchkit
