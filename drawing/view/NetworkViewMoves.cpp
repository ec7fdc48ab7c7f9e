/*
 * Scrolls and zooms the grid view and turns canvas size changes and incoming pictures into
 * actions. The step-by-step page moves work out a target from the current scroll position and hand
 * it to movePage, while the centring moves set the scroll bars themselves and end in centreCross.
 * Both refresh the stored cross cell through SetOldDocCrossPoint, and the zooms about the cross
 * start from that cell. The edits cancel the tool's edit, finish the pending action, then start
 * and finish their own, so that each stands as a separate step.
 */
#include "drawing/view/NetworkView.h"

#include "drawing/objects/DrawRowCol.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/undo/ActionTypes.h"
#include "drawing/undo/CanvasActions.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace sketchkit {
namespace {

constexpr int kUpDownKey = 0;
constexpr int kLeftRightKey = 1;
// Codes for NotifyScroll. A move along both axes is still reported once, with the horizontal code.
constexpr int kScrollHorizontal = 0;
constexpr int kScrollVertical = 1;
constexpr int kPasteType = 61474;

}  // namespace

// The step grows with the whole part of the zoom ratio: a parameter of 5 gives 15 at ratio 3.7.
// Below 2 the factor stays 1, so that a ratio of 0.5, cut to 0, does not stop the movement.
QPoint CNetworkView::moveStep() const {
    const int whole = static_cast<int>(GetZoomRatio());
    const int factor = whole >= 2 ? whole : 1;
    return {GetMoveParameters(kLeftRightKey) * factor, GetMoveParameters(kUpDownKey) * factor};
}

QPoint CNetworkView::scrollEnd() const {
    return {horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()};
}

// Both bars are set before NotifyScroll and SetOldDocCrossPoint, so that these run with the new
// scroll position.
void CNetworkView::movePage(QPoint position, int code) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
    NotifyScroll(code);
    SetOldDocCrossPoint();
    viewport()->update();
}

// Positive counts move towards the left and top: from x 100 with a step of 10, a dx of 3 scrolls
// to 70.
void CNetworkView::OnMovePageXY(int dx, int dy) {
    const QPoint at = GetScrollPosition();
    const QPoint step = moveStep();
    const QPoint end = scrollEnd();
    movePage({std::clamp(at.x() - step.x() * dx, 0, end.x()),
              std::clamp(at.y() - step.y() * dy, 0, end.y())},
             kScrollHorizontal);
}

void CNetworkView::OnMovePageRight(bool toEnd) {
    const QPoint at = GetScrollPosition();
    const int end = scrollEnd().x();
    movePage({toEnd ? end : std::min(end, at.x() + moveStep().x()), at.y()}, kScrollHorizontal);
}

void CNetworkView::OnMovePageLeft(bool toStart) {
    const QPoint at = GetScrollPosition();
    movePage({toStart ? 0 : std::max(0, at.x() - moveStep().x()), at.y()}, kScrollHorizontal);
}

void CNetworkView::OnMovePageUp(bool toStart) {
    const QPoint at = GetScrollPosition();
    movePage({at.x(), toStart ? 0 : std::max(0, at.y() - moveStep().y())}, kScrollVertical);
}

void CNetworkView::OnMovePageDown(bool toEnd) {
    const QPoint at = GetScrollPosition();
    const int end = scrollEnd().y();
    movePage({at.x(), toEnd ? end : std::min(end, at.y() + moveStep().y())}, kScrollVertical);
}

// A diagonal move sets both axes in a single movePage call, so there is one notification and not
// two. Each axis stops at its own limit while the other may still move.
void CNetworkView::OnMovePageRightDown() {
    const QPoint at = GetScrollPosition();
    const QPoint end = scrollEnd();
    movePage(
        {std::min(end.x(), at.x() + moveStep().x()), std::min(end.y(), at.y() + moveStep().y())},
        kScrollHorizontal);
}

void CNetworkView::OnMovePageRightUp() {
    const QPoint at = GetScrollPosition();
    movePage(
        {std::min(scrollEnd().x(), at.x() + moveStep().x()), std::max(0, at.y() - moveStep().y())},
        kScrollHorizontal);
}

void CNetworkView::OnMovePageLeftDown() {
    const QPoint at = GetScrollPosition();
    movePage(
        {std::max(0, at.x() - moveStep().x()), std::min(scrollEnd().y(), at.y() + moveStep().y())},
        kScrollHorizontal);
}

void CNetworkView::OnMovePageLeftUp() {
    const QPoint at = GetScrollPosition();
    movePage({std::max(0, at.x() - moveStep().x()), std::max(0, at.y() - moveStep().y())},
             kScrollHorizontal);
}

void CNetworkView::OnMoveToRight(int column) {
    const QPoint at = GetScrollPosition();
    // Brings the left edge of `column` to the right border of the window. With scroll 100, the
    // column at client x 500 and a width of 400, the bar goes to 200 and the column lands at 400.
    // Only x of the converted point counts, and the scroll bar itself limits the value to its
    // range.
    horizontalScrollBar()->setValue(at.x() + DocToClient(QPoint(column, column)).x() -
                                    viewport()->width());
    NotifyScroll(kScrollHorizontal);
    viewport()->update();
}

// `half` is the window's centre in client pixels. m_ptCross must be set before
// SetOldDocCrossPoint, which otherwise would work from the previous cross.
void CNetworkView::centreCross(QPoint half, bool movePointer) {
    m_ptCross = half;
    m_crossLines = kCrossBoth;
    SetOldDocCrossPoint();
    viewport()->update();
    if (movePointer) {
        QCursor::setPos(viewport()->mapToGlobal(half));
    }
}

void CNetworkView::OnMovePageMiddle(QPoint cell) {
    const QPoint half((viewport()->width() + 1) / 2, (viewport()->height() + 1) / 2);
    // The cell one further right and down gives the far corner of `cell`. Adding the scroll
    // position turns the client point into a position in the scrolled content: scroll 200, client
    // 600 and half 401 give 399.
    const QPoint target = GetScrollPosition() + DocToClient(cell + QPoint(1, 1)) - half;
    horizontalScrollBar()->setValue(std::max(0, target.x()));
    verticalScrollBar()->setValue(std::max(0, target.y()));
    centreCross(half, true);
}

void CNetworkView::OnMovePageMiddle(bool useCross, bool originIsTop, bool movePointer) {
    const QPoint half((viewport()->width() + 1) / 2, (viewport()->height() + 1) / 2);
    const QPoint at = GetScrollPosition();
    // Without the cross the reference is the window's top left corner, so x moves back by half a
    // window.
    const QPoint cross = useCross ? m_ptCross : QPoint();
    const int x = at.x() + cross.x() - half.x();
    // A page counted from its bottom moves down by half a window.
    const int y = originIsTop || useCross ? at.y() + cross.y() - half.y() : at.y() + half.y();
    horizontalScrollBar()->setValue(std::max(0, x));
    verticalScrollBar()->setValue(std::max(0, y));
    centreCross(half, movePointer);
}

// The cell is read before the zoom, and the cross is set after it, because its client position
// depends on the new zoom. SetCross overwrites only the local copy.
void CNetworkView::zoomAboutCross(bool setCross, const std::function<void(QPoint)>& zoom) {
    QPoint cell = GetOldDocCrossPoint();
    zoom(cell);
    if (setCross) {
        SetCross(cell);
    }
}

void CNetworkView::OnZoomIn(float step, bool setCross) {
    zoomAboutCross(setCross, [&](QPoint cell) { ZoomInStep(step, cell); });
}

void CNetworkView::OnZoomOut(float step, bool setCross) {
    zoomAboutCross(setCross, [&](QPoint cell) { ZoomOutStep(step, cell); });
}

void CNetworkView::OnZoomOriginal(bool setCross) {
    zoomAboutCross(setCross, [&](QPoint cell) { ZoomOriginal(cell); });
}

void CNetworkView::OnZoominMax(bool setCross) {
    zoomAboutCross(setCross, [&](QPoint cell) { ZoomMax(cell); });
}

void CNetworkView::OnViewZoom100() {
    ZoomOriginal(ClientCenter());
}

// Going back to the original size first makes `ratio` count from there and not from the present
// zoom. The centre is taken once, so that both steps use the same point.
void CNetworkView::OnZoom(float ratio) {
    const QPoint centre = ClientCenter();
    ZoomOriginal(centre);
    ZoomIn(centre, ratio);
}

void CNetworkView::OnZoomFull() {
    ZoomFull();
}

void CNetworkView::OnZoomXFull() {
    ZoomFitAxis(true);
}

void CNetworkView::OnZoomYFull() {
    ZoomFitAxis(false);
}

void CNetworkView::wheelEvent(QWheelEvent* event) {
    // Taken before the zoom changes the mapping, so it is the cell under the pointer. An event is
    // one step, however large its delta.
    const QPoint cell = ClientToDoc(event->position().toPoint());
    if (event->angleDelta().y() <= 0) {
        ZoomOutStep(1.0f, cell);
    } else {
        ZoomInStep(1.0f, cell);
    }
    event->accept();
}

// `cell` comes in as a document cell and goes out as a global screen position, so a caller must
// not use it as a cell afterwards.
void CNetworkView::SetCross(QPoint& cell) {
    const QPoint client = DocToClient(cell);
    DrawCross(client, kCrossBoth);
    cell = viewport()->mapToGlobal(client);
    QCursor::setPos(cell);
}

bool CNetworkView::AddCanvasSize(int dx, int dy) {
    // The size is tested before anything is cancelled or finished, so a refusal leaves the running
    // edit as it was.
    if (GetDocument() != nullptr && !CModifySizeAction::Allows(*GetDocument(), QSize(dx, dy))) {
        return false;
    }
    if (CanCancel()) {
        EditCancel(false);
    }
    ActionFinish(false, false);
    auto action = std::make_unique<CModifySizeAction>(*this, QPoint(0, 0), QSize(dx, dy));
    StartAction(std::move(action));
    ActionFinish(false, false);
    return true;
}

void CNetworkView::DoExpandKnit(const std::vector<ViewBitmapTag>& pages) {
    PlaceCells(kExpandKnitActionType, pages);
}

void CNetworkView::DoPaste(const QImage& bitmap, QPoint cell) {
    // One cell for each pixel, with right and bottom exclusive: a 10 by 5 bitmap at (3, 4) covers
    // 3, 4 to 13, 9.
    const platform::Rect place{cell.x(), cell.y(), cell.x() + bitmap.width(),
                               cell.y() + bitmap.height()};
    DoPaste({{.view = this, .rect = place, .bitmap = bitmap}});
}

void CNetworkView::DoPaste(const std::vector<ViewBitmapTag>& pages) {
    PlaceCells(kPasteType, pages);
}

void CNetworkView::OnImportBmp(const QImage& bitmap, const platform::Rect& rect) {
    // A null picture is dropped before PlaceCells, so it does not cancel a running edit. The
    // rectangle is the caller's and need not match the picture's size.
    if (!bitmap.isNull()) {
        PlaceCells(kAddObjectActionType, {{.view = this, .rect = rect, .bitmap = bitmap}});
    }
}

// All pages go into one action, so they are placed as one step. Entries without a view are
// skipped.
void CNetworkView::PlaceCells(int type, const std::vector<ViewBitmapTag>& pages) {
    if (CanCancel()) {
        EditCancel(false);
    }
    auto placed = std::make_unique<CRowColAction>(*this, type);
    for (const ViewBitmapTag& page : pages) {
        if (page.view != nullptr) {
            placed->Add(*page.view, std::make_unique<CDrawRowCol>(this, page.rect, page.bitmap));
        }
    }
    ActionFinish(false, false);
    StartAction(std::move(placed));
    ActionFinish(false, false);
}

// Does nothing here, and leaves `pages` as it was passed.
void CNetworkView::ModifyRowCol(QPoint /*cell*/, int /*shape*/,
                                std::vector<ViewBitmapTag>& /*pages*/) {}

void CNetworkView::ModifyRowCol(const platform::Rect& /*cells*/,
                                stitchbed::SplitParamTag* /*split*/, int /*shape*/,
                                std::vector<ViewBitmapTag>& /*pages*/) {}

}  // namespace sketchkit
