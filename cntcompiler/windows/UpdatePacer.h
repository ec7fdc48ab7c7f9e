#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <time.h>

namespace pellok {

// The steady clock as the kernel last ticked it: a pacer needs no finer
// reading than a few milliseconds, and this one costs a memory read where
// the exact clock reads the processor's time stamp. Both count from the
// same start.
inline std::chrono::steady_clock::time_point SteadyNow() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
#else
    return std::chrono::steady_clock::now();
#endif
}

// Paces a display that is told of progress far more often than a person can
// follow: an update is due at first and then once the interval has passed
// since the last one. The display is asked at every row of a compile, and
// reading a clock costs more than the rest of a row's report: the pacer
// looks at the clock once every ClockStride questions, so that an update
// comes at most that many questions late.
class UpdatePacer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr int ClockStride = 16;

    UpdatePacer(std::chrono::milliseconds interval, Clock clock);

    bool Due() {
        if (!m_last) {
            return true;
        }
        if (--m_untilClock > 0) {
            return false;
        }
        m_untilClock = ClockStride;
        return m_clock() - *m_last >= m_interval;
    }
    // The display was updated now, due or not.
    void Updated();

private:
    std::chrono::milliseconds m_interval;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_last;
    int m_untilClock = ClockStride;
};

}  // namespace pellok
