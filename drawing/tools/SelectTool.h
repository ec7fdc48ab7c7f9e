#pragma once

#include "drawing/tools/Sketchkit.h"
#include "platform/support/Export.h"

namespace sketchkit {

// The "Move" tool, which every other tool falls back to. A left drag pans
// the page; Ctrl+click zooms in and Shift+click out. Where drawn objects
// stay objects it also selects them, drags the selection (Shift: across
// only, Ctrl: up and down only) or a handle of the only selected object, and
// moves the selection by the arrow keys. A double click embeds the page's
// objects as one undo step.
class VEK_EXPORT CSelectTool : public CSketchkit {
public:
    enum class Mode { Idle, Panning, Moving, Sizing };

    CSelectTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonDblClk(EditView& view, unsigned flags, QPoint point) override;
    // After a drag the move or handle drag ends here; after a click the
    // selection keeps following the pointer until the next press.
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // The arrow keys move the selection a cell, one undo step for a series.
    void MoveSelection(EditView& view, int key) override;
    // Undoes a drag in progress; false when none ran.
    bool CancelAction(EditView& view, bool all) override;
    void FinishAction(EditView& view) override;

    Mode GetMode() const { return m_mode; }

private:
    // The pending edit of the view is a drag of the selection or of a handle.
    static bool DragsObjects(const EditView& view);
    // Ends a drag: its edit goes to the undo queue.
    void FinishDrag(EditView& view, bool update);
    // Starts a move, a handle drag or panning at the press.
    void StartAtPress(EditView& view, unsigned flags, QPoint point);
    void SetIdleCursor(EditView& view, QPoint point) const;
    void DragSelection(EditView& view, unsigned flags, QPoint cells);
    void DragHandle(EditView& view, unsigned flags, QPoint point, QPoint lastCell);

    Mode m_mode = Mode::Idle;
    int m_dragHandle = 0;
    // The press that started panning selected the object under it: a click
    // keeps that selection.
    bool m_picked = false;
};

}  // namespace sketchkit
