#include "platform/archive/ArchiveFile.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Opens `path` for reading only when it is a regular file. A device is never
// opened (opening some has effects of its own), and opening does not wait: a
// pipe put in the file's place meanwhile would otherwise block until a
// writer comes. What was opened is checked again.
bool openRegularFile(QFile& file, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        return false;
    }
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return false;
    }
    return ::fstat(file.handle(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::optional<ArchiveReader> readArchiveFile(const QString& path, qint64 maxBytes) {
    QFile file;
    if (!openRegularFile(file, path)) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        return std::nullopt;
    }
    // Exactly the size checked, even should the file grow meanwhile.
    QByteArray data(size, Qt::Uninitialized);
    if (file.read(data.data(), size) != size) {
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
