/*
 * Ties a horizontal slider from 0 to 100 to a property item: each change of value goes straight
 * into the item as its edit data.
 */
#include "settings/controls/ItemSliderCtrl.h"

#include "settings/controls/PropertyItems.h"

namespace prefsmith {

namespace {

// The range a slider control has unless told otherwise.
constexpr int lowest = 0;
constexpr int highest = 100;

}  // namespace

ItemSliderCtrl::ItemSliderCtrl(SliderItem& item, const QColor& background, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_item(item) {
    setRange(lowest, highest);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    // Without this the palette's Window colour would not be painted.
    setAutoFillBackground(true);
    connect(this, &QSlider::valueChanged, this,
            [this](int position) { m_item.setData(Qt::EditRole, position); });
}

}  // namespace prefsmith
