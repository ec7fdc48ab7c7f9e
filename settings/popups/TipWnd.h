#pragma once

#include "platform/support/Export.h"
#include "settings/popups/TipLayout.h"

#include <QFont>
#include <QWidget>

namespace prefsmith {

// The top-most pop-up that shows the tip of a combo box's list item: one
// line, or a title, a coloured separator line and body lines.
class VEK_EXPORT CTipWnd : public QWidget {
    Q_OBJECT

public:
    explicit CTipWnd(QWidget* parent = nullptr);

    // Shows `text` for list item `index` at `pt` (screen coordinates). The
    // same item's tip shows only once until another item's has shown; an
    // empty text or a negative index shows nothing. The text is always cut
    // at "|"; `separator` is not used.
    void ShowTips(QPoint pt, const QString& text, int index, const QString& separator = {});
    // Cuts and measures `text`; the window's size goes to `size`.
    void GetShowTipWndRect(const QString& text, QSize& size, const QString& separator = {});
    QPoint GetShowTipWndPoint(const QRect& rect, QPoint pt) const;

    const prefsmith::tip::TipParts& parts() const { return m_parts; }
    int lastIndex() const { return m_nLastIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize GetTextSize(const QString& text, prefsmith::tip::Font font) const;

    int m_nLastIndex = -1;
    prefsmith::tip::TipParts m_parts;
    QFont m_titleFont;
    QFont m_bodyFont;
    QSize m_sizeWnd;
};

}  // namespace prefsmith
