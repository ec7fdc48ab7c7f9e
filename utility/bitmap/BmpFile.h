#pragma once

#include "platform/support/Export.h"

#include <QIODevice>
#include <QImage>
#include <QString>

namespace handykit {

// Writes `image` onto `device` as a BMP file, row by row. The padding at the
// end of each pixel row is written as zeros, so one image always gives the
// same file. False when the image cannot be encoded or the device refuses a
// row, with the reason in `problem` (when given).
VEK_EXPORT bool WriteBmp(const QImage& image, QIODevice& device, QString* problem = nullptr);

// Writes `image` as a BMP file through a temporary file beside `path`, so the
// target is either replaced whole or left as it was. False when it cannot be
// written, with the reason in `problem` (when given).
VEK_EXPORT bool SaveBmpFile(const QImage& image, const QString& path, QString* problem = nullptr);

}  // namespace handykit
