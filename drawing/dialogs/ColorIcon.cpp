/*
 * Turns a view's tip images into button icons, with an empty icon where no image exists.
 */
#include "drawing/dialogs/ColorIcon.h"

#include <QAbstractButton>
#include <QPixmap>

namespace sketchkit {

QIcon ColorIcon(const std::vector<QImage>& tipIcons, int index) {
    // The sign is tested first, so the cast never sees a negative index.
    if (index <= 0 || static_cast<std::size_t>(index) >= tipIcons.size() ||
        tipIcons[static_cast<std::size_t>(index)].isNull()) {
        return {};
    }
    const QPixmap pixmap = QPixmap::fromImage(tipIcons[static_cast<std::size_t>(index)]);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // Without this, Qt would derive a greyed pixmap for the disabled state.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

void SetColorIcon(QAbstractButton& button, int index, const std::vector<QImage>& tipIcons) {
    button.setIcon(ColorIcon(tipIcons, index));
    button.update();
}

}  // namespace sketchkit
