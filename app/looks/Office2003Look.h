#pragma once

#include "app/looks/OfficeXpLook.h"

namespace tarvex {

// The colours of a look of the gradient family.
struct GradientScheme {
    // Tool bars shade from `barLight` at the top to `barDark` at the bottom.
    QColor barLight;
    QColor barDark;
    // The menu bar and the status bar run from `menuBarLeft` to
    // `menuBarRight` across the frame.
    QColor menuBarLeft;
    QColor menuBarRight;
    QColor captionTop;
    QColor captionBottom;
    QColor captionText;
    QColor highlight;
    QColor pressed;
    QColor highlightFrame;
    QColor gripperDark;
    QColor gripperLight;
    QColor paneBack;
    // Tool bars with rounded ends.
    bool roundedBars;
};

// "Office 2003", "Visual Studio 2005" and "Visual Studio 2008": bars in soft
// gradients that run on across the frame, dotted grippers, warm or blue
// button highlights.
class Office2003Look : public OfficeXpLook {
    Q_OBJECT

public:
    static const GradientScheme kOffice2003;
    static const GradientScheme kVisualStudio2005;
    static const GradientScheme kVisualStudio2008;

    explicit Office2003Look(const GradientScheme& scheme) : m_scheme(scheme) {}

protected:
    void OnPaintBarBackground(QPainter& painter, const QWidget& bar, BarKind kind,
                              const QRect& client, const QRect& clip) const override;
    void OnDrawBarGripper(QPainter& painter, QRect rect, bool horizontal) const override;
    QColor OnPaintPaneCaption(QPainter& painter, const QWidget& pane, QRect caption,
                              int buttonsLeft) const override;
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

    const GradientScheme& scheme() const { return m_scheme; }
    // The menu bar's gradient over the whole frame, `clip` of `bar` drawn.
    void FillAcrossFrame(QPainter& painter, const QWidget& bar, const QRect& clip) const;

private:
    GradientScheme m_scheme;
};

}  // namespace tarvex
