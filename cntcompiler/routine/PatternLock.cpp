#include "cntcompiler/routine/PatternLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace pellok {

// Opened without blocking, so that a pattern that is no regular file cannot
// hold the compile here; the reading of the inputs refuses it.
PatternLock::PatternLock(const QString& pattern)
    : m_handle(::open(QFile::encodeName(pattern).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (m_handle < 0) {
        return;
    }
    if (::flock(m_handle, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
    } else if (errno == EWOULDBLOCK) {
        m_state = State::HeldElsewhere;
    }
}

PatternLock::~PatternLock() {
    if (m_handle >= 0) {
        ::close(m_handle);
    }
}

}  // namespace pellok
