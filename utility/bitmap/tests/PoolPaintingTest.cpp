/*
 * Checks that paintOnPoolThread runs a painting on a thread of the global pool, runs it on the
 * calling thread while the pool is full, and hands its exceptions to the caller. The first test
 * compares the result with the same stroke painted in place, and the second fills the pool with a
 * blocked task.
 */
#include "utility/bitmap/PoolPainting.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A stroke long enough for Qt to fill its spans in several batches.
void drawStroke(QImage& image) {
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(0, 0, image.width() - 1, image.height() - 1);
    painter.drawLine(0, image.height() - 1, image.width() - 1, 0);
}

}  // namespace

TEST(PaintOnPoolThread, PaintsOnAPoolThreadWhatPaintingInPlaceGives) {
    QImage inPlace(2000, 300, QImage::Format_ARGB32);
    inPlace.fill(Qt::white);
    QImage onPool = inPlace.copy();
    drawStroke(inPlace);

    bool onPoolThread = false;
    bool nestedInPlace = false;
    handykit::paintOnPoolThread([&] {
        onPoolThread = QThreadPool::globalInstance()->contains(QThread::currentThread());
        const QThread* painter = QThread::currentThread();
        // A painting that starts another from a pool thread must stay on that same thread.
        handykit::paintOnPoolThread([&] { nestedInPlace = QThread::currentThread() == painter; });
        drawStroke(onPool);
    });

    EXPECT_TRUE(onPoolThread);
    EXPECT_TRUE(nestedInPlace);
    EXPECT_EQ(onPool, inPlace);
}

TEST(PaintOnPoolThread, PaintsOnTheCallingThreadWhileThePoolIsBusy) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    // With a limit of one thread, a single blocked task fills the pool.
    pool.setMaxThreadCount(1);
    QSemaphore busy;
    QSemaphore gate;
    pool.start([&] {
        busy.release();
        gate.acquire();
    });
    // Waits until the task holds the only thread; otherwise the painting might get there first.
    busy.acquire();

    const QThread* painter = nullptr;
    handykit::paintOnPoolThread([&] { painter = QThread::currentThread(); });

    // The task refers to both semaphores on this stack, so it has to finish before the test
    // returns.
    gate.release();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(painter, QThread::currentThread());
}

TEST(PaintOnPoolThread, GivesTheCallerWhatThePaintingThrows) {
    EXPECT_THROW(handykit::paintOnPoolThread([] { throw std::runtime_error("no memory"); }),
                 std::runtime_error);
}
