#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace vektest {

// A named pipe that nobody writes. Should a reader wait on it, a writer comes
// and goes after two seconds, so that the reader fails instead of hanging.
class UnwrittenPipe {
public:
    explicit UnwrittenPipe(const QString& path) : m_path(path) {
        const QByteArray name = QFile::encodeName(path);
        EXPECT_EQ(mkfifo(name.constData(), 0600), 0);
        m_rescue = std::jthread([name](const std::stop_token& stop) {
            std::mutex mutex;
            std::condition_variable_any stopped;
            std::unique_lock lock(mutex);
            stopped.wait_for(lock, stop, std::chrono::seconds(2), [] { return false; });
            if (stop.stop_requested()) {
                return;
            }
            if (const int writer = open(name.constData(), O_WRONLY | O_NONBLOCK); writer >= 0) {
                close(writer);
            }
        });
    }

    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::jthread m_rescue;
};

}  // namespace vektest
