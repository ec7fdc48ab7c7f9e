/*
 * Supplies the default behaviour that the drawing tools build on. The mouse handlers record the
 * view, the press point and the last cell, and they also pan with the right button and scroll near
 * the window edge. Derived tools call them from their own overrides and use the helpers to start
 * an edit, choose a cursor or fall back to the selection tool. The current shape and the keep and
 * embed flags are shared by all tools, so a change made through one is seen by the others.
 */
#include "drawing/tools/Sketchkit.h"

#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/tools/ToolCursors.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "platform/journal/Journal.h"
#include "settings/groups/MainSettings.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace sketchkit {
namespace {

// Within this many pixels of the client edge a running edit scrolls the view
// by kFringeStep.
constexpr int kFringe = 20;
constexpr int kFringeStep = 8;

struct ToolStatics {
    int currentShape = kShapeSelect;
    bool keepTool = false;
    bool embed = false;
};

// The shared values are built on first use, so a tool constructed during static initialisation
// already finds them ready.
ToolStatics& statics() {
    static ToolStatics shared;
    return shared;
}

}  // namespace

CSketchkit::CSketchkit(int shape) : m_shape(shape) {
    // Constructing any tool clears the shared keep flag, not a flag of its own.
    statics().keepTool = false;
}

CSketchkit::~CSketchkit() = default;

int CSketchkit::CurrentShape() {
    return statics().currentShape;
}

void CSketchkit::SetCurrentShape(int shape) {
    statics().currentShape = shape;
}

bool CSketchkit::KeepTool() {
    return statics().keepTool;
}

void CSketchkit::SetKeepTool(bool keep) {
    statics().keepTool = keep;
}

bool CSketchkit::EmbedNewObjects() {
    return statics().embed;
}

void CSketchkit::SetEmbedNewObjects(bool embed) {
    statics().embed = embed;
}

bool CSketchkit::Accepts(const EditView& view) const {
    // The last test asks for the shared current shape, not for this tool's m_shape.
    return m_pActiveView == nullptr || m_pActiveView == &view || CurrentShape() == kShapeSelect;
}

void CSketchkit::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    m_pActiveView = &view;
    m_flags = flags;
    // The two points differ in unit: m_downPoint is in client pixels, m_lastPoint in document
    // cells.
    m_downPoint = point;
    m_lastPoint = view.ClientToDoc(point);
}

void CSketchkit::OnLButtonDblClk(EditView& /*view*/, unsigned /*flags*/, QPoint /*point*/) {}

// The active view stays set after a release; a tool that is done with the view has to clear it
// itself.
void CSketchkit::OnLButtonUp(EditView& view, unsigned /*flags*/, QPoint point) {
    m_lastPoint = view.ClientToDoc(point);
}

// The active view is not set here, so panning with the right button does not tie the tool to this
// view.
void CSketchkit::SetScrollAnchor(EditView& view, unsigned flags, QPoint point) {
    SetPanAnchor(view, point);
    m_flags = flags;
    m_downPoint = point;
    m_lastPoint = view.ClientToDoc(point);
}

void CSketchkit::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    if ((flags & EditView::kRightButton) != 0) {
        PanTo(view, point);
        SetDrawingCursor(view, point, kCursorPan);
    }
    if (view.ActionRuning() && GetMainParameters(MainFringeScroll) != 0) {
        scrollAtFringe(view, point);
    }
    // The cell is taken last because the steps above may have scrolled the view, which changes the
    // cell under the same client point.
    m_lastPoint = view.ClientToDoc(point);
}

void CSketchkit::SetPanAnchor(EditView& view, QPoint point) {
    m_anchorScroll = view.GetScrollPosition();
    m_anchorPoint = point;
}

void CSketchkit::PanTo(EditView& view, QPoint point) const {
    // The target is worked out from the anchor and not from the previous move, so rounding or
    // clamping never adds up. With scroll (100, 40) anchored at (50, 50), a pointer at (80, 20)
    // gives (70, 70); at (200, 50) x would be -50 and becomes 0. No upper limit is applied here.
    const QPoint target = m_anchorScroll + m_anchorPoint - point;
    view.ScrollToPosition({std::max(target.x(), 0), std::max(target.y(), 0)});
}

// Each pointer move scrolls at most one step per axis, and a corner scrolls both. QRect::right()
// is the last pixel inside, hence the + 1: in a client 400 wide starting at 0, x below 20 steps by
// -8 and x above 380 by +8. If the client is so narrow that the zones overlap, left and top win.
void CSketchkit::scrollAtFringe(EditView& view, QPoint point) {
    const QRect client = view.GetClientRect();
    QPoint step;
    if (point.x() < client.left() + kFringe) {
        step.rx() -= kFringeStep;
    } else if (point.x() > client.right() + 1 - kFringe) {
        step.rx() += kFringeStep;
    }
    if (point.y() < client.top() + kFringe) {
        step.ry() -= kFringeStep;
    } else if (point.y() > client.bottom() + 1 - kFringe) {
        step.ry() += kFringeStep;
    }
    if (!step.isNull()) {
        const QPoint target = view.GetScrollPosition() + step;
        view.ScrollToPosition({std::max(target.x(), 0), std::max(target.y(), 0)});
    }
}

void CSketchkit::OnCancel(EditView& view, QPoint /*point*/) {
    // The notification goes first because it reads the old shape from CurrentShape(). The keep
    // flag is not asked here, unlike in ReleaseShape.
    view.OnNotifyDrawShapeChange(CurrentShape(), kShapeSelect);
    SetCurrentShape(kShapeSelect);
}

void CSketchkit::OnEditProperties(EditView& /*view*/) {}

void CSketchkit::MoveSelection(EditView& /*view*/, int /*key*/) {}

bool CSketchkit::CancelAction(EditView& /*view*/, bool /*all*/) {
    m_pActiveView = nullptr;
    return true;
}

void CSketchkit::FinishAction(EditView& /*view*/) {
    m_pActiveView = nullptr;
}

bool CSketchkit::CanEditProperties(EditView& /*view*/) {
    return false;
}

bool CSketchkit::GetDrawSize(EditView& /*view*/, QSize& /*size*/) {
    return false;
}

bool CSketchkit::CanCancel(EditView& /*view*/) {
    return false;
}

void CSketchkit::InitObject(CDrawObj* object, const DrawObjPropTag& properties) {
    if (object != nullptr) {
        object->InitObject(properties);
    }
}

// The straight distance in client pixels counts, so zoom plays no part. An offset of (2, 2) is
// about 2.83 and still a click; (3, 0) is exactly 3 and a drag.
bool CSketchkit::IsDrag(EditView& /*view*/, QPoint point) {
    const QPoint apart = point - m_downPoint;
    return std::hypot(double{1} * apart.x(), double{1} * apart.y()) >= kDragDistance;
}

bool CSketchkit::DrawSymmetryBitmap(EditView& /*view*/) {
    // Both hints have to be on; either one alone gives false.
    return GetHintParameters(HintSymmetry) != 0 && GetHintParameters(HintMiddle) != 0;
}

void CSketchkit::ReleaseShape(EditView& view) {
    if (!KeepTool()) {
        view.OnNotifyDrawShapeChange(CurrentShape(), kShapeSelect);
        SetCurrentShape(kShapeSelect);
    }
}

void CSketchkit::LogToolError(int line, const QString& text) {
    platform::String_Print(u".\\SKETCHKIT"_qs, line, platform::kJournalError, text);
}

// Ownership of the object passes in with the call, so the caller does not get it back on failure.
// The earlier pending edit is finished before the allocation and stays finished even when the
// answer is false. Only std::bad_alloc is caught; other exceptions pass through.
bool CSketchkit::StartAdding(EditView& view, std::unique_ptr<CDrawObj> object, int type, bool embed,
                             const QString& failure) {
    view.ActionFinish(false, false);
    try {
        if (embed) {
            view.StartAction(std::make_unique<CAddEmbedAction>(view, type, std::move(object)));
        } else {
            view.StartAction(std::make_unique<CAddAction>(view, type, std::move(object)));
        }
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failure);
        return false;
    }
    return true;
}

// With direction cursors on, cursorId is ignored, even for panning. Direction 1 shows right, 2
// shows down and anything else the cross, which has no large form here.
void CSketchkit::SetDrawingCursor(EditView& view, QPoint point, int cursorId) {
    if (GetMainParameters(MainCursorDir) == 0) {
        view.SetToolCursor(ToolCursor(cursorId));
        return;
    }
    const bool large = GetMainParameters(MainIconMode) != 0;
    switch (view.GetCursorDirection(view.ClientToDoc(point))) {
        case 1:
            view.SetToolCursor(ToolCursor(large ? kCursorRightLarge : kCursorRight));
            break;
        case 2:
            view.SetToolCursor(ToolCursor(large ? kCursorDownLarge : kCursorDown));
            break;
        default:
            view.SetToolCursor(ToolCursor(kCursorCross));
            break;
    }
}

}  // namespace sketchkit
