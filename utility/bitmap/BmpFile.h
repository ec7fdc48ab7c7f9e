#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace handykit {

// The bytes of `image` as a BMP file. The padding at the end of each pixel row
// is written as zeros, so one image always gives the same file. Nothing when
// the image cannot be encoded, with the reason in `problem` (when given).
VEK_EXPORT std::optional<QByteArray> BmpFileBytes(const QImage& image, QString* problem = nullptr);

// Writes `image` as a BMP file through a temporary file beside `path`, so the
// target is either replaced whole or left as it was. False when it cannot be
// written, with the reason in `problem` (when given).
VEK_EXPORT bool SaveBmpFile(const QImage& image, const QString& path, QString* problem = nullptr);

}  // namespace handykit
