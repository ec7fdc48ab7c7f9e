/*
 * Paints a look of sky-blue, green and turquoise gradients through the operations that LookStyle
 * calls for Qt's style elements. Bar backgrounds other than an outlook pane's are cut from one
 * gradient laid over the whole window, while grippers, captions and menu highlights fill their own
 * inset rectangle and then add a shadow. Separators and the text colour of menu bar and tool bar
 * buttons are passed on to Office2003Look.
 */
#include "app/looks/FunnyStyle.h"

#include <QPainter>
#include <QWidget>

namespace tarvex {
namespace {

const QColor kSky(113, 175, 210);
const QColor kGreen(0, 159, 98);
const QColor kTurquoise(155, 255, 255);
const QColor kSteel(100, 159, 198);

}  // namespace

void CFunnyStyle::OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                                       const QRect& client, const QRect& clip) const {
    if (kind == BarKind::OutlookPane) {
        FillGradient(painter, clip, kSky, Qt::white, false);
        return;
    }
    // The gradient is laid over the frame in the bar's own coordinates. A bar 200 pixels from the
    // left of an 800-pixel window gets a rectangle starting at x = -200, so its left edge is
    // already a quarter of the way from sky blue to white.
    const QRect gradient = bar.isWindow() ? client : QRect(FrameOrigin(bar), bar.window()->size());
    painter.save();
    painter.setClipRect(client.intersected(clip), Qt::IntersectClip);
    FillGradient(painter, gradient, kSky, Qt::white, false);
    painter.restore();
}

void CFunnyStyle::OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const {
    if (horizontal) {
        rect.adjust(3, 4, -3, -4);
    } else {
        rect.adjust(4, 3, -4, -3);
    }
    FillGradient(painter, rect, Qt::white, kGreen, horizontal);
    if (horizontal) {
        // Only the shadow sees the wider rectangle, which leaves one free pixel between the fill
        // and the shadow at its right.
        rect.adjust(-1, 0, 1, 0);
    } else {
        rect.adjust(0, -1, 0, 1);
    }
    DrawShadow(painter, rect);
}

void CFunnyStyle::OnDrawSeparator(QPainter& painter, BarKind kind, QRect rect,
                                  bool horizontal) const {
    Office2003Look::OnDrawSeparator(painter, kind, rect.adjusted(2, 2, -2, -2), horizontal);
}

QColor CFunnyStyle::OnPaintPaneCaption(QPainter& painter, const QWidget& /*pane*/, QRect caption,
                                       int buttonsLeft) const {
    // Leaves room for the three-pixel shadow: with buttonsLeft 200 the right edge becomes 198,
    // then 196 after the inset, and the shadow takes columns 197 to 199, just short of the
    // buttons.
    caption.setRight(buttonsLeft - 2);
    caption.adjust(2, 2, -2, -2);
    FillGradient(painter, caption, Qt::white, kGreen, true);
    DrawShadow(painter, caption);
    return Qt::black;
}

QColor CFunnyStyle::OnHighlightMenuItem(QPainter& painter, QRect rect) const {
    rect.adjust(1, 2, -1, -2);
    FillGradient(painter, rect, Qt::white, kGreen, false);
    rect.adjust(0, -1, 0, 1);
    DrawShadow(painter, rect);
    return Qt::black;
}

QColor CFunnyStyle::GetToolbarButtonTextColor(const ButtonLook& button) const {
    if (button.place == ButtonPlace::Outlook) {
        return {98, 100, 155};
    }
    return Office2003Look::GetToolbarButtonTextColor(button);
}

QColor CFunnyStyle::OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                            bool pressed) const {
    // At 45 degrees the colours run from the bottom left to the top right, at 135 from the bottom
    // right to the top left. Pressing swaps the colours, so highlighted and pressed stay
    // distinguishable in combination.
    const int degrees = highlighted ? 135 : 45;
    if (pressed) {
        FillGradient2(painter, rect, kSteel, kTurquoise, degrees);
    } else {
        FillGradient2(painter, rect, kTurquoise, kSteel, degrees);
    }
    return Qt::black;
}

void CFunnyStyle::OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                                bool highlighted, bool /*pressed*/) const {
    DrawFrame(painter, rect, highlighted ? kTurquoise : kSteel);
}

void CFunnyStyle::OnPaintTabArea(QPainter& painter, const QWidget& /*tabs*/,
                                 const QRect& rect) const {
    FillGradient(painter, rect, kSky, Qt::white, false);
}

void CFunnyStyle::OnDrawSlider(QPainter& painter, const QRect& rect, bool /*horizontal*/) const {
    FillGradient(painter, rect, kTurquoise, kSteel, false);
}

}  // namespace tarvex
