#pragma once

#include <QTabWidget>

namespace tarvex {

// A tab widget that paints the frame round its pages with the same pixels
// as QTabWidget, one rectangle of the exposed region at a time. Its style
// fills the whole pane and strokes its edges; the page covers the pane but
// for a narrow ring, and a ring-shaped clip makes Qt's raster engine test
// every pixel of that work against the ring, which cost a repaint of a
// window-high page more than its cells. Clipped to a rectangle, the work
// outside it is cut away at once.
class PaneTabWidget : public QTabWidget {
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarvex
