/*
 * Paints the flat look: plain colour fills, with one-pixel frames and lines for the edges. Each
 * override picks its colours from the bar kind or from the button's state and keeps nothing
 * between calls. The fill and border methods of a button test the same conditions, so the two must
 * change together. The methods that return a colour give one that is readable on the fill they
 * have just painted.
 */
#include "app/looks/OfficeXpLook.h"

#include <QPainter>

namespace tarvex {

// These four are protected members, so derived looks can use them too; the colours below serve
// this file alone.
const QColor OfficeXpLook::kBar(239, 237, 230);
const QColor OfficeXpLook::kHighlight(182, 189, 210);
const QColor OfficeXpLook::kPressed(133, 146, 181);
const QColor OfficeXpLook::kHighlightFrame(10, 36, 106);

namespace {

const QColor kMenuBar(236, 233, 224);
const QColor kImageColumnColour(219, 216, 209);
const QColor kMenuFrame(102, 102, 102);
const QColor kLine(166, 166, 166);
const QColor kGripperDots(160, 157, 148);

}  // namespace

void OfficeXpLook::OnPaintBarBackground(QPainter& painter, const QWidget& /*bar*/, BarKind kind,
                                        const QRect& client, const QRect& clip) const {
    switch (kind) {
        case BarKind::PopupMenu:
            painter.fillRect(clip, QColor(252, 252, 249));
            // The image column is cut down to the area being repainted. With the client at 0 and a
            // clip starting at x = 10, columns 10 to 23 are filled; a clip starting at 100 leaves
            // an empty rectangle and nothing is drawn.
            painter.fillRect(
                QRect(client.left(), client.top(), kImageColumn, client.height()).intersected(clip),
                kImageColumnColour);
            return;
        case BarKind::MenuBar:
        case BarKind::StatusBar:
            painter.fillRect(clip, kMenuBar);
            return;
        case BarKind::ToolBar:
        case BarKind::OutlookPane:
            painter.fillRect(clip, kBar);
            return;
    }
}

void OfficeXpLook::OnDrawMenuBorder(QPainter& painter, const QRect& rect) const {
    DrawFrame(painter, rect, kMenuFrame);
    // The inner ring has the colour of the menu's background, so the border shows as one grey line
    // with a pixel of space inside it.
    DrawFrame(painter, rect.adjusted(1, 1, -1, -1), QColor(252, 252, 249));
}

void OfficeXpLook::OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const {
    // A column of dots across the bar.
    const QPoint centre = rect.center();
    // Dots stand two pixels apart and keep clear of both ends. A length of 20 gives dots at 3, 5
    // and so on up to 15, seven in all; a length under 8 gives none.
    for (int along = 3; along + 2 <= (horizontal ? rect.height() : rect.width()) - 3; along += 2) {
        const QPoint dot = horizontal ? QPoint(centre.x(), rect.top() + along)
                                      : QPoint(rect.left() + along, centre.y());
        painter.fillRect(QRect(dot, QSize(1, 1)), kGripperDots);
    }
}

// On a horizontal bar the line stands upright, two pixels short of the top and the bottom;
// otherwise it lies flat.
void OfficeXpLook::OnDrawSeparator(QPainter& painter, BarKind kind, QRect rect,
                                   bool horizontal) const {
    const QPoint centre = rect.center();
    const QColor line(197, 194, 184);
    if (horizontal) {
        painter.fillRect(QRect(centre.x(), rect.top() + 2, 1, rect.height() - 4), line);
        return;
    }
    // In a popup menu the line starts six pixels past the image column, at 30 for a menu starting
    // at 0. QRect::right() is the last pixel inside, so a rectangle from 0 to 99 with left = 2
    // gets a width of 96 and also leaves two pixels free at the right.
    const int left = kind == BarKind::PopupMenu ? rect.left() + kImageColumn + 6 : rect.left() + 2;
    painter.fillRect(QRect(left, centre.y(), rect.right() - left - 1, 1), line);
}

QColor OfficeXpLook::OnPaintPaneCaption(QPainter& painter, const QWidget& /*pane*/, QRect caption,
                                        int /*buttonsLeft*/) const {
    painter.fillRect(caption, kMenuBar);
    // QRect::bottom() is the last row inside the rectangle, so the line takes the caption's own
    // bottom row.
    painter.fillRect(QRect(caption.left(), caption.bottom(), caption.width(), 1), kLine);
    return Qt::black;
}

void OfficeXpLook::OnDrawStatusBarPaneBorder(QPainter& painter, QRect rect,
                                             bool /*stretching*/) const {
    DrawFrame(painter, rect, kLine);
}

void OfficeXpLook::OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                        const QRect& rect) const {
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    // Tested before Pressed, so a button with its menu open takes the bar's colour whatever its
    // active state. Its border changes to the menu's frame colour under the same test, which makes
    // button and menu look joined.
    if (button.droppedDown) {
        painter.fillRect(rect, kBar);
        return;
    }
    painter.fillRect(rect, button.state == ButtonState::Pressed ? kPressed : kHighlight);
}

void OfficeXpLook::OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                                      const QRect& rect) const {
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    DrawFrame(painter, rect, button.droppedDown ? kMenuFrame : kHighlightFrame);
}

QColor OfficeXpLook::OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                             bool pressed) const {
    // Pressed wins over highlighted when both are set.
    painter.fillRect(rect, pressed ? kPressed : (highlighted ? kHighlight : kMenuBar));
    return Qt::black;
}

void OfficeXpLook::OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                                 bool highlighted, bool pressed) const {
    DrawFrame(painter, rect, highlighted || pressed ? kHighlightFrame : kLine);
}

void OfficeXpLook::OnPaintTabArea(QPainter& painter, const QWidget& /*tabs*/,
                                  const QRect& rect) const {
    painter.fillRect(rect, kBar);
}

QColor OfficeXpLook::OnHighlightMenuItem(QPainter& painter, QRect rect) const {
    painter.fillRect(rect, kHighlight);
    // Drawn after the fill, which would otherwise cover the frame.
    DrawFrame(painter, rect, kHighlightFrame);
    return Qt::black;
}

void OfficeXpLook::OnDrawSlider(QPainter& painter, const QRect& rect, bool /*horizontal*/) const {
    painter.fillRect(rect, kMenuBar);
}

}  // namespace tarvex
