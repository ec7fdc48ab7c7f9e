#pragma once

#include "platform/support/Export.h"

#include <QRect>
#include <QScrollBar>
#include <QStyle>

namespace sketchkit {

// A zoomed view's scroll bar. When only its value changes and its style
// answers kSliderMovesAlone, it repaints where its slider was and where it
// is, not its whole length: a scroll of a pattern moves three bars that run
// the window's height, and their grooves and arrows stay as they were.
class VEK_EXPORT SliderBar : public QScrollBar {
    Q_OBJECT

public:
    // A style answers 1 when a bar's value changes none of its pixels but
    // those within a pixel of its slider, where it was and where it is.
    static constexpr auto kSliderMovesAlone =
        static_cast<QStyle::StyleHint>(QStyle::SH_CustomBase + 0x5B0);

    explicit SliderBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The slider's rectangle and the pixel around it.
    QRect sliderOutline() const;

    // The outline of the slider the last paint drew; null before it.
    QRect m_paintedSlider;
};

}  // namespace sketchkit
