#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QString>

// Writes `image` as a BMP file through a temporary file beside `path`, so the
// target is either replaced whole or left as it was. The padding at the end of
// each pixel row is written as zeros, so one image always gives the same file.
// False when it cannot be written, with the reason in `problem` (when given).
VEK_EXPORT bool SaveBmpFile(const QImage& image, const QString& path, QString* problem = nullptr);
