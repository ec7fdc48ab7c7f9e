#include "drawing/tools/RectRangeTool.h"

#include "drawing/dialogs/MoveDlg.h"
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixCopy.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/MainSettings.h"

#include <new>

namespace sketchkit {
namespace {

// The undo names of drawing a range and of moving a copy of its cells.
constexpr int kDrawRangeType = 61493;
constexpr int kSingleCopyType = 61533;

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

CRectRangeTool::CRectRangeTool() : RangeMoveTool(kShapeRange) {}

CDrawRange* CRectRangeTool::pendingRange(const EditView& view) const {
    const CAction* pending = view.GetPendingAction();
    return m_pNewRange != nullptr && pending != nullptr && pending->GetObject() == m_pNewRange
               ? m_pNewRange
               : nullptr;
}

CDrawMatrixCopy* CRectRangeTool::pendingCopy(const EditView& view) const {
    const CAction* pending = view.GetPendingAction();
    return m_pMovingCopy != nullptr && pending != nullptr && pending->GetObject() == m_pMovingCopy
               ? m_pMovingCopy
               : nullptr;
}

void CRectRangeTool::forgetFinished(const EditView& view) {
    if (pendingRange(view) == nullptr) {
        m_pNewRange = nullptr;
    }
    if (pendingCopy(view) == nullptr) {
        m_pMovingCopy = nullptr;
    }
}

CDrawRange* CRectRangeTool::startRange(EditView& view, const platform::Rect& rect,
                                       Failures failures) {
    CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return nullptr;
    }
    const platform::Rect canvas = document->GetCanvasRect(view.GetPageIndex());
    const platform::Rect onCanvas = rect.normalized().intersected(canvas);
    std::unique_ptr<CDrawRange> range;
    try {
        range = std::make_unique<CDrawRange>(onCanvas.isEmpty() ? rect : onCanvas, canvas);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, QString::fromUtf16(failures.object));
        return nullptr;
    }
    CDrawRange* made = range.get();
    view.ActionFinish(false, false);
    try {
        view.StartAction(std::make_unique<CAddAction>(view, kDrawRangeType, std::move(range)));
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, QString::fromUtf16(failures.action));
        return nullptr;
    }
    return made;
}

CDrawMatrixCopy* CRectRangeTool::pickUp(EditView& view, const CDrawObj& range, Failures failures) {
    const QImage* canvas = view.GetDocument()->GetCanvas(view.GetPageIndex());
    const platform::Rect cells =
        canvas != nullptr
            ? range.GetRect().normalized().intersected({0, 0, canvas->width(), canvas->height()})
            : platform::Rect{};
    if (cells.isEmpty()) {
        return nullptr;
    }
    std::unique_ptr<CDrawMatrixCopy> copy;
    try {
        copy = std::make_unique<CDrawMatrixCopy>(&view, cells, QSize(0, 0),
                                                 canvas->copy(cells.toQRect()),
                                                 canvas->colorTable(), std::nullopt, true);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, QString::fromUtf16(failures.object));
        return nullptr;
    }
    const DrawObjPropTag properties = view.GetDrawObjProp();
    InitObject(copy.get(), properties);
    InitObject(&copy->GetMatrixImage(), properties);
    CDrawMatrixCopy* made = copy.get();
    view.ActionFinish(false, false);
    try {
        if (EmbedNewObjects()) {
            view.StartAction(
                std::make_unique<CAddEmbedAction>(view, kSingleCopyType, std::move(copy)));
        } else {
            view.StartAction(std::make_unique<CAddAction>(view, kSingleCopyType, std::move(copy)));
        }
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, QString::fromUtf16(failures.action));
        return nullptr;
    }
    SetActiveView(&view);
    return made;
}

void CRectRangeTool::keepRange(EditView& view) {
    m_pNewRange = nullptr;
    view.ActionFinish(false, false);
    SetActiveView(nullptr);
    if (!EmbedNewObjects()) {
        view.Select(nullptr, false);
    }
}

void CRectRangeTool::putDown(EditView& view) {
    m_pMovingCopy = nullptr;
    view.ActionFinish(false, true);
    SetActiveView(nullptr);
}

void CRectRangeTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonDown(view, flags, point);
    forgetFinished(view);
    if (m_pNewRange != nullptr) {
        keepRange(view);
        return;
    }
    if (m_pMovingCopy != nullptr) {
        putDown(view);
        return;
    }
    const CDrawDoc* document = view.GetDocument();
    if (document == nullptr) {
        return;
    }
    const QPoint cell = view.ClientToDoc(point);
    if (const CDrawObj* range =
            document->RangeObjectAt(cell, view.GetPageIndex(), view.GetAttachIndex())) {
        m_pMovingCopy = pickUp(
            view, *range,
            {u"CRectRangeTool::OnLButtonDown err3.", u"CRectRangeTool::OnLButtonDown err4."});
        return;
    }
    m_pNewRange = startRange(
        view, {cell.x(), cell.y(), cell.x() + 1, cell.y() + 1},
        {u"CRectRangeTool::OnLButtonDown err1.", u"CRectRangeTool::OnLButtonDown err2."});
}

void CRectRangeTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonUp(view, flags, point);
    if (!IsDrag(view, point) || GetMainParameters(MainSelectionMode) != 0) {
        return;
    }
    if (CDrawRange* range = pendingRange(view)) {
        view.Select(range, false);
        keepRange(view);
    } else if (pendingCopy(view) != nullptr) {
        putDown(view);
    }
}

void CRectRangeTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    if ((flags & EditView::kRightButton) != 0) {
        CSketchkit::OnMouseMove(view, flags, point);
        return;
    }
    SetDrawingCursor(view, point, kCursorCross);
    const QPoint before = m_lastPoint;
    CSketchkit::OnMouseMove(view, flags, point);
    if (CDrawRange* range = pendingRange(view)) {
        range->MoveHandleTo(0, m_lastPoint, false, &view);
    } else if (CDrawMatrixCopy* copy = pendingCopy(view)) {
        copy->BuildPreview(view, (flags & EditView::kControl) != 0);
        copy->MoveBy(m_lastPoint - before, &view);
    }
}

void CRectRangeTool::OnCancel(EditView& view, QPoint point) {
    if (m_pNewRange == nullptr && point == m_downPoint) {
        CSketchkit::OnCancel(view, point);
    }
}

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
    const bool pending = pendingRange(view) != nullptr || pendingCopy(view) != nullptr;
    m_pNewRange = nullptr;
    m_pMovingCopy = nullptr;
    if (!pending) {
        return false;
    }
    view.ActionCancel();
    SetActiveView(nullptr);
    return true;
}

void CRectRangeTool::FinishAction(EditView& view) {
    if (pendingRange(view) != nullptr) {
        keepRange(view);
    } else if (pendingCopy(view) != nullptr) {
        putDown(view);
    }
    SetActiveView(nullptr);
}

bool CRectRangeTool::CanEditProperties(EditView& /*view*/) {
    return true;
}

bool CRectRangeTool::GetDrawSize(EditView& view, QSize& size) {
    if (const CDrawMatrixCopy* copy = pendingCopy(view)) {
        const QPoint moved = copy->GetDisplacement();
        size = QSize(moved.x(), moved.y());
        return true;
    }
    const CDrawRange* range = pendingRange(view);
    if (range == nullptr || !range->IsShown()) {
        return false;
    }
    // Drawn up or to the left of where it began, the range says so by sign.
    const platform::Rect cells = range->GetRect().normalized();
    const QPoint begun = view.ClientToDoc(m_downPoint);
    const QPoint reached = m_lastPoint;
    const auto width = static_cast<int>(cells.width());
    const auto height = static_cast<int>(cells.height());
    size =
        QSize(reached.x() < begun.x() ? -width : width, reached.y() < begun.y() ? -height : height);
    return true;
}

bool CRectRangeTool::CanCancel(EditView& view) {
    return pendingRange(view) != nullptr || pendingCopy(view) != nullptr;
}

void CRectRangeTool::Selection(EditView& view, const platform::Rect& rect) {
    if (startRange(view, rect,
                   {u"CRectRangeTool::Selection err1.", u"CRectRangeTool::Selection err2."}) ==
        nullptr) {
        return;
    }
    view.ActionFinish(false, false);
    if (!EmbedNewObjects()) {
        view.Select(nullptr, false);
    }
}

void CRectRangeTool::MoveDrawRange(EditView& view, int direction, int cut) {
    forgetFinished(view);
    if (m_pMovingCopy == nullptr) {
        const CDrawDoc* document = view.GetDocument();
        const CDrawObj* range =
            document != nullptr
                ? document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())
                : nullptr;
        if (range == nullptr) {
            return;
        }
        m_pMovingCopy =
            pickUp(view, *range,
                   {u"CRectRangeTool::MoveDrawRange err1.", u"MoveDrawRange::OnLButtonDown err2."});
    }
    CDrawMatrixCopy* copy = pendingCopy(view);
    const QPoint step = moveStep(direction);
    if (copy == nullptr || step.isNull()) {
        return;
    }
    copy->BuildPreview(view, cut != 0);
    copy->MoveBy(step, &view);
}

}  // namespace sketchkit
