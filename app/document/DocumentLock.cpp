#include "app/document/DocumentLock.h"

#include <QFile>
#include <QSysInfo>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex {
namespace {

// A holder may remove its lock file just after we opened it; we then try the
// file that the next holder made.
constexpr int kAttempts = 3;
constexpr std::size_t kMaxHolderBytes = 1024;

QString userName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user != nullptr ? QString::fromLocal8Bit(user->pw_name) : QString();
}

QByteArray holderText() {
    return "host=" + QSysInfo::machineHostName().toUtf8() +
           "\npid=" + QByteArray::number(static_cast<qint64>(::getpid())) +
           "\nuser=" + userName().toUtf8() +
           "\nsince=" + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n';
}

LockHolder readHolder(int descriptor) {
    std::array<char, kMaxHolderBytes> bytes{};
    const ssize_t read = ::pread(descriptor, bytes.data(), bytes.size(), 0);
    LockHolder holder;
    if (read <= 0) {
        return holder;
    }
    for (const QByteArray& line : QByteArray(bytes.data(), read).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (key == "host") {
            holder.host = value;
        } else if (key == "pid") {
            holder.process = value.toLongLong();
        } else if (key == "user") {
            holder.user = value;
        } else if (key == "since") {
            holder.since = QDateTime::fromString(value, Qt::ISODate);
        }
    }
    return holder;
}

void writeHolder(int descriptor) {
    const QByteArray text = holderText();
    // The note is for people; the lock holds without it.
    if (::ftruncate(descriptor, 0) == 0) {
        static_cast<void>(
            ::pwrite(descriptor, text.constData(), static_cast<std::size_t>(text.size()), 0));
    }
}

// Whether the file open at `descriptor` is still the one at `path`.
bool stillAtPath(int descriptor, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A lock file we may not write: whether someone holds it all the same.
LockAttempt lookWithoutLocking(const QByteArray& path) {
    LockAttempt attempt;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return attempt;
    }
    if (::flock(descriptor, LOCK_SH | LOCK_NB) != 0) {
        attempt.inUse = errno == EWOULDBLOCK;
        attempt.holder = readHolder(descriptor);
    }
    ::close(descriptor);
    return attempt;
}

}  // namespace

DocumentLock::DocumentLock(QString documentPath, int descriptor)
    : m_documentPath(std::move(documentPath)), m_descriptor(descriptor) {}

DocumentLock::~DocumentLock() {
    // Removed while still locked: whoever opened it meanwhile sees that it is
    // gone once it gets the lock, and tries again.
    const QByteArray path = QFile::encodeName(LockPath(m_documentPath));
    if (stillAtPath(m_descriptor, path)) {
        ::unlink(path.constData());
    }
    ::close(m_descriptor);
}

QString DocumentLock::LockPath(const QString& documentPath) {
    return documentPath + u".lock"_qs;
}

LockAttempt DocumentLock::Acquire(const QString& documentPath) {
    const QByteArray path = QFile::encodeName(LockPath(documentPath));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            return lookWithoutLocking(path);
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            LockAttempt refused;
            refused.inUse = errno == EWOULDBLOCK;
            refused.holder = readHolder(descriptor);
            ::close(descriptor);
            return refused;
        }
        if (stillAtPath(descriptor, path)) {
            writeHolder(descriptor);
            LockAttempt taken;
            taken.lock.reset(new DocumentLock(documentPath, descriptor));
            return taken;
        }
        ::close(descriptor);
    }
    return {};
}

}  // namespace tarvex
