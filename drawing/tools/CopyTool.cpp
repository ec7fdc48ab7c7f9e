/*
 * Repeats the cells of a range along a line or as a matrix of tiles, by dragging or from stored
 * settings. While dragging, the mouse moves either a range being drawn or a copy of an existing
 * one; m_newRange and m_movingCopy refer to these pending objects and are dropped when their
 * action ends. The settings path computes a page-clipped end point, moves the same extent handle
 * there in one go and finishes at once, so both paths put the copy down through embedCopy.
 */
#include "drawing/tools/CopyTool.h"

#include "drawing/dialogs/CopyDlgs.h"
#include "drawing/dialogs/CopyOptions.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/tools/RangeEdits.h"
#include "drawing/tools/ToolCursors.h"
#include "utility/geometry/Angles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace sketchkit {
namespace {

// The handle that stretches a repeated copy from its first tile.
constexpr int kExtentHandle = 9;
constexpr double kPi = 3.141592653589793;

// Takes 64-bit coordinates because a size times a copy count can exceed int; they are narrowed
// only after clamping. The page's width and height themselves are allowed, as an end is the edge
// after the last cell.
QPoint clippedTo(QSize page, std::int64_t x, std::int64_t y) {
    return {static_cast<int>(std::clamp<std::int64_t>(x, 0, page.width())),
            static_cast<int>(std::clamp<std::int64_t>(y, 0, page.height()))};
}

// The cells from `from` to `to`, both counted, negative when `to` lies
// before `from`.
int cellsSpanned(int from, int to) {
    // Never gives 0: from 5 to 5 is 1, from 5 to 7 is 3 and from 5 to 3 is -3.
    return to >= from ? to - from + 1 : to - from - 1;
}

struct Rise {
    std::int64_t run = 0;
    std::int64_t rise = 0;
};

// The steps across (`run`) and up or down (`rise`) of a line at `slope`
// degrees that stays within `across` and `down` cells beyond the range.
// Past the page both ways a further step changes nothing once clipped.
Rise riseOf(int slope, std::int64_t across, std::int64_t down, QSize page, std::int64_t height) {
    // LineCopyEnd handles the straight directions itself, so a slope of 90, where the tangent is
    // useless, is not passed here.
    const double tangent = std::tan(slope * kPi / 180.0);
    Rise step;
    for (step.run = 1; step.run <= across; ++step.run) {
        // Rounds to the nearest whole cell.
        step.rise =
            static_cast<std::int64_t>(std::floor(tangent * static_cast<double>(step.run) + 0.5));
        // A steep line uses up its height before its width: at slope 45 with 20 across and 10
        // down, the loop stops at run 10, rise 10.
        if (step.rise >= down) {
            break;
        }
        // Without this stop, a large number of copies would keep the loop counting far beyond the
        // page.
        if (step.run > page.width() && step.rise > page.height() + height) {
            break;
        }
    }
    return step;
}

// Loads the options on each call, so the end follows the settings as they stand when the copy is
// made. The signature is the one copyTo expects for `end`.
QPoint lineEndFromSettings(const platform::Rect& range, QSize page) {
    const LineCopyOptions options = LineCopyOptions::Load();
    return CCopyTool::LineCopyEnd(range, page, options.direction, options.angle, options.number);
}

QPoint matrixEndFromSettings(const platform::Rect& range, QSize page) {
    const MatrixCopyOptions options = MatrixCopyOptions::Load();
    return CCopyTool::MatrixCopyEnd(range, page, options.direction, options.horz, options.vert);
}

}  // namespace

CCopyTool::CCopyTool(int shape) : RangeCopyTool(shape) {}

int CCopyTool::actionType() const {
    return GetShapeActionId(GetShape(), false);
}

QPoint CCopyTool::LineCopyEnd(const platform::Rect& range, QSize page, int direction, int angle,
                              int number) {
    const platform::Rect r = range.normalized();
    const std::int64_t w = r.width();
    const std::int64_t h = r.height();
    // The original counts as one tile, and a negative number is taken as 0. A range 10 wide with
    // number 2 gives s = 30, so from left 100 a copy to the right ends at 130.
    const std::int64_t copies = std::int64_t{std::max(number, 0)} + 1;
    const std::int64_t s = w * copies;
    const std::int64_t t = h * copies;
    // Direction 0 mirrors the angle top to bottom: 30 becomes kFullTurn - 30 and runs right and
    // down instead of right and up. The remainder keeps angle 0 at 0.
    const int c = direction == 0 ? (handykit::kFullTurn - angle) % handykit::kFullTurn : angle;
    const auto rise = [&](int slope) { return riseOf(slope, s - w, t - h, page, h); };
    if (c == 0) {
        return clippedTo(page, r.left + s, r.top);
    }
    // Rows grow downwards, so a line going up subtracts its rise from the top edge. Each slanted
    // case starts from the range's corner that faces its direction and passes the angle to the
    // nearest horizontal.
    if (c < 90) {
        const Rise step = rise(c);
        return clippedTo(page, r.right + step.run, r.top - step.rise);
    }
    if (c == 90) {
        return clippedTo(page, r.left, r.bottom - t);
    }
    if (c < 180) {
        const Rise step = rise(180 - c);
        return clippedTo(page, r.left - step.run, r.top - step.rise);
    }
    if (c == 180) {
        return clippedTo(page, r.right - s, r.top);
    }
    if (c < 270) {
        const Rise step = rise(c - 180);
        return clippedTo(page, r.left - step.run, r.bottom + step.rise);
    }
    if (c == 270) {
        return clippedTo(page, r.left, r.top + t);
    }
    const Rise step = rise(handykit::kFullTurn - c);
    return clippedTo(page, r.right + step.run, r.bottom + step.rise);
}

QPoint CCopyTool::MatrixCopyEnd(const platform::Rect& range, QSize page, int direction, int horz,
                                int vert) {
    const platform::Rect r = range.normalized();
    // The original tile is included, as in LineCopyEnd. For a range from 10 to 20 with horz 2,
    // across is 30: the right end is 40, while the left end, 20 - 30, is clipped to 0.
    const std::int64_t across = r.width() * (std::int64_t{horz} + 1);
    const std::int64_t down = r.height() * (std::int64_t{vert} + 1);
    switch (direction) {
        case 0:
            return clippedTo(page, r.right - across, r.bottom - down);
        case 1:
            return clippedTo(page, r.left + across, r.bottom - down);
        case 2:
            return clippedTo(page, r.right - across, r.top + down);
        default:
            return clippedTo(page, r.left + across, r.top + down);
    }
}

// Gives null when the range has no cells, memory runs out or the action cannot be started; the
// view becomes the active one only on success. The view must have a document with a canvas for its
// page, as neither is checked here.
CDrawMatrixImage* CCopyTool::startCopy(EditView& view, const CDrawObj& range,
                                       const Failures& failures) {
    const platform::Rect cells = RangeCells(view, range);
    if (cells.isEmpty()) {
        return nullptr;
    }
    const QImage& canvas = *view.GetDocument()->GetCanvas(view.GetPageIndex());
    std::unique_ptr<CDrawMatrixImage> copy;
    try {
        // QImage::copy detaches the tile's pixels, so later changes to the canvas do not reach it.
        copy = std::make_unique<CDrawMatrixImage>(cells, QSize(0, 0), canvas.copy(cells.toQRect()),
                                                  canvas.colorTable(), std::nullopt);
    } catch (const std::bad_alloc&) {
        LogToolError(__LINE__, failures.object);
        return nullptr;
    }
    copy->SetMode(GetShape() == kShapeLineCopy ? CDrawMatrixImage::kLineCopy
                                               : CDrawMatrixImage::kMatrixCopy);
    InitObject(copy.get(), view.GetDrawObjProp());
    // Taken before the move below, which gives up ownership; the caller gets a non-owning pointer.
    CDrawMatrixImage* made = copy.get();
    if (!StartAdding(view, std::move(copy), actionType(), EmbedNewObjects(), failures.action)) {
        return nullptr;
    }
    SetActiveView(&view);
    return made;
}

// Dropping the pointer first means later mouse moves no longer stretch this range.
void CCopyTool::keepRange(EditView& view) {
    m_newRange = nullptr;
    view.ActionFinish(false, false);
    SetActiveView(nullptr);
}

void CCopyTool::embedCopy(EditView& view) {
    m_movingCopy = nullptr;
    view.ActionFinish(false, true);
    SetActiveView(nullptr);
}

// Unlike FinishAction, which also embeds a pending copy, this releases the shape afterwards.
void CCopyTool::putDown(EditView& view) {
    embedCopy(view);
    ReleaseShape(view);
}

void CCopyTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    const QPoint cell = view.ClientToDoc(point);
    // Both corners start on the pressed cell, and only right and bottom follow the mouse, so the
    // size is 1 by 1 until it moves.
    m_dragRect = {cell.x(), cell.y(), cell.x(), cell.y()};
    PressRange(view, flags, point);
}

void CCopyTool::pickUp(EditView& view, const CDrawObj& range) {
    m_movingCopy = startCopy(
        view, range, {u"CCopyTool::OnLButtonDown err1."_qs, u"CCopyTool::OnLButtonDown err2."_qs});
}

void CCopyTool::pressOutside(EditView& view, QPoint cell) {
    // Right and bottom are exclusive, so the new range starts as the single pressed cell.
    m_newRange =
        StartRange(view, {cell.x(), cell.y(), cell.x() + 1, cell.y() + 1}, actionType(),
                   {u"CCopyTool::OnLButtonDown err3."_qs, u"CCopyTool::OnLButtonDown err4."_qs});
}

void CCopyTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    ReleaseRange(view, flags, point);
}

void CCopyTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    const QPoint cell = view.ClientToDoc(point);
    m_dragRect.right = cell.x();
    m_dragRect.bottom = cell.y();
    if ((flags & EditView::kRightButton) == 0) {
        SetDrawingCursor(view, point, kCursorRepeat);
    }
    // A range being drawn takes precedence over a copy, so one move never changes both.
    if (CDrawRange* range = m_newRange.In(view)) {
        range->MoveHandleTo(0, cell, false, &view);
    } else if (CDrawMatrixImage* copy = m_movingCopy.In(view)) {
        copy->MoveHandleTo(kExtentHandle, cell, false, &view);
    }
    CSketchkit::OnMouseMove(view, flags, point);
}

void CCopyTool::OnCancel(EditView& view, QPoint point) {
    // The base class gets the cancel only when no copy is held and the point is exactly the
    // pressed one; after any movement nothing is cancelled here.
    if (m_movingCopy.get() == nullptr && point == m_downPoint) {
        CSketchkit::OnCancel(view, point);
    }
}

void CCopyTool::OnEditProperties(EditView& view) {
    if (GetShape() == kShapeLineCopy) {
        LineCopyProperties(view);
    } else if (GetShape() == kShapeMatrixCopy) {
        MatrixCopyProperties(view);
    }
}

bool CCopyTool::CancelAction(EditView& view, bool /*all*/) {
    // Must be read before the pointers are cleared, or the view's action would never be cancelled.
    // With nothing pending in this view, the view's own action is left alone and the result is
    // false.
    const bool pending = m_newRange.In(view) != nullptr || m_movingCopy.In(view) != nullptr;
    m_newRange = nullptr;
    m_movingCopy = nullptr;
    SetActiveView(nullptr);
    if (!pending) {
        return false;
    }
    view.ActionCancel();
    return true;
}

void CCopyTool::FinishAction(EditView& view) {
    if (m_newRange.In(view) != nullptr) {
        keepRange(view);
    } else if (m_movingCopy.In(view) != nullptr) {
        embedCopy(view);
    }
    SetActiveView(nullptr);
}

bool CCopyTool::CanEditProperties(EditView& view) {
    const CDrawDoc* document = view.GetDocument();
    return (GetShape() == kShapeLineCopy || GetShape() == kShapeMatrixCopy) &&
           document != nullptr &&
           document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex()) != nullptr;
}

// Reports a size only while a copy is dragged; otherwise `size` stays untouched. Dragging left or
// up gives negative values.
bool CCopyTool::GetDrawSize(EditView& view, QSize& size) {
    if (m_movingCopy.In(view) == nullptr) {
        return false;
    }
    size = QSize(cellsSpanned(m_dragRect.left, m_dragRect.right),
                 cellsSpanned(m_dragRect.top, m_dragRect.bottom));
    return true;
}

bool CCopyTool::CanCancel(EditView& view) {
    return m_newRange.In(view) != nullptr || m_movingCopy.In(view) != nullptr;
}

// Does a whole drag without the mouse: starts the copy, stretches it to the point `end` computes,
// and finishes it. Without a range object on the page nothing happens.
void CCopyTool::copyTo(EditView& view, const Failures& failures,
                       QPoint (*end)(const platform::Rect& range, QSize page)) {
    const CDrawDoc* document = view.GetDocument();
    const CDrawObj* range =
        document != nullptr ? document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())
                            : nullptr;
    if (range == nullptr) {
        return;
    }
    m_newRange.ForgetUnlessPendingIn(view);
    m_movingCopy.ForgetUnlessPendingIn(view);
    CDrawMatrixImage* copy = startCopy(view, *range, failures);
    // Has to be set before FinishAction, which embeds only a copy it finds pending here.
    m_movingCopy = copy;
    if (copy == nullptr) {
        return;
    }
    // The end is computed from the copy's own position, which startCopy took from the range's
    // cells.
    copy->MoveHandleTo(kExtentHandle,
                       end(copy->GetPosition(), document->GetSize(view.GetPageIndex())), false,
                       &view);
    FinishAction(view);
}

// Uses the stored settings without asking. The copy's mode comes from the tool's shape in
// startCopy, not from this call, so the tool has to be one for kShapeLineCopy.
void CCopyTool::CopyAlongLine(EditView& view) {
    copyTo(view,
           {u"CCopyTool::LineCopyProperties err1."_qs, u"CCopyTool::LineCopyProperties err2."_qs},
           lineEndFromSettings);
}

void CCopyTool::CopyAsMatrix(EditView& view) {
    copyTo(
        view,
        {u"CCopyTool::MatrixCopyProperties err1."_qs, u"CCopyTool::MatrixCopyProperties err2."_qs},
        matrixEndFromSettings);
}

void CCopyTool::LineCopyProperties(EditView& view) {
    // The check comes first, so no dialog opens without a range to copy; leaving the dialog
    // without accepting it changes nothing on the page.
    if (!CanEditProperties(view) ||
        CLineCopyDlg(view.GetDialogParent()).exec() != QDialog::Accepted) {
        return;
    }
    CopyAlongLine(view);
}

void CCopyTool::MatrixCopyProperties(EditView& view) {
    if (!CanEditProperties(view) ||
        CMatrixCopyDlg(view.GetDialogParent()).exec() != QDialog::Accepted) {
        return;
    }
    CopyAsMatrix(view);
}

}  // namespace sketchkit
