#pragma once

#include "drawing/pickers/CellGrid.h"
#include "platform/support/Export.h"

#include <QPushButton>

#include <cstdint>

class QPainter;

namespace sketchkit {

// What the pickers share: an owner-drawn button as high as a scroll bar's
// arrow, with a drop-down arrow at its right, that opens its pop-up below
// itself when clicked and tells its parent through five numbered messages
// from `firstMessage` on, each with the value and the control id:
//   firstMessage      the pop-up's highlighted value changed
//   firstMessage + 1  the pop-up was dropped down
//   firstMessage + 2  the pop-up closed, ahead of one of:
//   firstMessage + 3  the selection ended with a choice
//   firstMessage + 4  the selection was cancelled
class VEK_EXPORT DropDownButton : public QPushButton {
    Q_OBJECT

public:
    int controlId() const { return m_controlId; }
    // A pop-up is open.
    bool isDroppedDown() const { return m_active; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Called by the pop-up: its highlight moved to `value`.
    void PopupHighlighted(std::uint32_t value);
    // Called by the pop-up as it closes: `chosen` or cancelled, with the
    // value it ends on.
    void PopupEnded(bool chosen, std::uint32_t value);

protected:
    DropDownButton(int firstMessage, int controlId, QWidget* parent);

    // The value the picker holds, handed to its parent with its messages.
    virtual std::uint32_t currentValue() const = 0;
    // Takes the value a pop-up ended on, chosen or the initial one restored.
    virtual void takeValue(std::uint32_t value) = 0;
    // Opens the pop-up with its top-left corner at `corner` (global); the
    // pop-up lives on its own and reports back through the two calls above.
    virtual void openPopup(QPoint corner) = 0;

    // The drop-down arrow and the sunken edge; answers the area inside the
    // edge left of the arrow, where the picker shows its value.
    QRect paintFrame(QPainter& painter) const;
    // The focus rectangle one pixel inside `area` when the button has the focus.
    void paintFocus(QPainter& painter, const QRect& area) const;

private:
    void onClicked();
    void notifyParent(int offset, std::uint32_t value);
    // The square arrow's side: as wide as a scroll bar, at least five edges.
    int arrowSize() const;

    int m_firstMessage;
    int m_controlId;
    bool m_active = false;
};

// A picker whose value is the index of a style it shows.
class VEK_EXPORT StylePicker : public DropDownButton {
protected:
    using DropDownButton::DropDownButton;

    int style() const { return m_style; }
    void setStyle(int style) {
        m_style = style;
        update();
    }
    std::uint32_t currentValue() const override { return static_cast<std::uint32_t>(m_style); }
    void takeValue(std::uint32_t value) override { setStyle(static_cast<int>(value)); }

private:
    int m_style = 0;
};

}  // namespace sketchkit
