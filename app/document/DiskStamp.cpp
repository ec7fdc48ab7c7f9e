/*
 * Takes a file's stamp from one stat call, which follows symbolic links.
 */
#include "app/document/DiskStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace tarvex {

DiskStamp DiskStamp::Of(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Any stat failure, not only a missing file, leaves exists false.
        return {};
    }
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return {true, status.st_dev, status.st_ino, status.st_size,
            status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
}

}  // namespace tarvex
