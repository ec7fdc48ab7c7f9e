#pragma once

#include "platform/support/HugePages.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening and reading outside files that must be regular files. Header only,
// so that the compile program uses it without linking a library of ours.
namespace platform {

// Why a file was not opened or read.
enum class RegularFileFault {
    Missing,     // no file of that name
    NotRegular,  // a folder, a device, a pipe or a socket
    Unreadable,  // there, but it cannot be opened or read (rights, input errors)
    TooLarge,    // more bytes than the reader allows
};

// The fault as words for a message.
inline QString describeRegularFileFault(RegularFileFault fault) {
    switch (fault) {
        case RegularFileFault::Missing:
            return QStringLiteral("no such file");
        case RegularFileFault::NotRegular:
            return QStringLiteral("not a regular file");
        case RegularFileFault::Unreadable:
            return QStringLiteral("the file cannot be read");
        case RegularFileFault::TooLarge:
            return QStringLiteral("the file is too large");
    }
    return {};
}

// Opens `path` into `file` for reading only when it is a regular file; nothing
// when it is open. A device is never opened knowingly (opening some has effects
// of its own), and opening does not wait: a pipe put in the file's place after
// the first look would otherwise block until a writer comes. What was opened
// is what decides, checked on its descriptor.
inline std::optional<RegularFileFault> openRegularFile(QFile& file, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? RegularFileFault::Missing
                                                   : RegularFileFault::Unreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        return RegularFileFault::NotRegular;
    }
    const int handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        return errno == ENOENT ? RegularFileFault::Missing : RegularFileFault::Unreadable;
    }
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return RegularFileFault::Unreadable;
    }
    if (::fstat(file.handle(), &status) != 0) {
        file.close();
        return RegularFileFault::Unreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        file.close();
        return RegularFileFault::NotRegular;
    }
    return std::nullopt;
}

// The whole of the regular file `path` when it holds at most `maxBytes`; each
// kind of file states the most it can legally hold beside its reader.
inline std::variant<QByteArray, RegularFileFault> readRegularFile(const QString& path,
                                                                  qint64 maxBytes) {
    QFile file;
    if (const std::optional<RegularFileFault> fault = openRegularFile(file, path)) {
        return *fault;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        return RegularFileFault::TooLarge;
    }
    // Exactly the size checked, even should the file grow meanwhile.
    QByteArray data(size, Qt::Uninitialized);
    adviseHugePagesWithin(data.constData(), static_cast<std::size_t>(size));
    if (file.read(data.data(), size) != size) {
        return RegularFileFault::Unreadable;
    }
    return data;
}

}  // namespace platform
