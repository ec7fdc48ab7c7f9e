#include "drawing/zoom/SliderBar.h"

#include <QRegion>
#include <QStyleOptionSlider>

namespace sketchkit {

SliderBar::SliderBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void SliderBar::sliderChange(SliderChange change) {
    if (change != SliderValueChange || m_paintedSlider.isNull() ||
        style()->styleHint(kSliderMovesAlone, nullptr, this) == 0) {
        QScrollBar::sliderChange(change);
        return;
    }
    // Every change since the last paint joins the same painted outline, so
    // the region of the next paint holds the slider on screen however many
    // values it passed.
    update(QRegion(m_paintedSlider) + sliderOutline());
}

void SliderBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    m_paintedSlider = sliderOutline();
}

QRect SliderBar::sliderOutline() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this)
        .adjusted(-1, -1, 1, 1);
}

}  // namespace sketchkit
