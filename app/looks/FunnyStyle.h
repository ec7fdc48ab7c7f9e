#pragma once

#include "app/looks/Office2003Look.h"

namespace tarvex {

// "Exotic": bars in one sky-blue gradient that runs across the whole window
// (a floating bar has its own), green shaded grippers, captions and menu
// highlights with a shadow, and turquoise page buttons.
class CFunnyStyle : public Office2003Look {
    Q_OBJECT

public:
    CFunnyStyle() : Office2003Look(kOffice2003) {}

protected:
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
    void OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const override;
    void OnDrawSeparator(QPainter& painter, BarKind kind, QRect rect,
                         bool horizontal) const override;
    QColor OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                              int buttonsLeft) const override;
    QColor OnHighlightMenuItem(QPainter& painter, QRect rect) const override;
    QColor GetToolbarButtonTextColor(const ButtonLook& button) const override;
    QColor OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                   bool pressed) const override;
    void OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect, bool highlighted,
                                       bool pressed) const override;
    void OnPaintTabArea(QPainter& painter, const QWidget& tabs, const QRect& rect) const override;
    void OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const override;
};

}  // namespace tarvex
