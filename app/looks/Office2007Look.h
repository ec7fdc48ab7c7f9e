#pragma once

#include "app/looks/Office2003Look.h"

namespace tarvex {

// The four Office 2007 styles: glossy bars split into a light upper and a
// deeper lower half, and warm glossy highlights, in blue, black, aqua or
// silver.
class Office2007Look : public Office2003Look {
    Q_OBJECT

public:
    enum class Style { Blue, Black, Aqua, Silver };

    explicit Office2007Look(Style style);

protected:
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
    void OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                              const QRect& rect) const override;
    QColor GetToolbarButtonTextColor(const ButtonLook& button) const override;
    QColor OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                   bool pressed) const override;
    QColor OnHighlightMenuItem(QPainter& painter, QRect rect) const override;

private:
    // A glossy fill: `top` fading into `middle` over the upper half, then
    // `bottom` fading into `top` again over the lower half.
    static void FillGlossy(QPainter& painter, const QRectF& rect, const QColor& top,
                           const QColor& middle, const QColor& bottom);

    QColor m_menuBarText;
};

}  // namespace tarvex
