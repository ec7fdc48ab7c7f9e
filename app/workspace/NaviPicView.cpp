/*
 * Shows a page of another view's document, fitted whole or at a fixed zoom, and turns left clicks
 * into cell positions. It starts disabled, ShowSource enables it, and ClearSource drops the
 * document and disables it again.
 */
#include "app/workspace/NaviPicView.h"

#include "drawing/document/DrawDoc.h"

#include <QMouseEvent>

namespace tarvex {

CNaviPicView::CNaviPicView(Mode mode, QWidget* parent) : CNetworkView(parent), m_mode(mode) {
    setMinimumSize(60, 60);
    setEnabled(false);
}

void CNaviPicView::ShowSource(sketchkit::CDrawDoc& document, int page, CPicView& source) {
    SetDocument(&document);
    document.RemoveView(this);
    SetPageIndex(page);
    m_source = &source;
    OnInitialUpdate();
    if (m_mode == Mode::Overview) {
        OnZoomFull();
    } else {
        OnZoom(kZoomRatio);
    }
    setEnabled(true);
    viewport()->update();
}

void CNaviPicView::ClearSource() {
    SetDocument(nullptr);
    m_source = nullptr;
    setEnabled(false);
    viewport()->update();
}

void CNaviPicView::mousePressEvent(QMouseEvent* event) {
    if (GetDocument() != nullptr && event->button() == Qt::LeftButton) {
        emit cellClicked(ClientToDoc(event->position().toPoint()));
    }
}

// The empty bodies from here to keyPressEvent keep the base class handlers from running, so wheel,
// keys and dragging do nothing in this view.
void CNaviPicView::mouseReleaseEvent(QMouseEvent*) {}

void CNaviPicView::mouseDoubleClickEvent(QMouseEvent*) {}

void CNaviPicView::mouseMoveEvent(QMouseEvent*) {}

void CNaviPicView::contextMenuEvent(QContextMenuEvent*) {}

void CNaviPicView::wheelEvent(QWheelEvent*) {}

void CNaviPicView::keyPressEvent(QKeyEvent*) {}

void CNaviPicView::resizeEvent(QResizeEvent* event) {
    CNetworkView::resizeEvent(event);
    if (m_mode == Mode::Overview && GetDocument() != nullptr) {
        // The fitted zoom depends on the pane size, so it is worked out again after the base class
        // has handled the resize.
        OnZoomFull();
    }
}

}  // namespace tarvex
