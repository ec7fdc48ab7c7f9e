#pragma once

#include <QMargins>
#include <QPixmap>
#include <QRect>

class QPainter;

namespace tarvex {

// One picture of equal state images stacked from the top, each drawn into
// any rectangle with its corners as they are and its edges and inside
// stretched. An empty renderer draws nothing.
class StateImageRenderer {
public:
    StateImageRenderer() = default;
    StateImageRenderer(QPixmap states, QSize stateSize, QMargins corners);

    void Draw(QPainter& painter, const QRect& rect, int state) const;

    int StateCount() const;
    const QMargins& Corners() const { return m_corners; }

private:
    QPixmap m_states;
    QSize m_stateSize;
    QMargins m_corners;
};

}  // namespace tarvex
