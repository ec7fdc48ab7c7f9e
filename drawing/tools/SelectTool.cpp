/*
 * Runs selection, moving, handle dragging and panning as a small state machine over m_mode. A
 * press chooses the mode, pointer moves carry it out, and a release either ends it or leaves the
 * selection following the pointer until the next press. The edit itself lives in the view as its
 * pending action and is recognised by its type number, so m_mode and the pending action have to be
 * read together. The base handlers keep the press point in client pixels and the last point in
 * cells, and their place in each method decides which values the rest of it sees.
 */
#include "drawing/tools/SelectTool.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "settings/groups/MainSettings.h"

#include <Qt>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <new>

namespace sketchkit {
namespace {

// These must match what GetType() answers for CMoveAction, CSizeAction and CMoveSingleAction. On a
// mismatch pendingIs would stay false and each pointer move or key would start another action
// instead of adding to the running one.
constexpr int kMoveType = 61454;
constexpr int kResizeType = 61453;
constexpr int kArrowMoveType = 61479;
constexpr int kEmbedShape = 17;
// The zoom step of a Ctrl or Shift click.
constexpr float kClickZoomStep = 4.0F;

struct ArrowKey {
    int key;
    QPoint step;
};
// Left, Up, Right and Down, in the order of their failure texts.
constexpr std::array<ArrowKey, 4> kArrowKeys{{{Qt::Key_Left, {-1, 0}},
                                              {Qt::Key_Up, {0, -1}},
                                              {Qt::Key_Right, {1, 0}},
                                              {Qt::Key_Down, {0, 1}}}};

// Both corners shift by the same amount, so the size is kept: {2, 3, 5, 7} by (1, 0) gives {3, 3,
// 6, 7}.
platform::Rect offset(const platform::Rect& rect, QPoint by) {
    return {rect.left + by.x(), rect.top + by.y(), rect.right + by.x(), rect.bottom + by.y()};
}

// ActionRuning() is asked first, so the pending action is dereferenced only while one runs.
bool pendingIs(const EditView& view, int type) {
    return view.ActionRuning() && view.GetPendingAction()->GetType() == type;
}

// The page's range at the cell, else its topmost other object there.
CDrawObj* objectAt(const EditView& view, QPoint cell) {
    const CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return nullptr;
    }
    if (CDrawObj* range =
            document->RangeObjectAt(cell, view.GetPageIndex(), view.GetAttachIndex())) {
        return range;
    }
    return document->ObjectAt(cell, view.GetPageIndex(), view.GetAttachIndex());
}

bool cursorShowsDirection() {
    return GetMainParameters(MainCursorDir) != 0;
}

}  // namespace

CSelectTool::CSelectTool() : CSketchkit(kShapeSelect) {}

// A series of arrow key moves does not count as a drag, which is why FinishDrag and CancelAction
// leave it pending.
bool CSelectTool::DragsObjects(const EditView& view) {
    return pendingIs(view, kMoveType) || pendingIs(view, kResizeType);
}

// The mode returns to Idle even when no edit was started, as after a press on a handle with no
// pointer move. The active view is released only if a drag was pending and ActionFinish answered
// true.
void CSelectTool::FinishDrag(EditView& view, bool update) {
    if (DragsObjects(view) && view.ActionFinish(update, false)) {
        SetActiveView(nullptr);
    }
    m_mode = Mode::Idle;
}

// A press while a drag is carried drops it; whatever else is carried ends
// with it.
void CSelectTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    // This press only puts down the carried selection. It returns before the base handler, so it
    // records no new press point and begins no new mode, and the release that follows finds Idle.
    if (m_mode != Mode::Idle) {
        FinishDrag(view, true);
        return;
    }
    const ObjectRefs& selection = view.GetSelection();
    if (selection.size() == 1) {
        // Handles are tested in client pixels and before the modifier keys, so Ctrl or Shift on a
        // handle sizes the object instead of zooming. HitTest answers 0 when no handle is hit.
        if (const int handle = selection.front()->HitTest(point, view, true); handle != 0) {
            m_dragHandle = handle;
            m_mode = Mode::Sizing;
        }
    }
    if (m_mode == Mode::Idle) {
        if ((flags & EditView::kControl) != 0) {
            view.OnZoomIn(kClickZoomStep, true);
            return;
        }
        if ((flags & EditView::kShift) != 0) {
            view.OnZoomOut(kClickZoomStep, true);
            return;
        }
        StartAtPress(view, flags, point);
    }
    // The base stores the press point that IsDrag measures from and the cell that the first
    // pointer move is measured from. The zoom clicks return earlier and so leave both as they
    // were.
    CSketchkit::OnLButtonDown(view, flags, point);
}

// Only an object that was already selected starts a move. A press on another object selects it but
// pans, so moving it takes a second press.
void CSelectTool::StartAtPress(EditView& view, unsigned /*flags*/, QPoint point) {
    m_picked = false;
    if (CDrawObj* hit = objectAt(view, view.ClientToDoc(point))) {
        if (view.IsSelected(hit)) {
            m_mode = Mode::Moving;
            return;
        }
        view.Select(hit, false);
        // The selection is read back instead of assumed, so m_picked is set only if the view
        // really took the object.
        m_picked = view.IsSelected(hit);
    }
    m_mode = Mode::Panning;
    SetPanAnchor(view, point);
}

void CSelectTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    switch (m_mode) {
        case Mode::Panning:
            // This compares exact points, not the drag distance: panning by a single pixel already
            // keeps the selection, while a click that picked nothing clears it.
            if (point == m_downPoint && !m_picked) {
                view.Select(nullptr, false);
            }
            m_mode = Mode::Idle;
            SetActiveView(nullptr);
            break;
        case Mode::Moving:
        case Mode::Sizing:
            // Too short a way from the press counts as a click. The mode stays Moving or Sizing,
            // so later moves carry the selection without the button, and OnLButtonDown finishes
            // the edit. The distance is taken between press and release, so a long drag that
            // returns to its start is also a click.
            if (!IsDrag(view, point)) {
                return;
            }
            FinishDrag(view, true);
            break;
        case Mode::Idle:
            break;
    }
    CSketchkit::OnLButtonUp(view, flags, point);
}

void CSelectTool::OnLButtonDblClk(EditView& view, unsigned /*flags*/, QPoint /*point*/) {
    if (view.GetPendingAction() != nullptr) {
        view.ActionFinish(true, false);
        SetActiveView(nullptr);
        m_mode = Mode::Idle;
    }
    const CDrawDoc* document = view.GetDocument();
    if (document == nullptr ||
        document->GetPageObjectsCount(view.GetPageIndex(), view.GetAttachIndex()) == 0) {
        return;
    }
    view.ActionFinish(false, false);
    try {
        view.StartAction(
            std::make_unique<CEmbedAction>(view, GetShapeActionId(kEmbedShape, false)));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, u"CSelectTool::OnLButtonDblClk err."_qs);
        return;
    }
    // Finishing the edit at once keeps the embedding apart from whatever is drawn next.
    view.ActionFinish(false, false);
}

// Moving and dragging a handle follow the pointer whether or not the button
// is held: a press without a drag carries the selection to the next press.
void CSelectTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    // The base handler overwrites m_lastPoint, so the previous cell and the step are taken before
    // it runs. From cell (10, 4) to (12, 5) the step is (2, 1).
    const QPoint lastCell = m_lastPoint;
    const QPoint moved = view.ClientToDoc(point) - lastCell;
    CSketchkit::OnMouseMove(view, flags, point);
    switch (m_mode) {
        case Mode::Idle:
            SetIdleCursor(view, point);
            break;
        case Mode::Panning:
            // Unlike the other modes, panning needs the button held. A move without it ends
            // panning here and leaves the selection as it is.
            if ((flags & EditView::kLeftButton) == 0) {
                m_mode = Mode::Idle;
                break;
            }
            PanTo(view, point);
            SetDrawingCursor(view, point, kCursorPan);
            break;
        case Mode::Moving:
            DragSelection(view, flags, moved);
            break;
        case Mode::Sizing:
            DragHandle(view, flags, point, lastCell);
            break;
    }
}

// The first match wins: a handle of the only selected object, then any object under the pointer,
// then the drawing cursor. With direction cursors switched on the object test is skipped, but
// handles still show their own cursor.
void CSelectTool::SetIdleCursor(EditView& view, QPoint point) const {
    const ObjectRefs& selection = view.GetSelection();
    if (selection.size() == 1) {
        if (const int handle = selection.front()->HitTest(point, view, true); handle != 0) {
            view.SetToolCursor(QCursor(selection.front()->GetHandleCursor(handle)));
            return;
        }
    }
    if (!cursorShowsDirection() && objectAt(view, view.ClientToDoc(point)) != nullptr) {
        view.SetToolCursor(QCursor(Qt::SizeAllCursor));
        return;
    }
    SetDrawingCursor(view, point, kCursorCross);
}

// The modifiers limit each step, not the whole drag: with Shift a step of (3, 2) becomes (3, 0),
// while rows moved before Shift was pressed remain. Shift wins if both keys are down.
void CSelectTool::DragSelection(EditView& view, unsigned flags, QPoint cells) {
    if ((flags & EditView::kShift) != 0) {
        cells.setY(0);
    } else if ((flags & EditView::kControl) != 0) {
        cells.setX(0);
    }
    const ObjectRefs selection = view.GetSelection();
    if (selection.empty()) {
        m_mode = Mode::Idle;
        return;
    }
    // Whatever else runs is finished first, so the drag is a step of its own.
    if (!pendingIs(view, kMoveType)) {
        try {
            // The action is built while the objects still stand at their old places. If memory
            // runs out nothing has moved and the mode stays Moving, so the next pointer move tries
            // again.
            view.StartAction(std::make_unique<CMoveAction>(view, selection));
        } catch (const std::bad_alloc&) {
            LogToolError(__LINE__, u"CSelectTool::OnMouseMove err1."_qs);
            return;
        }
    }
    for (CDrawObj* object : selection) {
        object->MoveTo(offset(object->GetRect(), cells), &view);
    }
}

void CSelectTool::DragHandle(EditView& view, unsigned flags, QPoint point, QPoint lastCell) {
    const ObjectRefs selection = view.GetSelection();
    if (selection.empty()) {
        m_mode = Mode::Idle;
        return;
    }
    const bool square = (flags & EditView::kShift) != 0;
    for (CDrawObj* object : selection) {
        // Only the first pass finds no resize pending and starts one. It is given lastCell because
        // m_lastPoint already holds the current cell by now.
        if (!pendingIs(view, kResizeType)) {
            try {
                view.StartAction(
                    std::make_unique<CSizeAction>(view, *object, m_dragHandle, lastCell));
            } catch (const std::bad_alloc&) {
                LogToolError(__LINE__, u"CSelectTool::OnMouseMove err2."_qs);
                return;
            }
        }
        // The handle goes to the pointer's cell itself, whereas DragSelection adds up steps.
        object->MoveHandleTo(m_dragHandle, view.ClientToDoc(point), square, &view);
    }
    if (cursorShowsDirection()) {
        SetDrawingCursor(view, point, kCursorCross);
    } else {
        view.SetToolCursor(QCursor(selection.front()->GetHandleCursor(m_dragHandle)));
    }
}

// Keys other than the arrows are ignored, and so are arrows during a drag or panning. While the
// arrow edit is still pending, each further key moves the objects within it, which makes the
// series one step.
void CSelectTool::MoveSelection(EditView& view, int key) {
    const auto arrow = std::find_if(kArrowKeys.begin(), kArrowKeys.end(),
                                    [key](const ArrowKey& entry) { return entry.key == key; });
    if (m_mode != Mode::Idle || arrow == kArrowKeys.end()) {
        return;
    }
    const ObjectRefs selection = view.GetSelection();
    if (!pendingIs(view, kArrowMoveType)) {
        try {
            view.StartAction(std::make_unique<CMoveSingleAction>(view, selection));
        } catch (const std::bad_alloc&) {
            // The number in the log is the place in kArrowKeys counted from 1: Right has index 2
            // and logs "err3".
            const auto number = std::distance(kArrowKeys.begin(), arrow) + 1;
            LogToolError(__LINE__, u"MoveSelection err%1."_qs.arg(number));
            return;
        }
    }
    for (CDrawObj* object : selection) {
        object->MoveTo(offset(object->GetRect(), arrow->step), &view);
    }
}

bool CSelectTool::CancelAction(EditView& view, bool /*all*/) {
    // This has to be worked out before m_mode is reset. Panning, or a carried selection that has
    // not moved yet, has no drag edit, so the answer is false although the mode still ends.
    const bool dragging = m_mode != Mode::Idle && DragsObjects(view);
    m_mode = Mode::Idle;
    if (!dragging) {
        return false;
    }
    view.ActionCancel();
    SetActiveView(nullptr);
    return true;
}

// In Idle nothing is finished, so a pending arrow key series is left to others.
void CSelectTool::FinishAction(EditView& view) {
    if (m_mode != Mode::Idle) {
        FinishDrag(view, false);
    }
}

}  // namespace sketchkit
