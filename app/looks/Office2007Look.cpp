/*
 * Paints bars, buttons and menu items with a two-part gloss laid over the drawing of the 2003
 * look. The style is turned once, at construction, into a colour scheme that the base class keeps,
 * and the overrides here read it back through scheme(), so the style itself is not stored. The
 * fills made here go through one glossy gradient helper, and bar kinds without a gloss fall back
 * to the base. What is not overridden, such as pane captions, grippers and button borders, comes
 * from the inherited code with the same scheme.
 */
#include "app/looks/Office2007Look.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex {
namespace {

// Starts from the 2003 colours, so a field that no case sets, such as gripperLight, still holds a
// usable colour. A new style needs a case of its own here, or it would keep the 2003 bars.
GradientScheme SchemeOf(Office2007Look::Style style) {
    GradientScheme scheme = Office2003Look::kOffice2003;
    scheme.roundedBars = true;
    // The warm highlight colours are shared by the four styles; the cases below leave them alone.
    scheme.highlight = QColor(255, 231, 162);
    scheme.pressed = QColor(251, 174, 96);
    scheme.highlightFrame = QColor(219, 180, 107);
    switch (style) {
        case Office2007Look::Style::Blue:
            scheme.barLight = QColor(227, 239, 255);
            scheme.barDark = QColor(175, 210, 255);
            scheme.menuBarLeft = QColor(191, 219, 255);
            scheme.menuBarRight = QColor(214, 232, 255);
            scheme.captionTop = QColor(227, 239, 255);
            scheme.captionBottom = QColor(175, 210, 255);
            scheme.captionText = QColor(21, 66, 139);
            scheme.paneBack = QColor(214, 232, 255);
            scheme.gripperDark = QColor(86, 125, 176);
            break;
        // Black pairs a dark menu bar and dark captions with light tool bars. That mix is why the
        // menu bar's text has its own colour and why the page buttons test the caption text before
        // using it.
        case Office2007Look::Style::Black:
            scheme.barLight = QColor(235, 235, 235);
            scheme.barDark = QColor(190, 190, 190);
            scheme.menuBarLeft = QColor(50, 50, 50);
            scheme.menuBarRight = QColor(83, 83, 83);
            scheme.captionTop = QColor(110, 110, 110);
            scheme.captionBottom = QColor(60, 60, 60);
            scheme.captionText = Qt::white;
            scheme.paneBack = QColor(205, 205, 205);
            scheme.gripperDark = QColor(80, 80, 80);
            break;
        case Office2007Look::Style::Aqua:
            scheme.barLight = QColor(234, 244, 245);
            scheme.barDark = QColor(175, 205, 210);
            scheme.menuBarLeft = QColor(188, 214, 218);
            scheme.menuBarRight = QColor(215, 234, 236);
            scheme.captionTop = QColor(225, 240, 242);
            scheme.captionBottom = QColor(160, 196, 202);
            scheme.captionText = QColor(30, 80, 90);
            scheme.paneBack = QColor(215, 234, 236);
            scheme.gripperDark = QColor(90, 130, 138);
            break;
        case Office2007Look::Style::Silver:
            scheme.barLight = QColor(243, 244, 247);
            scheme.barDark = QColor(200, 204, 213);
            scheme.menuBarLeft = QColor(208, 212, 221);
            scheme.menuBarRight = QColor(232, 234, 239);
            scheme.captionTop = QColor(236, 238, 242);
            scheme.captionBottom = QColor(190, 195, 206);
            scheme.captionText = QColor(60, 60, 70);
            scheme.paneBack = QColor(232, 234, 239);
            scheme.gripperDark = QColor(110, 115, 128);
            break;
    }
    return scheme;
}

}  // namespace

// Only Black has a dark menu bar and needs white text on it; the other three share the dark blue
// that Blue also uses for its captions.
Office2007Look::Office2007Look(Style style)
    : Office2003Look(SchemeOf(style)),
      m_menuBarText(style == Style::Black ? QColor(Qt::white) : QColor(21, 66, 139)) {}

// The gradient runs down the given rectangle, so callers pass the whole area and not just the part
// being repainted; otherwise the gloss would shift from one partial repaint to the next.
void Office2007Look::FillGlossy(QPainter& painter, const QRectF& rect, const QColor& top,
                                const QColor& middle, const QColor& bottom) {
    QLinearGradient gloss(rect.topLeft(), rect.bottomLeft());
    gloss.setColorAt(0, top);
    gloss.setColorAt(0.5, middle);
    // A stop just 0.001 after the middle one makes a hard edge instead of a blend: on a bar 40
    // pixels high the change takes 0.04 pixels.
    gloss.setColorAt(0.501, bottom);
    gloss.setColorAt(1, top);
    painter.fillRect(rect, gloss);
}

void Office2007Look::OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                                          const QRect& client, const QRect& clip) const {
    if (kind == BarKind::StatusBar) {
        // Light in every style, so that the panes' texts stay readable.
        FillGlossy(painter, client, scheme().barLight, scheme().barLight.darker(104),
                   scheme().barDark);
        return;
    }
    // Menu bars, popup menus and Outlook panes have no gloss and keep the 2003 painting.
    if (kind != BarKind::ToolBar) {
        Office2003Look::OnPaintBarBackground(painter, bar, kind, client, clip);
        return;
    }
    // The frame's gradient goes down first, because the rounded shape drawn over it leaves the
    // four corners uncovered.
    FillAcrossFrame(painter, bar, clip);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(client).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Intersecting keeps the clip the painter already had; replacing it could paint outside the
    // area being updated. The restore below brings back the old clip and render hint.
    painter.setClipPath(rounded, Qt::IntersectClip);
    FillGlossy(painter, client, scheme().barLight, scheme().barLight.darker(104), scheme().barDark);
    painter.restore();
}

void Office2007Look::OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                          const QRect& rect) const {
    // Regular and disabled buttons get no fill, so the bar's own background stays visible.
    if (button.disabled || button.state == ButtonState::Regular) {
        return;
    }
    // States other than Pressed that get this far take the highlight; a dropped-down button has no
    // colour of its own here.
    const QColor fill =
        button.state == ButtonState::Pressed ? scheme().pressed : scheme().highlight;
    FillGlossy(painter, rect, fill.lighter(115), fill, fill.darker(108));
}

// The special colour holds only while the bare menu bar lies under the text. Once the button is
// highlighted it has a warm light fill, on which Black's white would be hard to read, so the base
// chooses.
QColor Office2007Look::GetToolbarButtonTextColor(const ButtonLook& button) const {
    if (button.place == ButtonPlace::MenuBar && !button.disabled &&
        button.state == ButtonState::Regular) {
        return m_menuBarText;
    }
    return Office2003Look::GetToolbarButtonTextColor(button);
}

// Pressed wins over highlighted. The returned colour has to suit a light fill, so the caption text
// is used only when it is dark: Blue's (21, 66, 139) has a lightness of (139 + 21) / 2 = 80 and is
// kept, while Black's white has 255 and gives way to black.
QColor Office2007Look::OnFillOutlookPageButton(QPainter& painter, const QRect& rect,
                                               bool highlighted, bool pressed) const {
    if (pressed || highlighted) {
        const QColor fill = pressed ? scheme().pressed : scheme().highlight;
        FillGlossy(painter, rect, fill.lighter(115), fill, fill.darker(108));
    } else {
        FillGlossy(painter, rect, scheme().barLight, scheme().barLight.darker(104),
                   scheme().barDark);
    }
    // The page buttons are light in every style.
    return scheme().captionText.lightness() < 128 ? scheme().captionText : QColor(Qt::black);
}

QColor Office2007Look::OnHighlightMenuItem(QPainter& painter, QRect rect) const {
    FillGlossy(painter, rect, scheme().highlight.lighter(110), scheme().highlight,
               scheme().highlight.darker(104));
    // The frame comes after the fill, which covers the whole rectangle and would hide it.
    DrawFrame(painter, rect, scheme().highlightFrame);
    return Qt::black;
}

}  // namespace tarvex
