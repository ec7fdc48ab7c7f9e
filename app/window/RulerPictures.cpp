#include "app/window/RulerPictures.h"

#include <QPainter>

#include <utility>

namespace tarvex {

const QImage& RulerPictures::PictureOf(const Key& key, const Paint& paint) {
    auto& [last, before] = m_kept;
    if (before && before->key == key) {
        std::swap(last, before);
    }
    if (!last || last->key != key) {
        std::swap(last, before);
        // Opaque as the ruler is, so that copying it is a plain copy.
        QImage picture((QSizeF(key.size) * key.ratio).toSize(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(key.ratio);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        paint(painter);
        painter.end();
        last = Kept{key, std::move(picture)};
    }
    return last->picture;
}

}  // namespace tarvex
