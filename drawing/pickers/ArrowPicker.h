#pragma once

#include "drawing/pickers/CellGridPopup.h"
#include "drawing/pickers/DropDownButton.h"
#include "platform/support/Export.h"

namespace sketchkit {

// A button that shows an arrow head and drops down the grid of the six
// arrow styles (ArrowStyles.h) when clicked. The parent hears messages 2035
// to 2039 (DropDownButton) with the style.
class VEK_EXPORT CArrowPicker : public StylePicker {
    Q_OBJECT

public:
    static constexpr int kFirstMessage = 2035;

    explicit CArrowPicker(int controlId, QWidget* parent = nullptr);

    void SetArrowStyle(int style) { setStyle(style); }
    int GetArrowStyle() const { return style(); }

protected:
    void openPopup(QPoint corner) override;
    void paintEvent(QPaintEvent* event) override;
};

// The 3 × 2 grid of arrow styles below an arrow picker.
class VEK_EXPORT CArrowWnd : public CellGridPopup {
    Q_OBJECT

public:
    static constexpr int kCellSize = 30;

    // Opens at once at `corner` (global).
    CArrowWnd(QPoint corner, int initial, CArrowPicker& owner);

protected:
    QString cellName(int index) const override;
    void paintCell(QPainter& painter, const QRect& area, int index) const override;
};

}  // namespace sketchkit
