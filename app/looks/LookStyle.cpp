/*
 * Routes Qt's style elements to the virtual paint operations of a look and leaves the rest to
 * Fusion. The three draw overrides pick the elements a look cares about; the helpers behind them
 * turn style options into a ButtonLook or a rectangle, let the look paint, and often hand the
 * content back to Fusion with the look's text colour. Drawing back through Fusion re-enters these
 * overrides, which is how its own tool button panels are held back. polish and unpolish set and
 * clear the widget attributes that the routing depends on.
 */
#include "app/looks/LookStyle.h"

#include "app/looks/LookRoles.h"

#include <QDockWidget>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex {
namespace {

// The button must be a direct child of the tool bar. One nested in another widget inside the bar
// is not matched and falls through to the later tests. A null widget fails the first cast, so its
// parent is not read.
bool IsToolBarButton(const QWidget* widget) {
    return qobject_cast<const QToolButton*>(widget) != nullptr &&
           qobject_cast<const QToolBar*>(widget->parentWidget()) != nullptr;
}

bool IsStatusBarGrip(const QWidget* widget) {
    return widget != nullptr && qobject_cast<const QStatusBar*>(widget->parentWidget()) != nullptr;
}

// Qt asks for PE_Widget on these widgets only with WA_StyledBackground set, so this test has to
// accept the same widgets as the PE_Widget case of drawPrimitive.
bool TakesStyledBackground(const QWidget* widget) {
    return IsOutlookPane(widget) || qobject_cast<const QTabBar*>(widget) != nullptr;
}

// A scroll bar's groove covers the whole bar in opaque pixels (see
// drawScrollBar): Qt need not paint the widgets under it first, which on a
// zoom, when every bar of a pattern window changes, are the window's frames,
// splitters and panes.
bool PaintsEveryPixel(const QWidget* widget) {
    return qobject_cast<const QScrollBar*>(widget) != nullptr;
}

ButtonLook ToolButtonLook(const QStyleOption& option, ButtonPlace place) {
    ButtonLook look{.place = place, .disabled = !option.state.testFlag(QStyle::State_Enabled)};
    // A checked button counts as pressed even when disabled or under the pointer; hovering
    // highlights an enabled button only.
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        look.state = ButtonState::Pressed;
    } else if (!look.disabled && option.state.testFlag(QStyle::State_MouseOver)) {
        look.state = ButtonState::Highlighted;
    }
    return look;
}

// `option`'s palette with every text role in `colour`.
template <typename Option>
Option WithTextColour(const Option& option, const QColor& colour) {
    // Works on a copy, so the caller's option stays as it was. All four roles are set because
    // Fusion reads different ones for different elements, and setColor without a group covers the
    // disabled and inactive colours too.
    Option copy = option;
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText}) {
        copy.palette.setColor(role, colour);
    }
    return copy;
}

}  // namespace

// The proxy style takes ownership of the Fusion style it is given.
LookStyle::LookStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_qs)) {}

void LookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
    // The option is read before the element is known, so it must not be null for any element, even
    // those that go to Fusion.
    const bool horizontal = option->state.testFlag(State_Horizontal);
    switch (element) {
        case PE_IndicatorToolBarHandle:
            OnDrawBarGripper(*painter, option->rect, horizontal);
            return;
        case PE_IndicatorToolBarSeparator:
            OnDrawSeparator(*painter, BarKind::ToolBar, option->rect, horizontal);
            return;
        case PE_PanelMenu:
            // The cast also rules out a null widget, which the call below dereferences. Other
            // widgets that ask for a menu panel keep Fusion's.
            if (qobject_cast<const QMenu*>(widget) != nullptr) {
                OnPaintBarBackground(*painter, *widget, BarKind::PopupMenu, widget->rect(),
                                     option->rect);
                return;
            }
            break;
        case PE_FrameMenu:
            if (qobject_cast<const QMenu*>(widget) != nullptr) {
                OnDrawMenuBorder(*painter, option->rect);
                return;
            }
            break;
        case PE_PanelStatusBar:
            if (widget != nullptr) {
                OnPaintBarBackground(*painter, *widget, BarKind::StatusBar, widget->rect(),
                                     option->rect);
                return;
            }
            break;
        case PE_FrameStatusBarItem:
            OnDrawStatusBarPaneBorder(*painter, option->rect, IsStretchingPane(widget));
            return;
        case PE_PanelButtonTool:
        case PE_FrameButtonTool:
            // Drawn with the button (drawToolButton), in every state.
            if (IsToolBarButton(widget)) {
                return;
            }
            break;
        case PE_IndicatorDockWidgetResizeHandle:
            OnDrawSlider(*painter, option->rect, horizontal);
            return;
        case PE_Widget:
            // Reached for marked panes and tab bars through the attribute that polish sets. Any
            // other widget drawn with this element goes on to Fusion.
            if (IsOutlookPane(widget)) {
                OnPaintBarBackground(*painter, *widget, BarKind::OutlookPane, widget->rect(),
                                     option->rect);
                return;
            }
            if (qobject_cast<const QTabBar*>(widget) != nullptr) {
                OnPaintTabArea(*painter, *widget, option->rect);
                return;
            }
            break;
        default:
            break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void LookStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    switch (element) {
        case CE_ToolBar:
            if (widget != nullptr) {
                OnPaintBarBackground(*painter, *widget, BarKind::ToolBar, widget->rect(),
                                     option->rect);
                return;
            }
            break;
        case CE_MenuBarEmptyArea:
            if (widget != nullptr) {
                OnPaintBarBackground(*painter, *widget, BarKind::MenuBar, widget->rect(),
                                     option->rect);
                return;
            }
            break;
        case CE_MenuBarItem:
            if (widget != nullptr) {
                drawMenuBarItem(*option, *painter, *widget);
                return;
            }
            break;
        case CE_MenuItem:
            drawPopupMenuItem(*option, *painter, widget);
            return;
        case CE_DockWidgetTitle:
            if (qobject_cast<const QDockWidget*>(widget) != nullptr) {
                drawDockTitle(*option, *painter, *widget);
                return;
            }
            break;
        case CE_SizeGrip:
            // Size grips outside a status bar, such as a dialog's, keep Fusion's drawing.
            if (IsStatusBarGrip(widget)) {
                OnDrawStatusBarSizeBox(*painter, option->rect);
                return;
            }
            break;
        case CE_ToolBoxTab:
            drawToolBoxTab(*option, *painter, widget);
            return;
        default:
            break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void LookStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (control == CC_ScrollBar && option != nullptr && painter != nullptr) {
        drawScrollBar(*option, *painter, widget);
        return;
    }
    // Tool bar buttons are tested first, so those of a tool bar that lies inside an outlook pane
    // are still drawn as tool bar buttons.
    if (control == CC_ToolButton && IsToolBarButton(widget)) {
        drawToolButton(*option, *painter, *widget);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    // Image buttons of an outlook pane take only their text colour from the look; Fusion draws the
    // button itself.
    if (control == CC_ToolButton && button != nullptr && InOutlookPane(widget)) {
        const QColor text =
            GetToolbarButtonTextColor(ToolButtonLook(*option, ButtonPlace::Outlook));
        const QStyleOptionToolButton coloured = WithTextColour(*button, text);
        QProxyStyle::drawComplexControl(control, &coloured, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The attributes follow from what the widget is at this moment: a pane marked as an outlook pane
// afterwards is not given the styled background until it is polished again.
void LookStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (TakesStyledBackground(widget)) {
        widget->setAttribute(Qt::WA_StyledBackground, true);
    }
    if (PaintsEveryPixel(widget)) {
        widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
}

// Undoes polish in reverse order. An opaque-paint promise left behind would bind the next style,
// which may not cover every pixel of a scroll bar.
void LookStyle::unpolish(QWidget* widget) {
    if (TakesStyledBackground(widget)) {
        widget->setAttribute(Qt::WA_StyledBackground, false);
    }
    if (PaintsEveryPixel(widget)) {
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    QProxyStyle::unpolish(widget);
}

void LookStyle::drawMenuBarItem(const QStyleOption& option, QPainter& painter,
                                const QWidget& menuBar) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    if (item == nullptr) {
        return;
    }
    // The whole bar is passed as client and only the item as clip, so a gradient or picture under
    // the item lines up with the rest of the bar.
    OnPaintBarBackground(painter, menuBar, BarKind::MenuBar, menuBar.rect(), option.rect);
    const bool selected = option.state.testFlag(State_Selected);
    // Selected alone is a highlighted title; selected and sunken together is one whose menu is
    // open, drawn as pressed and dropped down. Sunken without selected stays regular.
    const bool open = selected && option.state.testFlag(State_Sunken);
    const ButtonLook look{
        .place = ButtonPlace::MenuBar,
        .state = open ? ButtonState::Pressed
                      : (selected ? ButtonState::Highlighted : ButtonState::Regular),
        .disabled = !option.state.testFlag(State_Enabled),
        .droppedDown = open};
    OnFillButtonInterior(painter, look, option.rect);
    OnDrawButtonBorder(painter, look, option.rect);
    QPalette palette = option.palette;
    // The look has already chosen the colour for a disabled title through ButtonLook, so the text
    // is drawn below as enabled and receives no further disabled treatment.
    palette.setColor(QPalette::ButtonText, GetToolbarButtonTextColor(look));
    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    // The ampersand is taken out of the text in either case; this flag only hides the underline,
    // so "&File" shows as a plain "File".
    if (styleHint(SH_UnderlineShortcut, &option, &menuBar) == 0) {
        alignment |= Qt::TextHideMnemonic;
    }
    drawItemText(&painter, option.rect, alignment, palette, true, item->text, QPalette::ButtonText);
}

void LookStyle::drawPopupMenuItem(const QStyleOption& option, QPainter& painter,
                                  const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(&option);
    if (item == nullptr) {
        return;
    }
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // A popup menu stacks its items, so its separator is a horizontal line, which the
        // operation calls not horizontal.
        OnDrawSeparator(painter, BarKind::PopupMenu, option.rect, false);
        return;
    }
    // Plain items and disabled ones get no highlight from the look. Fusion draws them over the
    // menu background painted for PE_PanelMenu.
    if (!option.state.testFlag(State_Selected) || !option.state.testFlag(State_Enabled)) {
        QProxyStyle::drawControl(CE_MenuItem, &option, &painter, widget);
        return;
    }
    // The highlight is painted while this argument is evaluated, before Fusion draws the icon and
    // text over it.
    QStyleOptionMenuItem highlighted =
        WithTextColour(*item, OnHighlightMenuItem(painter, option.rect));
    // With the selected state left in, Fusion would paint its own highlight over the look's.
    highlighted.state &= ~State_Selected;
    QProxyStyle::drawControl(CE_MenuItem, &highlighted, &painter, widget);
}

void LookStyle::drawDockTitle(const QStyleOption& option, QPainter& painter,
                              const QWidget& dock) const {
    const auto* title = qstyleoption_cast<const QStyleOptionDockWidget*>(&option);
    if (title == nullptr) {
        return;
    }
    // Starts one past the right edge, the value for a title without buttons. For a title spanning
    // 0 to 199 with the close button at 180 and the float button at 160, the limit goes from 200
    // to 180 to 160. A button the pane does not have gives an invalid rectangle and is passed
    // over.
    int buttonsLeft = option.rect.right() + 1;
    for (const SubElement button : {SE_DockWidgetCloseButton, SE_DockWidgetFloatButton}) {
        const QRect area = subElementRect(button, &option, &dock);
        if (area.isValid()) {
            buttonsLeft = std::min(buttonsLeft, area.left());
        }
    }
    // The caption has to be painted before Fusion's title, whose text goes on top in the colour
    // answered here.
    const QColor text = OnPaintPaneCaption(painter, dock, option.rect, buttonsLeft);
    const QStyleOptionDockWidget coloured = WithTextColour(*title, text);
    QProxyStyle::drawControl(CE_DockWidgetTitle, &coloured, &painter, &dock);
}

void LookStyle::drawToolBoxTab(const QStyleOption& option, QPainter& painter,
                               const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionToolBox*>(&option);
    if (tab == nullptr) {
        return;
    }
    const bool highlighted = option.state.testFlag(State_MouseOver);
    // The button of the open page is selected, so it stays pressed after the mouse is released.
    const bool pressed = (option.state & (State_Sunken | State_Selected)) != 0;
    const QColor text = OnFillOutlookPageButton(painter, option.rect, highlighted, pressed);
    OnDrawOutlookPageButtonBorder(painter, option.rect, highlighted, pressed);
    // The page buttons carry no images: the caption takes the whole width.
    QPalette palette = tab->palette;
    palette.setColor(QPalette::ButtonText, text);
    const QRect room = option.rect.adjusted(4, 0, -2, 0);
    // The text is measured in the widget's font to find where to cut it. Without a widget the
    // painter's font stands in.
    const QFontMetrics metrics(widget != nullptr ? widget->font() : painter.font());
    drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette,
                 true, metrics.elidedText(tab->text, Qt::ElideRight, room.width()),
                 QPalette::ButtonText);
}

// The look paints interior and border, then Fusion adds icon, text and arrow. Fusion also asks for
// its panel, but that request comes back through drawPrimitive, which drops it for tool bar
// buttons. This works only while the button is passed along as the widget.
void LookStyle::drawToolButton(const QStyleOptionComplex& option, QPainter& painter,
                               const QWidget& button) const {
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(&option);
    if (tool == nullptr) {
        return;
    }
    const ButtonLook look = ToolButtonLook(option, ButtonPlace::ToolBar);
    OnFillButtonInterior(painter, look, option.rect);
    OnDrawButtonBorder(painter, look, option.rect);
    const QStyleOptionToolButton coloured = WithTextColour(*tool, GetToolbarButtonTextColor(look));
    QProxyStyle::drawComplexControl(CC_ToolButton, &coloured, &painter, &button);
}

void LookStyle::FillGradient(QPainter& painter, const QRectF& rect, const QColor& start,
                             const QColor& end, bool horizontal) {
    // The flag tells the direction of the bar and not of the gradient: the colours of a horizontal
    // bar change from bottom to top, across its length.
    QLinearGradient gradient = horizontal ? QLinearGradient(rect.bottomLeft(), rect.topLeft())
                                          : QLinearGradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(rect, gradient);
}

void LookStyle::FillGradient2(QPainter& painter, const QRectF& rect, const QColor& start,
                              const QColor& end, int degrees) {
    const double angle = degrees * std::numbers::pi / 180.0;
    // The sine is negated because y grows downwards on the painter while the angle is counted
    // anticlockwise.
    const QPointF direction(std::cos(angle), -std::sin(angle));
    // Half the length of the rectangle projected on the direction, so that the end colours fall
    // exactly on the outermost corners. For 100 by 40 at 45 degrees it is (70.7 + 28.3) / 2 =
    // 49.5, and the line runs from (15, 55) to (85, -15) around the centre (50, 20).
    const double reach =
        (std::abs(rect.width() * direction.x()) + std::abs(rect.height() * direction.y())) / 2;
    QLinearGradient gradient(rect.center() - direction * reach, rect.center() + direction * reach);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(rect, gradient);
}

// Draws outside `rect`, so the caller has to leave three pixels at the right and below. The shade
// fades outwards with alpha 70, 50 and 30.
void LookStyle::DrawShadow(QPainter& painter, const QRect& rect) {
    constexpr int kDepth = 3;
    for (int step = 0; step < kDepth; ++step) {
        const QColor shade(0, 0, 0, 70 - step * 20);
        painter.fillRect(rect.right() + 1 + step, rect.top() + kDepth, 1, rect.height(), shade);
        // The row grows by one pixel per step and ends just before the column of the same step.
        // For a rectangle of 20 by 10 at the origin the columns are x = 20 to 22, and the rows at
        // y = 10 to 12 start at x = 3 and end at x = 19, 20 and 21.
        painter.fillRect(rect.left() + kDepth, rect.bottom() + 1 + step,
                         rect.width() - kDepth + step, 1, shade);
    }
}

void LookStyle::DrawFrame(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.save();
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more than the rectangle's width and height, so 20 by 10 is
    // passed as 19 by 9 to stay inside. The brush is cleared above so that the interior is not
    // filled.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

QPoint LookStyle::FrameOrigin(const QWidget& widget) {
    // A widget at (200, 30) in its window gets (-200, -30), and one that is its own window gets
    // (0, 0).
    return -widget.mapTo(widget.window(), QPoint(0, 0));
}

}  // namespace tarvex
