#include "utility/process/KillProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <unistd.h>
// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <limits>

namespace handykit {

namespace {

constexpr int CloseTimeoutMs = 5000;
constexpr int KillTimeoutMs = 1000;

// Names one process for as long as it is open, even after the process ended
// and its id went to another.
class ProcessHandle {
public:
    explicit ProcessHandle(pid_t pid) : m_fd(pidfd_open(pid, 0)), m_openError(errno) {}
    ~ProcessHandle() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool processExisted() const { return isOpen() || m_openError != ESRCH; }

    void signal(int number) const { pidfd_send_signal(m_fd, number, nullptr, 0); }

    // True once the process has ended (an unreaped child counts); waits at most `ms`.
    bool waitForEnd(int ms) const {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            pollfd entry{m_fd, POLLIN, 0};
            const int ready = poll(&entry, 1, static_cast<int>(deadline.remainingTime()));
            if (ready != -1 || errno != EINTR) {
                return ready > 0;
            }
        }
    }
    bool hasEnded() const { return waitForEnd(0); }

private:
    int m_fd;
    int m_openError;
};

// The base name of the process's executable, or its command name when the
// executable link cannot be read.
QString executableName(pid_t pid) {
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + '/';
    std::array<char, PATH_MAX> target{};
    const ssize_t length = readlink(folder + "exe", target.data(), target.size());
    if (length > 0) {
        QByteArray path(target.data(), length);
        // An executable replaced since the process started.
        constexpr QByteArrayView Deleted = " (deleted)";
        if (path.endsWith(Deleted)) {
            path.chop(Deleted.size());
        }
        return QFileInfo(QFile::decodeName(path)).fileName();
    }
    QFile command(QFile::decodeName(folder + "comm"));
    return command.open(QIODevice::ReadOnly) ? QFile::decodeName(command.readAll().trimmed())
                                             : QString();
}

// A process whose name cannot be read is no match.
bool isProgram(const QString& executable, const QString& program) {
    return !executable.isEmpty() &&
           (executable.compare(program, Qt::CaseInsensitive) == 0 ||
            executable.compare(program + QStringLiteral(".exe"), Qt::CaseInsensitive) == 0);
}

}  // namespace

bool KillProcess(const QString& program, qint64 processId) {
    // 0 and negative ids stand for process groups.
    if (processId <= 0 || processId > std::numeric_limits<pid_t>::max()) {
        return false;
    }
    const auto pid = static_cast<pid_t>(processId);
    const ProcessHandle process(pid);
    if (!process.isOpen()) {
        return !process.processExisted();
    }
    // The name was read by id: it is this process's name only if the process
    // still runs after the reading.
    const bool matches = isProgram(executableName(pid), program);
    if (process.hasEnded()) {
        return true;
    }
    if (!matches) {
        return false;
    }
    process.signal(SIGTERM);
    if (process.waitForEnd(CloseTimeoutMs)) {
        return true;
    }
    process.signal(SIGKILL);
    return process.waitForEnd(KillTimeoutMs);
}

}  // namespace handykit
