#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <memory>

class QFile;
struct stat;

namespace platform {

// One version of a file as it was opened, told from later versions without
// reading them. The file stays open, so no later file can take its inode
// number: a file replaced by renaming is always told apart, and one rewritten
// in place by its size or times.
class VEK_EXPORT FileVersion {
public:
    // What `path` names now, opened for reading when it can be.
    explicit FileVersion(const QString& path);
    FileVersion(FileVersion&&) noexcept;
    FileVersion& operator=(FileVersion&&) noexcept;
    ~FileVersion();

    // Null when there is no file, or when it could not be opened: openError()
    // then says why.
    QFile* file() const { return m_file.get(); }
    const QString& openError() const { return m_openError; }

    // Whether `path` still names this version, or still names no file.
    bool isCurrent(const QString& path) const;

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t changedSeconds = 0;
        std::int64_t changedNanoseconds = 0;

        bool operator==(const Stamp&) const = default;
    };

    static Stamp stampOf(const struct stat& status);
    static Stamp stampAt(const QString& path);

    std::unique_ptr<QFile> m_file;
    QString m_openError;
    Stamp m_stamp;
};

}  // namespace platform
