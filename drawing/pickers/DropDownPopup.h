#pragma once

#include "drawing/pickers/CellGrid.h"
#include "drawing/pickers/DropDownButton.h"
#include "platform/support/Export.h"

#include <QWidget>

#include <cstdint>

namespace sketchkit {

// Where a pop-up of `size` opened at `corner` below a picker `ownerHeight`
// high stands within `screen`: shifted left when it passes the right edge,
// right when it starts left of it, and above the picker when it passes the
// bottom.
VEK_EXPORT QRect KeepOnScreen(QPoint corner, QSize size, int ownerHeight, const QRect& screen);

// What the pickers' pop-ups share: a window that takes the mouse and the
// keys while it is open, moves its highlight with the pointer and the arrow
// keys, and ends once: releasing the mouse inside it, Enter or Space choose;
// releasing outside, Escape or anything else that closes it (a press
// outside, the application losing the focus) cancel. Its owner hears of
// every highlight and of the end; the pop-up then deletes itself.
class VEK_EXPORT DropDownPopup : public QWidget {
    Q_OBJECT

public:
    // The tool tip shown at `point`, translated; empty where none is.
    virtual QString toolTipAt(QPoint point) const = 0;

protected:
    explicit DropDownPopup(DropDownButton& owner);

    // Shows the pop-up of `size` at `corner`, kept on the owner's screen.
    void popUp(QPoint corner, QSize size);
    DropDownButton& owner() const { return m_owner; }

    // The item under `point`; no item is -1, pop-ups with more codes below
    // -1 use them for their text rows.
    virtual int itemAt(QPoint point) const = 0;
    // The item `move` leads to from `item` (the highlighted one or -1).
    virtual int travel(int item, Travel move) const = 0;
    // Makes `item` the highlighted one and answers whether the owner is to
    // hear of it, with `value`.
    virtual bool highlight(int item, std::uint32_t& value) = 0;
    // The highlighted item, -1 for none.
    virtual int highlighted() const = 0;
    // Ends the selection: `chosen` may turn into a cancel (a dialog the
    // choice opens is cancelled); answers the value the owner takes.
    virtual std::uint32_t finish(bool& chosen) = 0;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void changeHighlight(int item);
    void end(bool chosen);

    // The pop-up's parent, so it outlives the pop-up.
    DropDownButton& m_owner;
    bool m_ending = false;
};

}  // namespace sketchkit
