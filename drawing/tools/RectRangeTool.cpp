/*
 * Draws the page's range and moves a floating copy of its cells, by pointer or one cell at a time.
 * A press goes through PressRange, which calls back into keepRange, putDown, pickUp or
 * pressOutside. Mouse moves then change whichever object is in progress, and a second press, a
 * release or FinishAction ends it. m_newRange and m_movingCopy may outlive their edit, so the
 * handlers test them against the view's pending edit before using the objects.
 */
#include "drawing/tools/RectRangeTool.h"

#include "drawing/dialogs/MoveDlg.h"
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tools/RangeEdits.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/MainSettings.h"

namespace sketchkit {
namespace {

// The undo names of drawing a range and of moving a copy of its cells.
constexpr int kDrawRangeType = 61493;
constexpr int kSingleCopyType = 61533;

// Document y grows downwards, so up is -1. An unknown direction gives (0, 0), which MoveDrawRange
// takes as no movement.
QPoint moveStep(int direction) {
    switch (direction) {
        case kMoveUp:
            return {0, -1};
        case kMoveLeft:
            return {-1, 0};
        case kMoveRight:
            return {1, 0};
        case kMoveDown:
            return {0, 1};
        default:
            return {};
    }
}

}  // namespace

CRectRangeTool::CRectRangeTool() : RangeCopyTool(kShapeRange) {}

// The pointer is dropped before the edit ends, so the tool is already idle when ActionFinish runs.
// With the embed flag off, the selection is cleared as well.
void CRectRangeTool::keepRange(EditView& view) {
    m_newRange = nullptr;
    view.ActionFinish(false, false);
    SetActiveView(nullptr);
    if (!EmbedNewObjects()) {
        view.Select(nullptr, false);
    }
}

void CRectRangeTool::putDown(EditView& view) {
    m_movingCopy = nullptr;
    view.ActionFinish(false, true);
    SetActiveView(nullptr);
}

// StartRangeCopy returns null on failure, which leaves m_movingCopy empty and the tool idle.
void CRectRangeTool::pickUp(EditView& view, const CDrawObj& range) {
    m_movingCopy = StartRangeCopy(
        view, range, kSingleCopyType, true,
        {u"CRectRangeTool::OnLButtonDown err3."_qs, u"CRectRangeTool::OnLButtonDown err4."_qs});
}

// Right and bottom lie one past the last cell: a press at (5, 3) starts the range 5,3,6,4, which
// is one cell.
void CRectRangeTool::pressOutside(EditView& view, QPoint cell) {
    m_newRange = StartRange(
        view, {cell.x(), cell.y(), cell.x() + 1, cell.y() + 1}, kDrawRangeType,
        {u"CRectRangeTool::OnLButtonDown err1."_qs, u"CRectRangeTool::OnLButtonDown err2."_qs});
}

void CRectRangeTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    PressRange(view, flags, point);
}

void CRectRangeTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonUp(view, flags, point);
    if (!IsDrag(view, point) || GetMainParameters(MainSelectionMode) != 0) {
        return;
    }
    // The range is selected before keepRange, which forgets it and, with the embed flag off,
    // clears the selection again.
    if (CDrawRange* range = m_newRange.In(view)) {
        view.Select(range, false);
        keepRange(view);
    } else if (m_movingCopy.In(view) != nullptr) {
        putDown(view);
    }
}

void CRectRangeTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    if ((flags & EditView::kRightButton) != 0) {
        CSketchkit::OnMouseMove(view, flags, point);
        return;
    }
    SetDrawingCursor(view, point, kCursorCross);
    // The base handler updates m_lastPoint, so the old cell must be saved first. Going from (10,
    // 4) to (12, 3) moves the copy by (2, -1).
    const QPoint before = m_lastPoint;
    CSketchkit::OnMouseMove(view, flags, point);
    if (CDrawRange* range = m_newRange.In(view)) {
        range->MoveHandleTo(0, m_lastPoint, false, &view);
    } else if (CDrawMatrixCopy* copy = m_movingCopy.In(view)) {
        // The preview is rebuilt on each move with the current state of Ctrl, so pressing or
        // releasing the key during a move shows at the next pointer move.
        copy->BuildPreview(view, (flags & EditView::kControl) != 0);
        copy->MoveBy(m_lastPoint - before, &view);
    }
}

void CRectRangeTool::OnCancel(EditView& view, QPoint point) {
    if (m_newRange.get() == nullptr && point == m_downPoint) {
        CSketchkit::OnCancel(view, point);
    }
}

// The move dialog needs both a CNetworkView and a range on the current page and attachment;
// failing either, the selection settings open instead.
void CRectRangeTool::OnEditProperties(EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    auto* owner = dynamic_cast<CNetworkView*>(&view);
    if (owner != nullptr && document != nullptr &&
        document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex()) != nullptr) {
        CMoveDlg(*owner, *this, view.GetDialogParent()).exec();
        return;
    }
    CSelectDlg(view.GetDialogParent()).exec();
}

bool CRectRangeTool::CancelAction(EditView& view, bool /*all*/) {
    // Must be worked out before the pointers are cleared, as it depends on them. Stale pointers
    // are dropped even when there is nothing to cancel, and another tool's pending edit is left
    // alone.
    const bool pending = m_newRange.In(view) != nullptr || m_movingCopy.In(view) != nullptr;
    m_newRange = nullptr;
    m_movingCopy = nullptr;
    if (!pending) {
        return false;
    }
    view.ActionCancel();
    SetActiveView(nullptr);
    return true;
}

void CRectRangeTool::FinishAction(EditView& view) {
    if (m_newRange.In(view) != nullptr) {
        keepRange(view);
    } else if (m_movingCopy.In(view) != nullptr) {
        putDown(view);
    }
    SetActiveView(nullptr);
}

bool CRectRangeTool::CanEditProperties(EditView& /*view*/) {
    return true;
}

bool CRectRangeTool::GetDrawSize(EditView& view, QSize& size) {
    // A copy reports its displacement, so either number can be negative or zero.
    if (const CDrawMatrixCopy* copy = m_movingCopy.In(view)) {
        const QPoint moved = copy->GetDisplacement();
        size = QSize(moved.x(), moved.y());
        return true;
    }
    const CDrawRange* range = m_newRange.In(view);
    if (range == nullptr || !range->IsShown()) {
        return false;
    }
    // Drawn up or to the left of where it began, the range says so by sign.
    const platform::Rect cells = range->GetRect().normalized();
    // m_downPoint is in client coordinates while m_lastPoint is already a cell, so only the former
    // is converted. A range 4 wide and 3 high, begun at (10, 5) with the pointer now at (7, 7),
    // reports (-4, 3).
    const QPoint begun = view.ClientToDoc(m_downPoint);
    const QPoint reached = m_lastPoint;
    const auto width = static_cast<int>(cells.width());
    const auto height = static_cast<int>(cells.height());
    size =
        QSize(reached.x() < begun.x() ? -width : width, reached.y() < begun.y() ? -height : height);
    return true;
}

bool CRectRangeTool::CanCancel(EditView& view) {
    return m_newRange.In(view) != nullptr || m_movingCopy.In(view) != nullptr;
}

// Starts and finishes the edit in one call. The new range is not stored in m_newRange, so later
// pointer moves do not resize it.
void CRectRangeTool::Selection(EditView& view, const platform::Rect& rect) {
    if (StartRange(view, rect, kDrawRangeType,
                   {u"CRectRangeTool::Selection err1."_qs,
                    u"CRectRangeTool::Selection err2."_qs}) == nullptr) {
        return;
    }
    view.ActionFinish(false, false);
    if (!EmbedNewObjects()) {
        view.Select(nullptr, false);
    }
}

// The first step starts the copy and later ones find it still pending, so a run of steps stays one
// edit until it is finished or cancelled. If another edit has ended the copy in between, the next
// step picks up the page's range anew.
void CRectRangeTool::MoveDrawRange(EditView& view, int direction, int cut) {
    m_newRange.ForgetUnlessPendingIn(view);
    m_movingCopy.ForgetUnlessPendingIn(view);
    if (m_movingCopy.get() == nullptr) {
        const CDrawDoc* document = view.GetDocument();
        const CDrawObj* range =
            document != nullptr
                ? document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())
                : nullptr;
        if (range == nullptr) {
            return;
        }
        m_movingCopy = StartRangeCopy(
            view, *range, kSingleCopyType, true,
            {u"CRectRangeTool::MoveDrawRange err1."_qs, u"MoveDrawRange::OnLButtonDown err2."_qs});
    }
    // Null here when the copy could not be started.
    CDrawMatrixCopy* copy = m_movingCopy.In(view);
    const QPoint step = moveStep(direction);
    if (copy == nullptr || step.isNull()) {
        return;
    }
    copy->BuildPreview(view, cut != 0);
    copy->MoveBy(step, &view);
}

}  // namespace sketchkit
