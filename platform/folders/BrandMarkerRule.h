#pragma once

#include "platform/folders/FolderRules.h"

#include <QFileInfo>
#include <QString>

// The brand marker "Pellok.ini" holds the brand mode of the flat-machine type
// (Velmar key 1) and of the compile program: the suite's own mode while a
// marker stands in the per-user data folder or in the program folder, Brevane
// mode while none does. The settings and the compile program both decide by
// this header, so they cannot disagree.
namespace platform {

// The marker's path in `folder`; none in an empty folder (never one in the
// working folder).
inline QString brandMarkerIn(const QString& folder) {
    return folder.isEmpty() ? QString() : withSeparator(folder) + QStringLiteral("Pellok.ini");
}

// Whatever stands under the marker's name counts, readable or not, so that a
// marker which cannot be removed keeps counting.
inline bool brandMarkerPresent(const QString& userFolder, const QString& programFolder) {
    return QFileInfo::exists(brandMarkerIn(userFolder)) ||
           QFileInfo::exists(brandMarkerIn(programFolder));
}

}  // namespace platform
