#pragma once

#include "drawing/tools/Sketchkit.h"
#include "platform/support/Export.h"

#include <memory>

namespace sketchkit {

// A tool that draws one object at a time: a press starts the object, wrapped
// in an add edit that becomes the view's pending edit; the drawing ends in
// that edit finishing, followed by its mirrored copy while symmetric drawing
// is on, or in its cancelling.
class VEK_EXPORT CObjectTool : public CSketchkit {
public:
    // Falls back to the selection tool only while idle, for a request at
    // the last press.
    void OnCancel(EditView& view, QPoint point) override;
    bool CancelAction(EditView& view, bool all) override;
    void FinishAction(EditView& view) override;
    bool CanCancel(EditView& view) override;

protected:
    using CSketchkit::CSketchkit;

    // Adds `object` in an edit of `type` that embeds it when `embed` is set,
    // makes it the view's pending edit and the object the one in progress.
    // Answers the object.
    CDrawObj* StartAdding(EditView& view, std::unique_ptr<CDrawObj> object, int type, bool embed);
    // The object in progress while its edit is the view's pending edit.
    CDrawObj* PendingObject(const EditView& view) const;
    // The object in progress, whether or not its edit is still pending.
    CDrawObj* GetObjectInProgress() const { return m_pObject; }
    // Finishes the drawing and falls back to the selection tool unless the
    // tool is kept.
    void CompleteDrawing(EditView& view);
    // The pending edit stays; the tool lets go of it.
    void Forget();

private:
    // Finishes the object's edit and its mirrored copy; false without one.
    bool finishDrawing(EditView& view);

    CDrawObj* m_pObject = nullptr;
};

}  // namespace sketchkit
