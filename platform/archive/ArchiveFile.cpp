#include "platform/archive/ArchiveFile.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

std::optional<ArchiveReader> readArchiveFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return ArchiveReader(std::move(data));
}

bool writeArchiveFile(const QString& path, const ArchiveWriter& archive) {
    QSaveFile file(path);
    // Without commit() the temporary file is removed and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(archive.data()) != archive.data().size()) {
        return false;
    }
    return file.commit();
}

}  // namespace platform
