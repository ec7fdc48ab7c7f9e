#pragma once

#include "app/looks/OfficeXpLook.h"
#include "app/looks/StateImageRenderer.h"

namespace tarvex {

// "Mac": light grey bars, brushed tool-bar buttons, grey tool bars that
// darken towards the bottom, a status bar that joins the window's lower
// edge, and grey page buttons in the tool boxes. The window's caption and
// frame are the window manager's.
class CMacStyle : public OfficeXpLook {
    Q_OBJECT

public:
    CMacStyle();

    // The tool-bar buttons' images: normal, highlighted, pressed, disabled.
    const StateImageRenderer& ToolButtonImage() const { return m_toolButton; }

protected:
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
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

private:
    StateImageRenderer m_toolButton;
    StateImageRenderer m_statusBar;
    StateImageRenderer m_statusPane;
    QPixmap m_sizeGrip;
};

}  // namespace tarvex
