#pragma once

#include <QToolButton>

namespace tarvex {

// One image button of a tool-box page. A latching button stays pressed after
// its click (a tool mode); a button that does not latch springs back when the
// mouse button is released (a one-shot action). The button reports its mouse
// input to its page, which decides what is selected and what is clicked.
class CCustomToolBoxButton : public QToolButton {
    Q_OBJECT

public:
    explicit CCustomToolBoxButton(QWidget* parent = nullptr);

    virtual void SetLatching(bool latching) { m_latching = latching; }
    virtual bool IsLatching() const { return m_latching; }

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    bool IsPressed() const { return isChecked(); }
    void SetPressed(bool pressed) { setChecked(pressed); }

signals:
    void leftButtonDown(int index);
    void leftButtonUp(int index);
    // While the left button is held the button keeps the mouse, so it also
    // tells when the pointer leaves it.
    void pointerMoved(int index, bool onButton);
    void leftDoubleClick(int index);
    void contextMenuAt(int index, QPoint globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool m_latching = true;
    int m_index = -1;
};

}  // namespace tarvex
