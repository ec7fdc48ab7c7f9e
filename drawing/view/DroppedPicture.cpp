#include "drawing/view/DroppedPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <optional>

namespace sketchkit {
namespace {

bool withinBounds(QSize size) {
    return size.isValid() && size.width() <= kLongestDroppedSide &&
           size.height() <= kLongestDroppedSide &&
           qint64{size.width()} * size.height() <= kMostDroppedPixels;
}

// The first local file of the data that an image reader takes and whose
// size is within the bounds.
std::optional<QString> pictureFile(const QMimeData& data) {
    if (!data.hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        QImageReader reader(url.toLocalFile());
        if (reader.canRead() && withinBounds(reader.size())) {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
}

// The picture of the first encoded image format of the data, its size read
// from the header before it is decoded: null when it is too large or does
// not decode. Nothing when the data holds no encoded picture.
std::optional<QImage> encodedPicture(const QMimeData& data) {
    for (const QString& format : data.formats()) {
        if (!format.startsWith(u"image/")) {
            continue;
        }
        QByteArray bytes = data.data(format);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        if (!reader.canRead()) {
            continue;
        }
        return withinBounds(reader.size()) ? reader.read() : QImage();
    }
    return std::nullopt;
}

}  // namespace

bool CarriesPicture(const QMimeData& data) {
    return data.hasImage() || pictureFile(data).has_value();
}

QImage DroppedPicture(const QMimeData& data) {
    if (std::optional<QImage> encoded = encodedPicture(data)) {
        return *encoded;
    }
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        return withinBounds(image.size()) ? image : QImage();
    }
    const std::optional<QString> file = pictureFile(data);
    if (!file) {
        return {};
    }
    QImageReader reader(*file);
    return reader.read();
}

Qt::DropAction DropEffect(Qt::KeyboardModifiers keys, bool overCanvas) {
    const bool shift = keys.testFlag(Qt::ShiftModifier);
    const bool control = keys.testFlag(Qt::ControlModifier);
    if (!overCanvas || (shift && control)) {
        return Qt::IgnoreAction;
    }
    return control ? Qt::CopyAction : Qt::MoveAction;
}

}  // namespace sketchkit
