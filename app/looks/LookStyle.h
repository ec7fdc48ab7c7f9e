#pragma once

#include <QColor>
#include <QProxyStyle>
#include <QRect>

class QPaintDevice;
class QPainter;
class QPixmap;
class QStyleOptionSlider;

namespace tarvex {

// What a bar is, for the drawing of its background.
enum class BarKind { ToolBar, MenuBar, PopupMenu, StatusBar, OutlookPane };

// Where a button sits: the menu bar's pull-down titles, the buttons of a tool
// bar and the image buttons of a tool-box page.
enum class ButtonPlace { MenuBar, ToolBar, Outlook };

enum class ButtonState { Regular, Highlighted, Pressed };

// A button as a look draws it.
struct ButtonLook {
    ButtonPlace place = ButtonPlace::ToolBar;
    ButtonState state = ButtonState::Regular;
    bool disabled = false;
    // A menu bar title whose pull-down is open.
    bool droppedDown = false;
};

// An application look: the drawing of the main window's bars, menus, pane
// captions, tool-box page buttons and status bar, in the operations of a
// visual manager. This class routes Qt's style elements to those operations;
// a look family implements them, and a look derived from another overrides
// the ones it draws differently and calls its base for the rest. Everything
// else (dialogs, views, controls) keeps Qt's Fusion drawing.
class LookStyle : public QProxyStyle {
    Q_OBJECT

public:
    LookStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    // Answers sketchkit::SliderBar::kSliderMovesAlone: a bar's groove and
    // arrows do not depend on its value.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    // The background of `bar`: `client` is its whole rectangle, `clip` the
    // part to draw, both in the bar's coordinates.
    virtual void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                                      const QRect& client, const QRect& clip) const = 0;
    virtual void OnDrawMenuBorder(QPainter& painter, const QRect& rect) const = 0;
    // `horizontal`: the gripper of a horizontal bar.
    virtual void OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const = 0;
    // `horizontal`: a separator of a horizontal bar (a vertical line).
    virtual void OnDrawSeparator(QPainter& painter, BarKind kind, QRect rect,
                                 bool horizontal) const = 0;
    // The caption of a docking pane, `buttonsLeft` the left edge of its
    // buttons; answers the colour of its text.
    virtual QColor OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                                      int buttonsLeft) const = 0;
    virtual void OnDrawStatusBarPaneBorder(QPainter& painter, QRect rect,
                                           bool stretching) const = 0;
    virtual void OnDrawStatusBarSizeBox(QPainter& painter, const QRect& rect) const = 0;
    virtual void OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                                      const QRect& rect) const = 0;
    virtual void OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                                    const QRect& rect) const = 0;
    virtual QColor GetToolbarButtonTextColor(const ButtonLook& button) const = 0;
    // A page button of a tool box; answers the colour of its text.
    virtual QColor OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                           bool pressed) const = 0;
    virtual void OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect,
                                               bool highlighted, bool pressed) const = 0;
    // The background of a tab bar of `tabs`.
    virtual void OnPaintTabArea(QPainter& painter, const QWidget& tabs,
                                const QRect& rect) const = 0;
    // The highlighted item of a popup menu; answers the colour of its text.
    virtual QColor OnHighlightMenuItem(QPainter& painter, QRect rect) const = 0;
    // The sizing bar between docked panes and the pattern windows.
    virtual void OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const = 0;

    // Colours that run from `start` at the bottom to `end` at the top when
    // `horizontal`, else from `start` at the left to `end` at the right.
    static void FillGradient(QPainter& painter, const QRectF& rect, const QColor& start,
                             const QColor& end, bool horizontal);
    // Colours that run from `start` to `end` along the direction `degrees`,
    // counted anticlockwise from the right.
    static void FillGradient2(QPainter& painter, const QRectF& rect, const QColor& start,
                              const QColor& end, int degrees);
    // A shadow three pixels deep below and right of `rect`.
    static void DrawShadow(QPainter& painter, const QRect& rect);
    // A one-pixel frame just inside `rect`.
    static void DrawFrame(QPainter& painter, const QRect& rect, const QColor& colour);
    // Where the top-left corner of `widget`'s top-level window lies in the
    // widget's own coordinates: the origin of drawings that run across the
    // whole frame. A floating bar or a popup menu is its own window.
    static QPoint FrameOrigin(const QWidget& widget);

private:
    void drawMenuBarItem(const QStyleOption& option, QPainter& painter,
                         const QWidget& menuBar) const;
    void drawPopupMenuItem(const QStyleOption& option, QPainter& painter,
                           const QWidget* widget) const;
    void drawDockTitle(const QStyleOption& option, QPainter& painter, const QWidget& dock) const;
    void drawToolBoxTab(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    void drawToolButton(const QStyleOptionComplex& option, QPainter& painter,
                        const QWidget& button) const;
    void drawScrollBar(const QStyleOptionComplex& option, QPainter& painter,
                       const QWidget* widget) const;
    QPixmap groovePixmap(const QStyleOptionSlider& bar, const QPaintDevice* device,
                         const QWidget* widget) const;
    QRect sliderOutline(const QStyleOptionSlider& bar, const QWidget* widget) const;
    // Draws the slider within `outline`; answers the pixmap it copied, null
    // when no slider shows.
    QPixmap drawSlider(const QStyleOptionSlider& bar, const QRect& outline, const QPixmap& groove,
                       QPainter& painter, const QWidget* widget) const;
    QPixmap sliderPixmap(const QStyleOptionSlider& slider, const QRect& outline,
                         const QPixmap& groove, const QWidget* widget) const;
    // The slider as a bar's paint drew it: its outline and its pixels there.
    struct DrawnSlider {
        QRect outline;
        QPixmap pixmap;
    };
    void drawArrow(const QStyleOptionSlider& bar, SubControl arrow, const DrawnSlider& slider,
                   const QPixmap& groove, QPainter& painter, const QWidget* widget) const;
};

}  // namespace tarvex
