/*
 * Declares the desktop theme look as a set of painting overrides on the Office XP look. It adds no
 * state, so one object can paint any number of widgets. Menu borders, grippers, separators and
 * status bar pane borders are not overridden and keep the base's drawing.
 */
#pragma once

#include "app/looks/OfficeXpLook.h"

namespace tarvex {

// "Windows XP": the desktop theme's sand-coloured bars with a soft sheen,
// rounded buttons, blue pane captions and task-pane page buttons.
class WindowsXpLook : public OfficeXpLook {
    Q_OBJECT

protected:
    // Popup menus are handed on to the base class.
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
    QColor OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                              int buttonsLeft) const override;
    // Draws the rounded edge along with the fill, so it must be changed together with
    // OnDrawButtonBorder.
    void OnFillButtonInterior(QPainter& painter, const ButtonLook& button,
                              const QRect& rect) const override;
    // Overridden to draw nothing; without it the base would put its square frame over the rounded
    // edge.
    void OnDrawButtonBorder(QPainter& painter, const ButtonLook& button,
                            const QRect& rect) const override;
    // Must follow the menu bar case of OnFillButtonInterior, whose blue needs white text.
    QColor GetToolbarButtonTextColor(const ButtonLook& button) const override;
    QColor OnFillOutlookPageButton(QPainter& painter, const QRect& rect, bool highlighted,
                                   bool pressed) const override;
    void OnDrawOutlookPageButtonBorder(QPainter& painter, const QRect& rect, bool highlighted,
                                       bool pressed) const override;
    void OnPaintTabArea(QPainter& painter, const QWidget& tabs, const QRect& rect) const override;
    QColor OnHighlightMenuItem(QPainter& painter, QRect rect) const override;
    void OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const override;
};

}  // namespace tarvex
