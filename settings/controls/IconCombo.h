#pragma once

#include "platform/support/Export.h"

#include <QComboBox>
#include <QPixmap>
#include <QStringList>

class QFontMetrics;

namespace prefsmith {

// A drop-down list of images, each line an image in its own size followed by
// its name; a line's number is its image's index.
class VEK_EXPORT IconCombo : public QComboBox {
public:
    IconCombo(const QList<QPixmap>& images, const QStringList& names, QWidget* parent);

    // Every line is as wide as the image and the widest name need, and at
    // least as high as the image with a margin; without names the text
    // takes no room.
    static QSize lineSize(QSize image, const QStringList& names, const QFontMetrics& metrics);
};

}  // namespace prefsmith
