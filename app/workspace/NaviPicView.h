#pragma once

#include "app/views/PicView.h"
#include "drawing/view/NetworkView.h"

#include <QPointer>

namespace sketchkit {
class CDrawDoc;
}  // namespace sketchkit

namespace tarvex {

// A small view of the active view's page: the whole canvas or an 8x zoom.
// It draws only; the main window relays the document's changes to it, so it
// does not register with the document and takes no part in its views' zoom
// and scroll.
class CNaviPicView : public sketchkit::CNetworkView {
    Q_OBJECT

public:
    enum class Mode { Zoom, Overview };
    static constexpr float kZoomRatio = 8.0F;

    explicit CNaviPicView(Mode mode, QWidget* parent = nullptr);

    // Shows `page` of `document`, the page of `source`.
    void ShowSource(sketchkit::CDrawDoc& document, int page, CPicView& source);
    // Shows nothing and is disabled.
    void ClearSource();
    const CPicView* Source() const { return m_source.data(); }

signals:
    // A click on the cell of the page.
    void cellClicked(QPoint cell);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The overview keeps the whole canvas in sight as the pane changes size.
    void resizeEvent(QResizeEvent* event) override;

private:
    Mode m_mode;
    QPointer<CPicView> m_source;
};

}  // namespace tarvex
