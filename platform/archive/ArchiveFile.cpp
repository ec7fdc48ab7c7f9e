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
    return writeFileAtomically(path, archive.data());
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // A write that runs out of room shows only in the flush; commit() alone
    // would rename the incomplete file over the old one.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace platform
