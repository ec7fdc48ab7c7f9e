#include "utility/bitmap/PoolPainting.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>

namespace handykit {
namespace {

// How long the pool may take to start the painting. The pool can accept a
// task for a thread it then fails to start, and the task never runs; past
// this the caller paints itself.
constexpr std::chrono::milliseconds kStartWithin{200};

// The painting handed to the pool, owned by both sides, so that a task that
// starts after the caller gave up finds it still there.
struct Handover {
    // Set by whichever side paints.
    std::atomic<bool> taken{false};
    std::promise<void> painted;
};

}  // namespace

void paintOnPoolThread(const std::function<void()>& paint) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    if (pool.contains(QThread::currentThread())) {
        paint();
        return;
    }
    const auto handover = std::make_shared<Handover>();
    std::future<void> painted = handover->painted.get_future();
    const bool handed = pool.tryStart([&paint, handover] {
        if (handover->taken.exchange(true)) {
            return;
        }
        try {
            paint();
            handover->painted.set_value();
        } catch (...) {
            handover->painted.set_exception(std::current_exception());
        }
    });
    const bool startedInTime =
        handed && (painted.wait_for(kStartWithin) == std::future_status::ready ||
                   handover->taken.exchange(true));
    if (!startedInTime) {
        paint();
        return;
    }
    painted.get();
}

}  // namespace handykit
