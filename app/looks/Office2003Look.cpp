/*
 * Draws a family of gradient looks whose painting code is shared and whose colours come from a
 * GradientScheme. MakeLookStyle passes one of the three schemes below to the constructor, and the
 * paint methods read it through m_scheme. Besides the colours, a scheme chooses between rounded
 * and square tool bars. Methods that fill a caption, a page button or a menu item also return the
 * text colour to use on it. The buttons' fill and border are separate steps that test the same
 * states, so they need to be changed together.
 */
#include "app/looks/Office2003Look.h"

#include <QPainter>
#include <QWidget>

namespace tarvex {

// Designated initializers must follow the order in which GradientScheme declares its fields. A
// field left out still compiles and just takes its default, so a new field has to be added to all
// three schemes by hand.
const GradientScheme Office2003Look::kOffice2003{.barLight = QColor(221, 236, 254),
                                                 .barDark = QColor(129, 169, 226),
                                                 .menuBarLeft = QColor(158, 190, 245),
                                                 .menuBarRight = QColor(196, 218, 250),
                                                 .captionTop = QColor(89, 135, 214),
                                                 .captionBottom = QColor(3, 56, 148),
                                                 .captionText = Qt::white,
                                                 .highlight = QColor(255, 238, 194),
                                                 .pressed = QColor(254, 128, 62),
                                                 .highlightFrame = QColor(0, 0, 128),
                                                 .gripperDark = QColor(39, 65, 118),
                                                 .gripperLight = Qt::white,
                                                 .paneBack = QColor(196, 218, 250),
                                                 .roundedBars = true};

// Both caption colours are the same, so the caption's gradient comes out as a flat fill.
const GradientScheme Office2003Look::kVisualStudio2005{.barLight = QColor(250, 249, 245),
                                                       .barDark = QColor(192, 192, 168),
                                                       .menuBarLeft = QColor(229, 229, 215),
                                                       .menuBarRight = QColor(244, 243, 236),
                                                       .captionTop = QColor(204, 199, 186),
                                                       .captionBottom = QColor(204, 199, 186),
                                                       .captionText = Qt::black,
                                                       .highlight = QColor(193, 210, 238),
                                                       .pressed = QColor(152, 181, 226),
                                                       .highlightFrame = QColor(49, 106, 197),
                                                       .gripperDark = QColor(193, 190, 179),
                                                       .gripperLight = Qt::white,
                                                       .paneBack = QColor(247, 246, 239),
                                                       .roundedBars = false};

// This is the scheme of kDefaultLook.
const GradientScheme Office2003Look::kVisualStudio2008{.barLight = QColor(250, 250, 253),
                                                       .barDark = QColor(196, 203, 219),
                                                       .menuBarLeft = QColor(233, 236, 250),
                                                       .menuBarRight = QColor(244, 247, 252),
                                                       .captionTop = QColor(105, 131, 177),
                                                       .captionBottom = QColor(77, 96, 130),
                                                       .captionText = Qt::white,
                                                       .highlight = QColor(230, 240, 250),
                                                       .pressed = QColor(197, 214, 240),
                                                       .highlightFrame = QColor(122, 150, 223),
                                                       .gripperDark = QColor(122, 136, 168),
                                                       .gripperLight = Qt::white,
                                                       .paneBack = QColor(233, 236, 250),
                                                       .roundedBars = false};

void Office2003Look::FillAcrossFrame(QPainter& painter, const QWidget& bar,
                                     const QRect& clip) const {
    // The gradient spans the whole window and not just the bar, so that neighbouring bars show one
    // continuous band. A bar that begins 400 pixels into a window 1000 wide starts 40% of the way
    // from menuBarLeft to menuBarRight.
    const QRect frame(FrameOrigin(bar), bar.window()->size());
    painter.save();
    // IntersectClip keeps a clip the painter already has and only narrows it; the restore below
    // takes this one off again.
    painter.setClipRect(clip, Qt::IntersectClip);
    FillGradient(painter, frame, m_scheme.menuBarLeft, m_scheme.menuBarRight, false);
    painter.restore();
}

void Office2003Look::OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                                          const QRect& client, const QRect& clip) const {
    switch (kind) {
        case BarKind::ToolBar: {
            if (!m_scheme.roundedBars) {
                // With true as the last argument FillGradient runs vertically and takes the bottom
                // colour first, so the bar is light above and dark below, like the rounded one.
                FillGradient(painter, client, m_scheme.barDark, m_scheme.barLight, true);
                return;
            }
            // The frame's band shows at the rounded ends.
            FillAcrossFrame(painter, bar, clip);
            QLinearGradient shade(client.topLeft(), client.bottomLeft());
            shade.setColorAt(0, m_scheme.barLight);
            shade.setColorAt(1, m_scheme.barDark);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            // With no pen and a half-pixel inset, antialiasing covers the outermost pixels only in
            // part, and they blend into the band painted before. The band must therefore come
            // first.
            painter.drawRoundedRect(QRectF(client).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            painter.restore();
            return;
        }
        case BarKind::MenuBar:
        case BarKind::StatusBar:
            // Menu bar and status bar share the window-wide gradient and so match the band behind
            // the rounded tool bars.
            FillAcrossFrame(painter, bar, clip);
            return;
        case BarKind::OutlookPane:
            painter.fillRect(clip, m_scheme.paneBack);
            return;
        case BarKind::PopupMenu:
            painter.fillRect(clip, QColor(252, 252, 252));
            // The column for the images goes over the near-white fill at the menu's left edge.
            // With false the gradient runs across, from barDark at the left to barLight.
            FillGradient(painter, QRect(client.left(), client.top(), kImageColumn, client.height()),
                         m_scheme.barDark, m_scheme.barLight, false);
            return;
    }
}

void Office2003Look::OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const {
    // Raised dots: a light dot below and right of each dark one.
    const QPoint centre = rect.center();
    const int length = horizontal ? rect.height() : rect.width();
    // A dot and its light shadow take 3 pixels together, and at least 3 more stay free at the end.
    // A gripper 22 long gets dots at 4, 8, 12 and 16; one shorter than 10 gets none.
    for (int along = 4; along + 3 <= length - 3; along += 4) {
        const QPoint dot = horizontal ? QPoint(centre.x() - 1, rect.top() + along)
                                      : QPoint(rect.left() + along, centre.y() - 1);
        painter.fillRect(QRect(dot + QPoint(1, 1), QSize(2, 2)), m_scheme.gripperLight);
        // The dark square is drawn second because it overlaps the light one by a pixel and has to
        // stay whole.
        painter.fillRect(QRect(dot, QSize(2, 2)), m_scheme.gripperDark);
    }
}

QColor Office2003Look::OnPaintPaneCaption(QPainter& painter, const QWidget& /*pane*/, QRect caption,
                                          int /*buttonsLeft*/) const {
    // The bottom colour is passed first, as FillGradient expects for a vertical gradient.
    FillGradient(painter, caption, m_scheme.captionBottom, m_scheme.captionTop, true);
    return m_scheme.captionText;
}

void Office2003Look::OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                          const QRect& rect) const {
    // A button at rest or disabled paints nothing, and the bar's own background stays visible.
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    // This comes before the choice between pressed and highlighted, so a button with its menu open
    // takes the bar's colours in either state.
    if (button.droppedDown) {
        FillGradient(painter, rect, m_scheme.barDark, m_scheme.barLight, true);
        return;
    }
    const QColor fill =
        button.state == ButtonState::Pressed ? m_scheme.pressed : m_scheme.highlight;
    // Where a channel of the fill is already at 255, as in the highlight of kOffice2003, lighter()
    // cannot raise the brightness and lowers the saturation instead: the far end turns paler.
    FillGradient(painter, rect, fill, fill.lighter(112), true);
}

void Office2003Look::OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                                        const QRect& rect) const {
    // The same test as in OnFillButtonInterior, so that a frame appears only around a button that
    // has been filled.
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    DrawFrame(painter, rect,
              button.droppedDown ? m_scheme.barDark.darker(150) : m_scheme.highlightFrame);
}

QColor Office2003Look::OnFillOutlookPageButton(QPainter& painter, const QRect& rect,
                                               bool highlighted, bool pressed) const {
    // Unlike a tool-bar button, a page button is filled at rest too, with the bar's gradient.
    // Pressed wins when both flags are set.
    if (pressed || highlighted) {
        const QColor fill = pressed ? m_scheme.pressed : m_scheme.highlight;
        FillGradient(painter, rect, fill, fill.lighter(115), true);
    } else {
        FillGradient(painter, rect, m_scheme.barDark, m_scheme.barLight, true);
    }
    return Qt::black;
}

void Office2003Look::OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                                   bool /*highlighted*/, bool /*pressed*/) const {
    // The frame is the same in all states; only the fill tells them apart.
    DrawFrame(painter, rect, m_scheme.barDark.darker(130));
}

void Office2003Look::OnPaintTabArea(QPainter& painter, const QWidget& /*tabs*/,
                                    const QRect& rect) const {
    // The same gradient as a page button at rest and a square tool bar, so the three blend
    // together.
    FillGradient(painter, rect, m_scheme.barDark, m_scheme.barLight, true);
}

QColor Office2003Look::OnHighlightMenuItem(QPainter& painter, QRect rect) const {
    painter.fillRect(rect, m_scheme.highlight);
    // The frame follows the fill, which would otherwise cover it, as both use the same rectangle.
    DrawFrame(painter, rect, m_scheme.highlightFrame);
    return Qt::black;
}

void Office2003Look::OnDrawSlider(QPainter& painter, const QRect& rect, bool /*horizontal*/) const {
    // A flat colour needs no direction, so horizontal and vertical sliders look alike.
    painter.fillRect(rect, m_scheme.menuBarRight);
}

}  // namespace tarvex
