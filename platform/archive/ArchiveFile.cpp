#include "platform/archive/ArchiveFile.h"

#include "platform/support/RegularFile.h"

#include <QSaveFile>

#include <utility>

namespace platform {

std::optional<ArchiveReader> readArchiveFile(const QString& path, qint64 maxBytes) {
    std::variant<QByteArray, RegularFileFault> file = readRegularFile(path, maxBytes);
    QByteArray* data = std::get_if<QByteArray>(&file);
    if (data == nullptr) {
        return std::nullopt;
    }
    return ArchiveReader(std::move(*data));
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
