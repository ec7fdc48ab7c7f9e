#pragma once

#include "app/looks/ClassicLook.h"

namespace tarvex {

// "Office XP": flat light bars, white popup menus with a grey column for the
// images, buttons and menu items highlighted in light blue inside a dark
// blue frame.
class OfficeXpLook : public ClassicLook {
    Q_OBJECT

protected:
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
    void OnDrawMenuBorder(QPainter& painter, const QRect& rect) const override;
    void OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const override;
    void OnDrawSeparator(QPainter& painter, BarKind kind, QRect rect,
                         bool horizontal) const override;
    QColor OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                              int buttonsLeft) const override;
    void OnDrawStatusBarPaneBorder(QPainter& painter, QRect rect, bool stretching) const override;
    void OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                              const QRect& rect) const override;
    void OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                            const QRect& rect) const override;
    QColor OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                   bool pressed) const override;
    void OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect, bool highlighted,
                                       bool pressed) const override;
    void OnPaintTabArea(QPainter& painter, const QWidget& tabs, const QRect& rect) const override;
    QColor OnHighlightMenuItem(QPainter& painter, QRect rect) const override;
    void OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const override;

    static const QColor kBar;
    static const QColor kHighlight;
    static const QColor kPressed;
    static const QColor kHighlightFrame;
    // Width of the image column at the left of popup menus.
    static constexpr int kImageColumn = 24;
};

}  // namespace tarvex
