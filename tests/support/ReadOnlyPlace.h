#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vektest {

// While it lives, this process cannot write the file or folder at `path`
// (nor, for a folder, make files in it). Permissions do not hold root back,
// so for root the place is made immutable instead. `held()` is false where
// neither works (a file system without the attribute).
class ReadOnlyPlace {
public:
    explicit ReadOnlyPlace(const QString& path) : m_path(QFile::encodeName(path)) {
        if (::geteuid() == 0) {
            m_immutable = SetImmutable(true);
        } else {
            m_permissions = QFile::permissions(path);
            QFile::setPermissions(path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser |
                                                          QFile::WriteGroup | QFile::WriteOther));
        }
    }
    ~ReadOnlyPlace() {
        if (m_immutable) {
            SetImmutable(false);
        } else if (::geteuid() != 0) {
            QFile::setPermissions(QFile::decodeName(m_path), m_permissions);
        }
    }
    ReadOnlyPlace(const ReadOnlyPlace&) = delete;
    ReadOnlyPlace& operator=(const ReadOnlyPlace&) = delete;

    bool held() const { return ::access(m_path.constData(), W_OK) != 0; }

private:
    bool SetImmutable(bool on) const {
        const int descriptor = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        int flags = 0;
        bool set = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (set) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            set = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return set;
    }

    QByteArray m_path;
    bool m_immutable = false;
    QFile::Permissions m_permissions;
};

}  // namespace vektest
