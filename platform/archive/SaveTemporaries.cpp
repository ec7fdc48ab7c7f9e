/*
 * Finds and deletes the temporaries of killed saves by listing the target's folder, matching names
 * and testing each match for age and lock. Both sides use flock: a save holds the lock on its open
 * temporary, so the cleaner's own non-blocking attempt fails and the file stays.
 */
#include "platform/archive/SaveTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

namespace platform {
namespace {

constexpr qsizetype kTagLength = 6;
constexpr std::time_t kStaleAfterSeconds = 60;

bool isTemporaryOf(const QString& name, const QString& fileName) {
    // The length is compared first, which keeps the index below in range: for "a.vek" a match has
    // 5 + 1 + 6 = 12 characters.
    if (name.size() != fileName.size() + 1 + kTagLength || !name.startsWith(fileName) ||
        name[fileName.size()] != u'.') {
        return false;
    }
    const QStringView tag = QStringView(name).right(kTagLength);
    return std::all_of(tag.begin(), tag.end(),
                       [](QChar c) { return c.unicode() < 0x80 && (c.isLetter() || c.isDigit()); });
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removed only while locked here, and only the file that was locked: a file
// put in its place meanwhile stays.
void removeWhenStale(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting on a pipe of that name, and O_NOFOLLOW refuses a
    // symbolic link.
    const int handle = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        return;
    }
    struct stat opened {};
    struct stat named {};
    // The name is looked up again only once the lock is held, because it may have come to mean
    // another file since the open.
    if (::fstat(handle, &opened) == 0 && S_ISREG(opened.st_mode) &&
        std::time(nullptr) - opened.st_mtime > kStaleAfterSeconds &&
        ::flock(handle, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &named) == 0 &&
        sameFile(opened, named)) {
        ::unlink(name.constData());
    }
    ::close(handle);
}

}  // namespace

void holdSaveTemporary(const QFileDevice& file) {
    ::flock(file.handle(), LOCK_EX | LOCK_NB);
}

void removeStaleSaveTemporaries(const QString& path) {
    const QFileInfo target(path);
    const QString fileName = target.fileName();
    const QDir folder = target.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (isTemporaryOf(name, fileName)) {
            removeWhenStale(folder.filePath(name));
        }
    }
}

}  // namespace platform
