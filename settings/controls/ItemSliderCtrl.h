#pragma once

#include "platform/support/Export.h"

#include <QSlider>

namespace prefsmith {

class SliderItem;

// The in-place slider of a slider item. Its item follows the thumb as it
// moves, so the number beside the slider shows the position at once; its
// background is the grid's.
class VEK_EXPORT ItemSliderCtrl : public QSlider {
public:
    ItemSliderCtrl(SliderItem& item, const QColor& background, QWidget* parent);

private:
    SliderItem& m_item;
};

}  // namespace prefsmith
