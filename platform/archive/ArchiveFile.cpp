#include "platform/archive/ArchiveFile.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {
namespace {

void tell(QString* problem, const QString& text) {
    if (problem != nullptr) {
        *problem = text;
    }
}

// Opens `path` for reading only when it is a regular file. A device is never
// opened (opening some has effects of its own), and opening does not wait: a
// pipe put in the file's place meanwhile would otherwise block until a
// writer comes. What was opened is checked again.
bool openRegularFile(QFile& file, const QString& path, QString* problem) {
    const QByteArray name = QFile::encodeName(path);
    const QString notRegular = QStringLiteral("not a regular file");
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        tell(problem, qt_error_string(errno));
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        tell(problem, notRegular);
        return false;
    }
    const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        tell(problem, qt_error_string(errno));
        return false;
    }
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        tell(problem, file.errorString());
        ::close(handle);
        return false;
    }
    if (::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode)) {
        tell(problem, notRegular);
        return false;
    }
    return true;
}

// Writes every byte and flushes. A write that runs out of room takes what
// fits without an error; writing the rest again makes what stopped it (a full
// disk, a size limit) the file's error.
bool writeAll(QFileDevice& file, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            return false;
        }
        bytes = bytes.sliced(written);
    }
    return file.flush();
}

}  // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, QString* problem) {
    QFile file;
    if (!openRegularFile(file, path, problem)) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        tell(problem, QStringLiteral("%1 bytes, more than the %2 allowed").arg(size).arg(maxBytes));
        return std::nullopt;
    }
    // Exactly the size checked, even should the file grow meanwhile.
    QByteArray data(size, Qt::Uninitialized);
    if (file.read(data.data(), size) != size) {
        tell(problem, file.errorString());
        return std::nullopt;
    }
    return data;
}

std::optional<ArchiveReader> readArchiveFile(const QString& path, qint64 maxBytes) {
    std::optional<QByteArray> data = readRegularFile(path, maxBytes);
    if (!data) {
        return std::nullopt;
    }
    return ArchiveReader(std::move(*data));
}

bool writeArchiveFile(const QString& path, const ArchiveWriter& archive) {
    return writeFileAtomically(path, archive.data());
}

bool writeFileAtomically(const QString& path, QByteArrayView bytes, QString* problem) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        tell(problem, file.errorString());
        return false;
    }
    // A write that runs out of room shows only in the flush; commit() alone
    // would rename the incomplete file over the old one.
    if (!writeAll(file, bytes)) {
        tell(problem, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        tell(problem, file.errorString());
        return false;
    }
    return true;
}

}  // namespace platform
