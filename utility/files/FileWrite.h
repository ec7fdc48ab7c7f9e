#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QString>

namespace handykit {

// Replaces the file with `data`: written to a temporary file in the same folder
// and renamed over it, so a failed write leaves the old file as it was. False
// when the file cannot be written.
VEK_EXPORT bool SaveToFile(const QString& file, QByteArrayView data);

// Removes the file when one of that name exists, even a read-only one.
VEK_EXPORT void RemoveFile(const QString& file);

}  // namespace handykit
