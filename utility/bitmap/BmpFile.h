#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <QString>

// Writes `image` as a BMP file through a temporary file beside `path`, so the
// target is either replaced whole or left as it was. False when it cannot be
// written, with the reason in `problem` (when given).
VEK_EXPORT bool SaveBmpFile(const QImage& image, const QString& path, QString* problem = nullptr);
