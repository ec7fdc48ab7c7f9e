/*
 * Paints the Mac look by overriding the drawing steps of OfficeXpLook. The constructor renders the
 * state images once, and the paint methods then draw from them or fill with flat greys and
 * gradients. Popup menus and their separators are left to the base class. The methods that return
 * a colour give the text colour that suits the background they, or the matching fill method, have
 * painted.
 */
#include "app/looks/MacStyle.h"

#include "app/looks/MacImages.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tarvex {
namespace {

const QColor kLightGrey(231, 231, 231);
const QColor kMacOutlookPane(231, 237, 246);
const QColor kMenuBarHighlight(133, 133, 133);
const QColor kGripperDark(117, 117, 117);
const QColor kGripperLight(214, 214, 214);

// The tool-button image's state for a button.
int ToolButtonState(const ButtonLook& button) {
    // Disabled is tested first, so it wins over a pressed or highlighted state. The results index
    // the cells of MacToolButtonImage from the top.
    if (button.disabled) {
        return 3;
    }
    switch (button.state) {
        case ButtonState::Pressed:
            return 2;
        case ButtonState::Highlighted:
            return 1;
        case ButtonState::Regular:
            break;
    }
    return 0;
}

}  // namespace

// Each renderer gets the image, the size of one state and the margins of its corners. The sizes
// must match those in MacImages, and the status bar's top margin of 2 matches its dark and light
// top lines. QPixmap needs a running QGuiApplication, so the style can be made only after that
// object.
CMacStyle::CMacStyle()
    : m_toolButton(QPixmap::fromImage(MacToolButtonImage()), {22, 22}, {3, 4, 3, 5}),
      m_statusBar(QPixmap::fromImage(MacStatusBarImage()), {35, 23}, {5, 2, 5, 4}),
      m_statusPane(QPixmap::fromImage(MacStatusPaneImage()), {30, 20}, {6, 6, 6, 6}),
      m_sizeGrip(QPixmap::fromImage(MacSizeGripImage())) {}

void CMacStyle::OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                                     const QRect& client, const QRect& clip) const {
    // Flat colours fill just the clip, while the gradient and the status bar's image are laid over
    // the whole client area: their colours depend on the position, and fitting them to the clip
    // would shift them with each partial repaint.
    switch (kind) {
        case BarKind::PopupMenu:
            OfficeXpLook::OnPaintBarBackground(painter, bar, kind, client, clip);
            return;
        case BarKind::StatusBar:
            m_statusBar.Draw(painter, client, bar.isActiveWindow() ? 0 : 1);
            return;
        case BarKind::OutlookPane:
            painter.fillRect(clip, kMacOutlookPane);
            return;
        case BarKind::ToolBar:
            FillGradient(painter, client, QColor(149, 149, 149), QColor(197, 197, 197), true);
            return;
        case BarKind::MenuBar:
            painter.fillRect(clip, kLightGrey);
            return;
    }
}

void CMacStyle::OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const {
    if (!horizontal) {
        return;
    }
    // Six lines, one a pixel column, dark and light in turn, in the strip
    // at the gripper's right end.
    constexpr int kLines = 6;
    rect.adjust(0, 4, 0, -4);
    for (int line = 0; line < kLines; ++line) {
        // QRect::right() is the last column inside the rectangle, hence the 1: with right() at 20
        // the lines stand at 15 to 20, dark first and light last.
        const int x = rect.right() - kLines + 1 + line;
        painter.fillRect(QRect(x, rect.top(), 1, rect.height()),
                         line % 2 == 0 ? kGripperDark : kGripperLight);
    }
}

void CMacStyle::OnDrawSeparator(QPainter& painter, BarKind kind, QRect rect,
                                bool horizontal) const {
    // Other kinds of bar get no separator line at all.
    if (kind == BarKind::PopupMenu) {
        OfficeXpLook::OnDrawSeparator(painter, kind, rect, horizontal);
    }
}

QColor CMacStyle::OnPaintPaneCaption(QPainter& /*painter*/, const QWidget& /*pane*/,
                                     QRect /*caption*/, int /*buttonsLeft*/) const {
    // Nothing is painted here, so the caption keeps the background it already has; only the text
    // colour is given.
    return Qt::black;
}

void CMacStyle::OnDrawStatusBarPaneBorder(QPainter& painter, QRect rect, bool stretching) const {
    if (stretching) {
        return;
    }
    const QMargins& corners = m_statusPane.Corners();
    // The pane is never drawn narrower than its corners less 2, which is 6 + 6 - 2 = 10 pixels. A
    // pane 4 wide at x 50 first grows to 5 from x 49, since setLeft keeps the right edge, and is
    // then widened to 10 towards the right.
    const int least = corners.left() + corners.right() - 2;
    rect.setLeft(rect.left() - 1);
    rect.setWidth(std::max(rect.width(), least));
    m_statusPane.Draw(painter, rect, 0);
}

void CMacStyle::OnDrawStatusBarSizeBox(QPainter& painter, const QRect& rect) const {
    // The grip sits flush in the lower right corner: in a box spanning columns 0 to 19 it is drawn
    // from 20 - 12 = 8.
    painter.drawPixmap(rect.right() + 1 - m_sizeGrip.width(),
                       rect.bottom() + 1 - m_sizeGrip.height(), m_sizeGrip);
}

void CMacStyle::OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                     const QRect& rect) const {
    if (button.place == ButtonPlace::MenuBar) {
        if (button.state != ButtonState::Regular) {
            painter.fillRect(rect, kMenuBarHighlight);
        }
        return;
    }
    // Regular buttons are drawn too, so outside the menu bar a button shows its face even at rest.
    m_toolButton.Draw(painter, rect, ToolButtonState(button));
}

void CMacStyle::OnDrawButtonBorder(QPainter& /*painter*/, const ButtonLook& /*button*/,
                                   const QRect& /*rect*/) const {
    // The button images carry their own edges.
}

QColor CMacStyle::GetToolbarButtonTextColor(const ButtonLook& button) const {
    switch (button.place) {
        case ButtonPlace::Outlook:
            return Qt::black;
        case ButtonPlace::MenuBar:
            return button.state != ButtonState::Regular || button.droppedDown ? QColor(Qt::white)
                                                                              : QColor(Qt::black);
        case ButtonPlace::ToolBar:
            break;
    }
    // Only tool-bar buttons get here, so the grey for disabled text applies to them alone.
    return button.disabled ? QColor(100, 100, 100) : QColor(Qt::black);
}

QColor CMacStyle::OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                          bool pressed) const {
    const QColor dark(139, 139, 139);
    const QColor light(233, 233, 233);
    // Pressed wins over highlighted and swaps the two colours of the resting button, which turns
    // its shading upside down.
    if (pressed) {
        FillGradient(painter, rect, light, dark, true);
    } else if (highlighted) {
        FillGradient(painter, rect, QColor(153, 153, 153), Qt::white, true);
    } else {
        FillGradient(painter, rect, dark, light, true);
    }
    return {32, 32, 32};
}

void CMacStyle::OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                              bool /*highlighted*/, bool /*pressed*/) const {
    DrawFrame(painter, rect, QColor(65, 65, 65));
}

void CMacStyle::OnPaintTabArea(QPainter& painter, const QWidget& /*tabs*/,
                               const QRect& rect) const {
    painter.fillRect(rect, kLightGrey);
}

}  // namespace tarvex
