#pragma once

#include "platform/support/Export.h"

#include <QComboBox>
#include <QStringList>
#include <QTimer>

namespace prefsmith {

class CTipWnd;

// The message a hot combo box sends its parent when the user takes an
// item: wParam points to the item's text (valid during the call), lParam is
// its index.
inline constexpr int WM_HOTCOMBO_SELENDOK = 3067;

// A drop-down list whose flat border turns sunken while it has the focus or
// the pointer is over it, and which shows each item's tip beside the open
// list for the item under the pointer.
class VEK_EXPORT CHotComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CHotComboBox(QWidget* parent = nullptr);

    // Empties the list and its tips; the first call also makes the tip window.
    void Init();
    void AddItem(const QString& text, const QString& tip);
    void ClearAllIItemText();
    // The tip of item `index`; empty for an index without one.
    QString GetCurTipText(int index) const;

    bool isHot() const { return m_bHot; }
    bool drawsSunken() const { return m_bFocus || m_bHot || !isEnabled(); }
    CTipWnd* tipWindow() const { return m_wndTip; }

    // The hover check (every 10 ms while hot) and the tip update (every
    // 500 ms while the tip window exists), as their timers run them.
    void OnHoverTick();
    void OnTipTick();

    // Closing the list hides the tip.
    void hidePopup() override;

protected:
    virtual void DrawBorder(QPainter& painter, bool hot);

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void becomeHot();
    void OnSelEndOk(int index);

    CTipWnd* m_wndTip = nullptr;
    QStringList m_arrTips;
    bool m_bFocus = false;
    bool m_bHot = false;
    QTimer m_hoverTimer;
    QTimer m_tipTimer;
};

}  // namespace prefsmith
