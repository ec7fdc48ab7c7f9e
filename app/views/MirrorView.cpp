#include "app/views/MirrorView.h"

namespace tarvex {

CMirrorView::CMirrorView(QWidget* parent) : CPicView(parent) {}

void CMirrorView::AddMarginY(int pixels) {
    m_nMarginY += pixels;
    setViewportMargins(0, m_nMarginY, 0, 0);
}

CFuncView::CFuncView(QWidget* parent) : CMirrorView(parent) {}

void CFuncView::NotifyRulers(RulerNotice::Kind kind, QPoint cursor) {
    if (kind != RulerNotice::kHorizontalScroll) {
        CMirrorView::NotifyRulers(kind, cursor);
    }
}

}  // namespace tarvex
