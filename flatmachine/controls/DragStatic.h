#pragma once

#include <QWidget>

namespace velmar {

// A static control that is dragged on with the left button: it knows whether
// the button went down on it and has not come up yet.
class CDragStatic : public QWidget {
    Q_OBJECT

protected:
    using QWidget::QWidget;

    bool IsDragging() const { return m_bDragging; }
    void StopDragging() { m_bDragging = false; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bDragging = false;
};

}  // namespace velmar
