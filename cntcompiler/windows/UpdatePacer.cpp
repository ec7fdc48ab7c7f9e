/*
 * Starts each pacing interval by noting the clock's time and refilling the count that Due runs
 * down.
 */
#include "cntcompiler/windows/UpdatePacer.h"

#include <utility>

namespace pellok {

UpdatePacer::UpdatePacer(std::chrono::milliseconds interval, Clock clock)
    : m_interval(interval), m_clock(std::move(clock)) {}

void UpdatePacer::Updated() {
    m_last = m_clock();
    m_untilClock = ClockStride;
}

}  // namespace pellok
