#include "drawing/view/DroppedPicture.h"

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

}  // namespace

bool CarriesPicture(const QMimeData& data) {
    return data.hasImage() || pictureFile(data).has_value();
}

QImage DroppedPicture(const QMimeData& data) {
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
