#pragma once

#include "drawing/tools/RangeCopyTool.h"
#include "drawing/tools/RangeMoveTool.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QPoint>
#include <QSize>

namespace sketchkit {

class CDrawMatrixCopy;
class CDrawObj;
class CDrawRange;

// "Rectangle Select": a press on an empty place starts the page's range,
// which follows the pointer until the next press (or, with Main
// "SeclectionMode" 0, the release of a drag). A press inside the range picks
// up a copy of its cells that follows the pointer, Ctrl showing the source
// cleared, and is put down by the next press as one undoable step. A range
// never leaves the page canvas.
class VEK_EXPORT CRectRangeTool : public RangeCopyTool<RangeMoveTool, CDrawMatrixCopy> {
public:
    CRectRangeTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // Falls back to the selection tool only while no range is being drawn,
    // for a request at the last press.
    void OnCancel(EditView& view, QPoint point) override;
    // "Smooth Move" while the page has a range, else "Selection".
    void OnEditProperties(EditView& view) override;
    bool CancelAction(EditView& view, bool all) override;
    // The range drawn is kept as it is; a copy is put down.
    void FinishAction(EditView& view) override;
    bool CanEditProperties(EditView& view) override;
    // How far the copy moved, or the size of the range being drawn.
    bool GetDrawSize(EditView& view, QSize& size) override;
    bool CanCancel(EditView& view) override;
    void MoveDrawRange(EditView& view, int direction, int cut) override;

    // The page's range becomes `rect` at once, as one undoable step.
    void Selection(EditView& view, const platform::Rect& rect);

private:
    void keepRange(EditView& view) override;
    void putDown(EditView& view) override;
    void pickUp(EditView& view, const CDrawObj& range) override;
    void pressOutside(EditView& view, QPoint cell) override;
};

}  // namespace sketchkit
