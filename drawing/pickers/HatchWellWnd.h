#pragma once

#include "drawing/pickers/CellGrid.h"
#include "platform/support/Export.h"

#include <QPointer>
#include <QRgb>
#include <QWidget>

namespace sketchkit {

// The grid of all 53 hatch styles in two colours on the pattern page: the
// pointer or the arrow keys highlight a style, which becomes the value
// (message 2045 to the owner); releasing the mouse on a cell, Enter or Space
// choose it (2048); Escape restores the initial value (2049). Each message
// carries the value and 0.
class VEK_EXPORT CHatchWellWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHighlighted = 2045;
    static constexpr int kChosen = 2048;
    static constexpr int kRestored = 2049;
    static constexpr int kCellSize = 30;

    explicit CHatchWellWnd(QWidget* parent = nullptr);

    // Sizes the well to its nine columns and six rows, its top-left corner kept.
    void LayoutGrid();
    const CellGrid& grid() const { return m_grid; }
    // The highlighted cell, -1 for none.
    int highlighted() const { return m_current; }

    // The chosen style, also the one last highlighted.
    int m_nValue = 0;
    // What Escape restores.
    int m_nInitialValue = 0;
    // Who hears the messages.
    QPointer<QObject> m_pOwner;
    QRgb m_crFore = qRgb(0, 0, 255);
    QRgb m_crBack = qRgb(0, 255, 0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changeHighlight(int cell);
    void notify(int message);

    CellGrid m_grid;
    int m_current = -1;
};

}  // namespace sketchkit
