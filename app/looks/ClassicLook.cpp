/*
 * Paints bars, menus, buttons, captions and tabs in a flat grey face with two-tone edges. Nearly
 * every raised or sunken shape comes from DrawEdges(), which the paint methods call with the state
 * of the part. The methods keep no state between calls; those that return a colour leave its use
 * to the caller. DrawEdges() and the methods that set a pen themselves save and restore the
 * painter, so no pen leaks into later drawing.
 */
#include "app/looks/ClassicLook.h"

#include <QPainter>

namespace tarvex {

const QColor ClassicLook::kFace(212, 208, 200);
const QColor ClassicLook::kLight(255, 255, 255);
const QColor ClassicLook::kShadow(128, 128, 128);
const QColor ClassicLook::kDisabledText(128, 128, 128);

namespace {

const QColor kCaptionStart(10, 36, 106);
const QColor kCaptionEnd(166, 202, 240);
const QColor kOutlookPane(128, 128, 128);

}  // namespace

// Light falls from the top left: a raised shape has light top and left edges and dark bottom and
// right ones, a sunken one the reverse. The second pair of lines is drawn over the first, so the
// bottom left and top right corners take its colour.
void ClassicLook::DrawEdges(QPainter& painter, const QRect& rect, bool raised) {
    painter.save();
    painter.setPen(raised ? kLight : kShadow);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(raised ? kShadow : kLight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void ClassicLook::OnPaintBarBackground(QPainter& painter, const QWidget& /*bar*/, BarKind kind,
                                       const QRect& client, const QRect& clip) const {
    // Only the part to be repainted is filled, but the edges below follow the whole client area,
    // so a partial repaint does not draw a frame in the middle of the bar.
    painter.fillRect(clip, kind == BarKind::OutlookPane ? kOutlookPane : kFace);
    if (kind == BarKind::ToolBar) {
        DrawEdges(painter, client, true);
    }
}

void ClassicLook::OnDrawMenuBorder(QPainter& painter, const QRect& rect) const {
    DrawEdges(painter, rect.adjusted(0, 0, -1, -1), true);
}

void ClassicLook::OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const {
    // Two ridges along the bar's edge.
    constexpr int kRidge = 3;
    for (int ridge = 0; ridge < 2; ++ridge) {
        // Each ridge is 3 pixels wide with a gap of 1: the offsets are 2 and 6, so from a left
        // edge of 0 the ridges cover columns 2 to 4 and 6 to 8.
        const int offset = 2 + ridge * (kRidge + 1);
        const QRect line =
            horizontal ? QRect(rect.left() + offset, rect.top() + 2, kRidge, rect.height() - 4)
                       : QRect(rect.left() + 2, rect.top() + offset, rect.width() - 4, kRidge);
        DrawEdges(painter, line, true);
    }
}

void ClassicLook::OnDrawSeparator(QPainter& painter, BarKind /*kind*/, QRect rect,
                                  bool horizontal) const {
    // `horizontal` is the direction of the bar, so its separator stands upright. A dark line with
    // a light one beside it looks engraved: in a rectangle 8 pixels wide from 0, the centre is 3
    // and the lines lie at 3 and 4.
    const QPoint centre = rect.center();
    painter.save();
    if (horizontal) {
        painter.setPen(kShadow);
        painter.drawLine(centre.x(), rect.top() + 1, centre.x(), rect.bottom() - 1);
        painter.setPen(kLight);
        painter.drawLine(centre.x() + 1, rect.top() + 1, centre.x() + 1, rect.bottom() - 1);
    } else {
        painter.setPen(kShadow);
        painter.drawLine(rect.left() + 1, centre.y(), rect.right() - 1, centre.y());
        painter.setPen(kLight);
        painter.drawLine(rect.left() + 1, centre.y() + 1, rect.right() - 1, centre.y() + 1);
    }
    painter.restore();
}

QColor ClassicLook::OnPaintPaneCaption(QPainter& painter, const QWidget& /*pane*/, QRect caption,
                                       int /*buttonsLeft*/) const {
    FillGradient(painter, caption, kCaptionStart, kCaptionEnd, false);
    return Qt::white;
}

void ClassicLook::OnDrawStatusBarPaneBorder(QPainter& painter, QRect rect,
                                            bool /*stretching*/) const {
    DrawEdges(painter, rect, false);
}

void ClassicLook::OnDrawStatusBarSizeBox(QPainter& painter, const QRect& rect) const {
    painter.save();
    for (int line = 0; line < 3; ++line) {
        // The insets are 3, 7 and 11. Each groove is a light diagonal with two dark ones towards
        // the corner, at 3, 2 and 1 for the first and 7, 6 and 5 for the second, which leaves 4
        // free between them.
        const int inset = 3 + line * 4;
        painter.setPen(kLight);
        painter.drawLine(rect.right() - inset, rect.bottom(), rect.right(), rect.bottom() - inset);
        painter.setPen(kShadow);
        painter.drawLine(rect.right() - inset + 1, rect.bottom(), rect.right(),
                         rect.bottom() - inset + 1);
        painter.drawLine(rect.right() - inset + 2, rect.bottom(), rect.right(),
                         rect.bottom() - inset + 2);
    }
    painter.restore();
}

void ClassicLook::OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                       const QRect& rect) const {
    // In every other state the background already painted shows through.
    if (button.state == ButtonState::Pressed && button.place == ButtonPlace::ToolBar) {
        painter.fillRect(rect, QColor(232, 230, 226));
    }
}

void ClassicLook::OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                                     const QRect& rect) const {
    // A disabled button gets no border even when its state is highlighted or pressed. Past this
    // test, highlighted is raised and any other state is sunken.
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    DrawEdges(painter, rect.adjusted(0, 0, -1, -1), button.state == ButtonState::Highlighted);
}

QColor ClassicLook::GetToolbarButtonTextColor(const ButtonLook& button) const {
    return button.disabled ? kDisabledText : QColor(Qt::black);
}

QColor ClassicLook::OnFillOutlookPageButton(QPainter& painter, const QRect& rect,
                                            bool /*highlighted*/, bool /*pressed*/) const {
    painter.fillRect(rect, kFace);
    return Qt::black;
}

void ClassicLook::OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                                bool /*highlighted*/, bool pressed) const {
    DrawEdges(painter, rect.adjusted(0, 0, -1, -1), !pressed);
}

void ClassicLook::OnPaintTabArea(QPainter& painter, const QWidget& /*tabs*/,
                                 const QRect& rect) const {
    painter.fillRect(rect, kFace);
}

QColor ClassicLook::OnHighlightMenuItem(QPainter& painter, QRect rect) const {
    painter.fillRect(rect, kCaptionStart);
    return Qt::white;
}

void ClassicLook::OnDrawSlider(QPainter& painter, const QRect& rect, bool /*horizontal*/) const {
    painter.fillRect(rect, kFace);
}

}  // namespace tarvex
