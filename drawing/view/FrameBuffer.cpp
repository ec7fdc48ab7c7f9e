/*
 * Hands out the pixels a view paints into and later puts them on the painter. `frame` first tries
 * to alias the painter's own image through `devicePixels`, and otherwise wraps the top left part
 * of `m_pixels`; `show` draws only in the second case, told apart by `onDevice`. Either way the
 * frame's image owns no pixel memory, so it must be shown while the image or buffer behind it
 * still stands.
 */
#include "drawing/view/FrameBuffer.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sketchkit {
namespace {

// The painter's own pixels of `client`, when it draws them one to one onto
// a 32-bit image.
std::optional<QImage> devicePixels(QPainter& painter, const QRect& client) {
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto& image = *static_cast<QImage*>(device);
    const QTransform& toDevice = painter.deviceTransform();
    const QPoint offset(static_cast<int>(std::lround(toDevice.dx())),
                        static_cast<int>(std::lround(toDevice.dy())));
    const QRect target = client.translated(offset);
    // Direct writes need whole-pixel offsets and a target inside the image, or they would miss the
    // painter's pixels or leave its memory. A `dx` of 10.5 rounds to 11, differs from it and is
    // refused.
    if (!holdsQRgbPixels(image.format()) || image.devicePixelRatio() != 1.0 ||
        toDevice.type() > QTransform::TxTranslate || toDevice.dx() != offset.x() ||
        toDevice.dy() != offset.y() || !image.rect().contains(target)) {
        return std::nullopt;
    }
    const qsizetype stride = image.bytesPerLine();
    uchar* first =
        image.bits() + stride * target.y() + static_cast<qsizetype>(sizeof(QRgb)) * target.x();
    return QImage(first, target.width(), target.height(), stride, QImage::Format_RGB32);
}

}  // namespace

Frame FrameBuffer::frame(QPainter& painter, const QRect& client) {
    if (std::optional<QImage> pixels = devicePixels(painter, client)) {
        return {std::move(*pixels), true};
    }
    const QSize size = client.size();
    // Each side keeps the larger of old and new, so 800x600 followed by 600x900 gives 800x900, and
    // going back to either size allocates nothing.
    if (m_pixels.width() < size.width() || m_pixels.height() < size.height()) {
        m_pixels = QImage(std::max(m_pixels.width(), size.width()),
                          std::max(m_pixels.height(), size.height()), QImage::Format_RGB32);
    }
    if (m_pixels.isNull()) {
        return {};
    }
    return {QImage(m_pixels.bits(), size.width(), size.height(), m_pixels.bytesPerLine(),
                   QImage::Format_RGB32),
            false};
}

void FrameBuffer::show(QPainter& painter, const QRect& client, const Frame& frame) {
    if (!frame.onDevice) {
        painter.drawImage(client.topLeft(), frame.pixels);
    }
}

}  // namespace sketchkit
