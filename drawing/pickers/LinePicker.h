#pragma once

#include "drawing/pickers/CellGridPopup.h"
#include "drawing/pickers/DropDownButton.h"
#include "platform/support/Export.h"

namespace sketchkit {

// A button that shows a line in its dash style and drops down the list of
// the first styles (LineStyles.h) when clicked. The parent hears messages
// 2040 to 2044 (DropDownButton) with the style.
class VEK_EXPORT CLinePicker : public StylePicker {
    Q_OBJECT

public:
    static constexpr int kFirstMessage = 2040;

    explicit CLinePicker(int controlId, QWidget* parent = nullptr);

    // How many styles the list offers, from style 0; at most all of them.
    void SetStyleCount(int count) { m_nStyleCount = count; }
    void SetLineStyle(int style) { setStyle(style); }
    int GetLineStyle() const { return style(); }

protected:
    void openPopup(QPoint corner) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nStyleCount = 0;
};

// The list of dash styles below a line-style picker, one style a row; only
// Up and Down move through it.
class VEK_EXPORT CLineWnd : public CellGridPopup {
    Q_OBJECT

public:
    static constexpr QSize kItemSize{85, 20};

    // Opens at once at `corner` (global) with `count` styles.
    CLineWnd(QPoint corner, int initial, int count, CLinePicker& owner);

protected:
    QString cellName(int index) const override;
    void paintCell(QPainter& painter, const QRect& area, int index) const override;
    int travel(int item, Travel move) const override;
};

}  // namespace sketchkit
