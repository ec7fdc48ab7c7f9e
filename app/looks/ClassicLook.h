#pragma once

#include "app/looks/LookStyle.h"

namespace tarvex {

// "Office 2000": raised grey bars, buttons that rise under the pointer and
// sink when pressed, menus highlighted in dark blue. The base of every other
// look.
class ClassicLook : public LookStyle {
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
    void OnDrawStatusBarSizeBox(QPainter& painter, const QRect& rect) const override;
    void OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                              const QRect& rect) const override;
    void OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                            const QRect& rect) const override;
    QColor GetToolbarButtonTextColor(const ButtonLook& button) const override;
    QColor OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                   bool pressed) const override;
    void OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect, bool highlighted,
                                       bool pressed) const override;
    void OnPaintTabArea(QPainter& painter, const QWidget& tabs, const QRect& rect) const override;
    QColor OnHighlightMenuItem(QPainter& painter, QRect rect) const override;
    void OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const override;

    // The face of bars and buttons, and its light and dark edges.
    static const QColor kFace;
    static const QColor kLight;
    static const QColor kShadow;
    static const QColor kDisabledText;
    // Raised (light top and left, dark bottom and right) or sunken edges.
    static void DrawEdges(QPainter& painter, const QRect& rect, bool raised);
};

}  // namespace tarvex
