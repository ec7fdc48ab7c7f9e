#include "utility/bitmap/PoolPainting.h"

#include <QThread>
#include <QThreadPool>

#include <exception>
#include <future>

namespace handykit {

void paintOnPoolThread(const std::function<void()>& paint) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    if (pool.contains(QThread::currentThread())) {
        paint();
        return;
    }
    std::promise<void> painting;
    std::future<void> painted = painting.get_future();
    const bool started = pool.tryStart([&paint, &painting] {
        try {
            paint();
            painting.set_value();
        } catch (...) {
            painting.set_exception(std::current_exception());
        }
    });
    if (!started) {
        paint();
        return;
    }
    painted.get();
}

}  // namespace handykit
