/*
 * Paints bars, captions and buttons in the sand and blue colours of the desktop theme, replacing
 * the flat fills of the Office XP look. Popup menu backgrounds are passed on to that base. A
 * button's edge is drawn together with its fill, so the separate border step is left empty. Menu
 * bar buttons are the exception to the rounded shape: they get a plain blue fill, and their text
 * colour has to change with it.
 */
#include "app/looks/WindowsXpLook.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex {
namespace {

const QColor kSand(236, 233, 216);
const QColor kSandLight(250, 249, 244);
const QColor kSandDark(222, 218, 200);
const QColor kThemeBlue(49, 106, 197);
const QColor kXpCaptionStart(0, 84, 227);
const QColor kXpCaptionEnd(61, 149, 255);
const QColor kTaskPane(110, 138, 224);

// Moving the outline in by half a pixel puts the one-pixel pen on the centre of the pixels: a 24 x
// 24 rectangle is outlined from 0.5 to 23.5 and its edge stays inside. Pen, brush and render hint
// are given back to the caller unchanged.
void FillRounded(QPainter& painter, const QRect& rect, const QBrush& fill, const QColor& edge) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edge);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.restore();
}

}  // namespace

void WindowsXpLook::OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                                         const QRect& client, const QRect& clip) const {
    switch (kind) {
        case BarKind::ToolBar:
            // The gradient spans the whole client area and not the clip, so a partial repaint gets
            // the same shades as a full one.
            FillGradient(painter, client, kSandDark, kSandLight, true);
            return;
        case BarKind::MenuBar:
        case BarKind::StatusBar:
            painter.fillRect(clip, kSand);
            return;
        case BarKind::OutlookPane:
            FillGradient(painter, client, kTaskPane, QColor(123, 162, 231), true);
            return;
        case BarKind::PopupMenu:
            // Keeps the image column that the base draws at the left of popup menus.
            OfficeXpLook::OnPaintBarBackground(painter, bar, kind, client, clip);
            return;
    }
}

QColor WindowsXpLook::OnPaintPaneCaption(QPainter& painter, const QWidget& /*pane*/, QRect caption,
                                         int /*buttonsLeft*/) const {
    FillGradient(painter, caption, kXpCaptionStart, kXpCaptionEnd, true);
    return Qt::white;
}

void WindowsXpLook::OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                         const QRect& rect) const {
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    // Menu bar buttons match the blue of highlighted menu items; GetToolbarButtonTextColor turns
    // their text white for the same states.
    if (button.place == ButtonPlace::MenuBar) {
        painter.fillRect(rect, kThemeBlue);
        return;
    }
    // A button at rest or under the pointer runs from light to darker, a pressed one from darker
    // to light, so it looks sunken. As Regular has already returned, the light version is what
    // highlighted buttons get.
    QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
    const bool pressed = button.state == ButtonState::Pressed;
    sheen.setColorAt(0, pressed ? QColor(226, 223, 210) : QColor(255, 255, 255));
    sheen.setColorAt(1, pressed ? QColor(238, 236, 228) : QColor(230, 227, 214));
    FillRounded(painter, rect, sheen, pressed ? QColor(152, 151, 140) : QColor(206, 204, 194));
}

void WindowsXpLook::OnDrawButtonBorder(QPainter& /*painter*/, const ButtonLook& /*button*/,
                                       const QRect& /*rect*/) const {
    // The rounded fill carries its own edge.
}

// White belongs to the blue fill of an active menu bar button; other places keep the base colour,
// as their fill is light.
QColor WindowsXpLook::GetToolbarButtonTextColor(const ButtonLook& button) const {
    if (button.place == ButtonPlace::MenuBar && button.state != ButtonState::Regular) {
        return Qt::white;
    }
    return OfficeXpLook::GetToolbarButtonTextColor(button);
}

// Pressing changes the fill, while highlighting changes just the returned colour, to a brighter
// blue.
QColor WindowsXpLook::OnFillOutlookPageButton(QPainter& painter, const QRect& rect,
                                              bool highlighted, bool pressed) const {
    FillGradient(painter, rect, pressed ? QColor(198, 211, 247) : QColor(214, 223, 247), Qt::white,
                 false);
    return highlighted ? QColor(66, 142, 255) : QColor(33, 93, 198);
}

// The border is white in each state, unlike the base, which frames highlighted and pressed buttons
// in another colour.
void WindowsXpLook::OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                                  bool /*highlighted*/, bool /*pressed*/) const {
    DrawFrame(painter, rect, Qt::white);
}

void WindowsXpLook::OnPaintTabArea(QPainter& painter, const QWidget& /*tabs*/,
                                   const QRect& rect) const {
    painter.fillRect(rect, kSand);
}

// Has no frame, unlike the base; white is returned because the theme blue is too dark for black
// text.
QColor WindowsXpLook::OnHighlightMenuItem(QPainter& painter, QRect rect) const {
    painter.fillRect(rect, kThemeBlue);
    return Qt::white;
}

void WindowsXpLook::OnDrawSlider(QPainter& painter, const QRect& rect, bool /*horizontal*/) const {
    painter.fillRect(rect, kSand);
}

}  // namespace tarvex
