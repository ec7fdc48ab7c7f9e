#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

// The lock of a pattern's file sets: a compile holds it while it reads the
// pattern's inputs and replaces its machine files, a save while it replaces
// the pattern document with the inputs beside it, and a reader of either set
// while it repairs and reads them. Two holders would mix one another's
// files. Header only, so that the compile program takes it too.
//
// The lock is the kernel's advisory lock on the pattern bitmap, which goes
// with the process however that ends. A save puts a new bitmap in place of
// the locked one; it locks the new file before it does, and a lock taken on
// a file that was replaced meanwhile is taken again on the file the path now
// names.
namespace platform {

class PatternLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    // Tries at once and never waits.
    explicit PatternLock(QString pattern) : m_pattern(std::move(pattern)) { take(); }
    PatternLock(const PatternLock&) = delete;
    PatternLock& operator=(const PatternLock&) = delete;
    ~PatternLock() { release(); }

    State status() const { return m_state; }

    // Takes the lock again when the path no longer names the file locked (a
    // repair put an earlier bitmap back); the answer is the new status.
    State follow() {
        if (m_state != State::Held || !namesLockedFile()) {
            release();
            take();
        }
        return m_state;
    }

private:
    // A save replaces the bitmap only while it holds the lock, and a holder
    // replaces it at most once, so a few tries find a file that stays.
    static constexpr int kTries = 4;

    // Opened without blocking, so that a pattern that is no regular file
    // cannot hold anybody here; its readers refuse it.
    void take() {
        const QByteArray name = QFile::encodeName(m_pattern);
        for (int attempt = 0; attempt < kTries; ++attempt) {
            m_handle = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (m_handle < 0) {
                m_state = State::Unavailable;
                return;
            }
            if (::flock(m_handle, LOCK_EX | LOCK_NB) != 0) {
                m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
                release();
                return;
            }
            if (namesLockedFile()) {
                m_state = State::Held;
                return;
            }
            release();
        }
        m_state = State::HeldElsewhere;
    }

    bool namesLockedFile() const {
        struct stat locked {};
        struct stat named {};
        return ::fstat(m_handle, &locked) == 0 &&
               ::stat(QFile::encodeName(m_pattern).constData(), &named) == 0 &&
               locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
    }

    void release() {
        if (m_handle >= 0) {
            ::close(m_handle);
            m_handle = -1;
        }
    }

    QString m_pattern;
    int m_handle = -1;
    State m_state = State::Unavailable;
};

}  // namespace platform
