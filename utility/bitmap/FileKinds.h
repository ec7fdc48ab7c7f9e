#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

namespace handykit {

// True when `name` has at least 5 characters, ends with the kind's extension
// (any case) and names an existing regular file, or a link to one; a folder,
// pipe or device of that name is no file.
VEK_EXPORT bool IsBmpFile(const QString& name);
VEK_EXPORT bool IsJpgFile(const QString& name);  // .JPG, .JPEG
VEK_EXPORT bool IsTifFile(const QString& name);  // .TIF, .TIFF
VEK_EXPORT bool IsPngFile(const QString& name);
VEK_EXPORT bool IsGifFile(const QString& name);
// JPEG, TIFF, PNG or GIF; not BMP.
VEK_EXPORT bool IsImageFile(const QString& name);

// True when the file name, folder aside, ends with `suffix` (any case) and has
// something before it; whether such a file exists does not count.
VEK_EXPORT bool HasFileNameSuffix(const QString& path, QStringView suffix);

}  // namespace handykit
