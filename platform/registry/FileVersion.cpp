/*
 * Opens a file and keeps a stamp of its identity, size and times, so that a later stat of the path
 * shows whether it still names the same version. The constructor fills the stamp and isCurrent()
 * compares it with a fresh one. Where there is no file the stamp keeps its defaults, so that state
 * stays current until a file appears.
 */
#include "platform/registry/FileVersion.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FileVersion::FileVersion(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // Saved first, since later calls may change errno.
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            m_openError = QString::fromLocal8Bit(std::strerror(error));
            // A file that cannot be opened is stamped too, so it counts as current until it
            // changes; a change of permissions shows in its change time.
            m_stamp = stampAt(path);
        }
        return;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        m_openError = file->errorString();
        m_stamp = stampAt(path);
        return;
    }
    struct stat status {};
    // fstat describes the file that was opened, even if the path has been given to another one
    // since.
    m_stamp = ::fstat(descriptor, &status) == 0 ? stampOf(status) : stampAt(path);
    m_file = std::move(file);
}

// Defined here because destroying the unique_ptr needs the complete QFile, which the header only
// declares.
FileVersion::FileVersion(FileVersion&&) noexcept = default;
FileVersion& FileVersion::operator=(FileVersion&&) noexcept = default;
FileVersion::~FileVersion() = default;

bool FileVersion::isCurrent(const QString& path) const {
    return stampAt(path) == m_stamp;
}

FileVersion::Stamp FileVersion::stampOf(const struct stat& status) {
    return {
        .exists = true,
        .device = status.st_dev,
        .inode = status.st_ino,
        .size = status.st_size,
        .modifiedSeconds = status.st_mtim.tv_sec,
        .modifiedNanoseconds = status.st_mtim.tv_nsec,
        .changedSeconds = status.st_ctim.tv_sec,
        .changedNanoseconds = status.st_ctim.tv_nsec,
    };
}

FileVersion::Stamp FileVersion::stampAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return stampOf(status);
}

}  // namespace platform
