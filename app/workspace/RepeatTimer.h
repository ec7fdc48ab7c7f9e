#pragma once

#include <QTimer>

#include <functional>

namespace tarvex {

// The intervals at which a held tool-box button repeats its click: the first
// repeat after 600 ms, then each interval two thirds of the one before
// (truncated) while it is above 100 ms: 600, 400, 266, 177, 118, 78, 78, ...
struct RepeatSchedule {
    static constexpr int kFirstInterval = 600;

    static constexpr int next(int interval) {
        return interval > 100 ? static_cast<int>(interval / 1.5) : interval;
    }
};

// The one-shot timer that drives the repeat; tests put a timer of their own
// in its place and fire it by hand.
class RepeatTimer {
public:
    virtual ~RepeatTimer() = default;
    // Calls `onTimeout` once, `milliseconds` from now, unless stopped first.
    virtual void start(int milliseconds, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
};

class QtRepeatTimer final : public RepeatTimer {
public:
    QtRepeatTimer();
    void start(int milliseconds, std::function<void()> onTimeout) override;
    void stop() override;

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

}  // namespace tarvex
