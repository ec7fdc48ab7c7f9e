/*
 * Finds the file and folder of a loaded module from an address inside it, and gives the user their
 * own copy of a shipped file the first time it is asked for.
 */
#include "platform/folders/Folders.h"

#include "platform/archive/ArchiveFile.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform {

QString modulePath(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString moduleFolder(const void* address) {
    const QString path = modulePath(address);
    return path.isEmpty() ? QString() : withSeparator(QFileInfo(path).absolutePath());
}

// Whatever already stands under the copy's name is returned unread, so a user's edits survive and
// a newer shipped file never replaces them. `error` must not be null; it is written only on
// failure.
QString seedUserFile(const QString& shippedFolder, const QString& fileName, QString* error) {
    const QString copy = userDataFolder() + fileName;
    if (QFileInfo::exists(copy)) {
        return copy;
    }
    QFile shipped(withSeparator(shippedFolder) + fileName);
    if (!shipped.open(QIODevice::ReadOnly)) {
        *error =
            QStringLiteral("cannot read %1: %2").arg(shipped.fileName(), shipped.errorString());
        return {};
    }
    const QByteArray bytes = shipped.readAll();
    if (shipped.error() != QFileDevice::NoError || !writeFileAtomically(copy, bytes)) {
        *error = QStringLiteral("cannot write %1").arg(copy);
        return {};
    }
    return copy;
}

}  // namespace platform
