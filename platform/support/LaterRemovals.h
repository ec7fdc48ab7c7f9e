#pragma once

#include <QByteArray>

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// Removes files nobody needs any more on a thread of its own. Removing a
// file of hundreds of megabytes costs the file system a good part of what
// writing it did; a save that replaced one need not wait for that. Every
// removal asked for is done before the program ends. Header only, so that
// the compile program uses it without linking a library of ours.
namespace platform {

class LaterRemovals {
public:
    // The program's removals.
    static LaterRemovals& instance() {
        static LaterRemovals removals;
        return removals;
    }

    LaterRemovals(const LaterRemovals&) = delete;
    LaterRemovals& operator=(const LaterRemovals&) = delete;

    ~LaterRemovals() {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_worker.joinable()) {
            m_worker.join();
        }
    }

    // Removes the file at `nativePath` soon; at once when no thread can be
    // had for it.
    void add(QByteArray nativePath) {
        {
            const std::lock_guard lock(m_mutex);
            if (startWorker()) {
                m_waiting.push_back(std::move(nativePath));
                ++m_unfinished;
                m_changed.notify_all();
                return;
            }
        }
        ::unlink(nativePath.constData());
    }

    // Waits until every removal asked for is done.
    void settle() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_unfinished == 0; });
    }

private:
    LaterRemovals() = default;

    // Under the lock.
    bool startWorker() {
        if (m_worker.joinable()) {
            return true;
        }
        try {
            m_worker = std::thread([this] { work(); });
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    void work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
            if (m_waiting.empty()) {
                return;
            }
            const QByteArray path = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            ::unlink(path.constData());
            lock.lock();
            --m_unfinished;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_waiting;
    int m_unfinished = 0;
    bool m_ending = false;
    std::thread m_worker;
};

}  // namespace platform
