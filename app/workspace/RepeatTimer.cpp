/*
 * Runs a stored callback once per start on a precise single-shot Qt timer; a new start replaces
 * the callback and restarts the wait, and stop cancels it.
 */
#include "app/workspace/RepeatTimer.h"

#include <utility>

namespace tarvex {

QtRepeatTimer::QtRepeatTimer() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_onTimeout) {
            m_onTimeout();
        }
    });
}

void QtRepeatTimer::start(int milliseconds, std::function<void()> onTimeout) {
    m_onTimeout = std::move(onTimeout);
    m_timer.start(milliseconds);
}

void QtRepeatTimer::stop() {
    m_timer.stop();
}

}  // namespace tarvex
