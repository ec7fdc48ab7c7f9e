#pragma once

#include "platform/support/Beside.h"

#include <QByteArray>

#include <unistd.h>

#include <future>
#include <mutex>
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

    // Removes the file at `nativePath` soon; at once when no thread can be
    // had for it.
    void add(QByteArray nativePath) {
        const std::lock_guard lock(m_mutex);
        m_last = m_thread.start([path = std::move(nativePath)] { ::unlink(path.constData()); });
    }

    // Waits until every removal asked for is done: they are done in the
    // order asked, the last one last.
    void settle() {
        const std::lock_guard lock(m_mutex);
        if (m_last.valid()) {
            m_last.wait();
        }
    }

private:
    LaterRemovals() = default;

    std::mutex m_mutex;
    std::future<void> m_last;  // the removal asked for last
    BesideThread m_thread;
};

}  // namespace platform
