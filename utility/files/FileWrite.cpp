/*
 * Replaces a file's content through the platform's atomic write, and removes regular files.
 */
#include "utility/files/FileWrite.h"

#include "platform/archive/ArchiveFile.h"

#include <QFile>
#include <QFileInfo>

namespace handykit {

bool SaveToFile(const QString& file, QByteArrayView data) {
    return platform::writeFileAtomically(file, data);
}

void RemoveFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        return;
    }
    // Some platforms refuse to delete a file its owner cannot write.
    QFile::setPermissions(file, info.permissions() | QFileDevice::WriteOwner);
    QFile::remove(file);
}

}  // namespace handykit
