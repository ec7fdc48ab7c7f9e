/*
 * Runs one object from its start to the end of its add edit. StartAdding hands the object to the
 * view inside an edit and keeps a plain pointer, which PendingObject answers only while that edit
 * is still the view's pending one. Finishing and cancelling both begin with that check, do nothing
 * when it fails, and otherwise end with the pointer cleared.
 */
#include "drawing/tools/ObjectTool.h"

#include "drawing/document/EditView.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"

namespace sketchkit {

CDrawObj* CObjectTool::StartAdding(EditView& view, std::unique_ptr<CDrawObj> object, int type,
                                   bool embed) {
    // Taken before the move below empties `object`; the edit owns it from then on.
    m_pObject = object.get();
    if (embed) {
        view.StartAction(std::make_unique<CAddEmbedAction>(view, type, std::move(object)));
    } else {
        view.StartAction(std::make_unique<CAddAction>(view, type, std::move(object)));
    }
    return m_pObject;
}

CDrawObj* CObjectTool::PendingObject(const EditView& view) const {
    const CAction* pending = view.GetPendingAction();
    return m_pObject != nullptr && pending != nullptr && pending->GetObject() == m_pObject
               ? m_pObject
               : nullptr;
}

void CObjectTool::OnCancel(EditView& view, QPoint point) {
    if (m_pObject == nullptr && point == m_downPoint) {
        CSketchkit::OnCancel(view, point);
    }
}

void CObjectTool::CompleteDrawing(EditView& view) {
    if (finishDrawing(view)) {
        ReleaseShape(view);
    }
}

bool CObjectTool::finishDrawing(EditView& view) {
    if (PendingObject(view) == nullptr) {
        return false;
    }
    view.ActionFinish(false, false);
    // The finished edit keeps the object alive in the undo queue.
    DrawSymmetryBitmap(view);
    // Comes after the mirrored copy, because an override of DrawSymmetryBitmap may read the object
    // in progress.
    Forget();
    return true;
}

void CObjectTool::Forget() {
    m_pObject = nullptr;
    SetActiveView(nullptr);
}

bool CObjectTool::CancelAction(EditView& view, bool /*all*/) {
    if (PendingObject(view) == nullptr) {
        return false;
    }
    Forget();
    view.ActionCancel();
    return true;
}

void CObjectTool::FinishAction(EditView& view) {
    finishDrawing(view);
}

bool CObjectTool::CanCancel(EditView& view) {
    return PendingObject(view) != nullptr;
}

}  // namespace sketchkit
