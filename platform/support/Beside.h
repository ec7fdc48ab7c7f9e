#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// Header only, so that the compile program uses it without linking a
// library of ours.
namespace platform {

// Starts `work` on a thread of its own and gives its future. When the system
// has no thread to give, the work is done on the thread that asks for its
// result: a busy machine makes the job slower rather than failing it.
template <typename Work>
std::future<std::invoke_result_t<std::decay_t<Work>&>> startBeside(Work&& work) {
    try {
        // A copy, so that `work` is still whole should no thread start.
        return std::async(std::launch::async, std::decay_t<Work>(work));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::forward<Work>(work));
    }
}

// `work(0)` to `work(count - 1)` side by side: the first on the calling
// thread, each other on a thread of its own (or after the first, when it
// gets none); their results in that order. `work` must be safe to call on
// several threads at once.
template <typename Work>
auto doSideBySide(std::size_t count, const Work& work)
    -> std::vector<std::invoke_result_t<const Work&, std::size_t>> {
    using Result = std::invoke_result_t<const Work&, std::size_t>;
    std::vector<std::future<Result>> beside;
    for (std::size_t index = 1; index < count; ++index) {
        beside.push_back(startBeside([&work, index] { return work(index); }));
    }
    std::vector<Result> results;
    results.reserve(count);
    if (count != 0) {
        results.push_back(work(0));
    }
    for (std::future<Result>& result : beside) {
        results.push_back(result.get());
    }
    return results;
}

// A thread of its own that does the work handed to it one piece after
// another, in the order given: for a stream of work whose pieces may queue
// while one is under way. The thread starts with the first piece; when the
// system has none to give, each piece is done at once on the thread that
// hands it over. The destructor waits for every piece handed over.
class BesideThread {
public:
    BesideThread() = default;
    BesideThread(const BesideThread&) = delete;
    BesideThread& operator=(const BesideThread&) = delete;

    ~BesideThread() {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Starts `work` after the pieces handed over before it and gives its future.
    template <typename Work>
    std::future<std::invoke_result_t<std::decay_t<Work>&>> start(Work&& work) {
        std::packaged_task<std::invoke_result_t<std::decay_t<Work>&>()> task(
            std::forward<Work>(work));
        auto result = task.get_future();
        {
            const std::lock_guard lock(m_mutex);
            if (startThread()) {
                m_waiting.emplace_back([task = std::move(task)]() mutable { task(); });
                m_changed.notify_all();
                return result;
            }
        }
        task();
        return result;
    }

private:
    // Under the lock.
    bool startThread() {
        if (m_thread.joinable()) {
            return true;
        }
        try {
            m_thread = std::thread([this] { work(); });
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
            std::packaged_task<void()> piece = std::move(m_waiting.front());
            m_waiting.pop_front();
            lock.unlock();
            piece();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::packaged_task<void()>> m_waiting;
    bool m_ending = false;
    std::thread m_thread;
};

}  // namespace platform
