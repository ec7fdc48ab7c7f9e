#include "cntcompiler/windows/UpdatePacer.h"

#include <utility>

namespace pellok {

UpdatePacer::UpdatePacer(std::chrono::milliseconds interval, Clock clock)
    : m_interval(interval), m_clock(std::move(clock)) {}

bool UpdatePacer::Due() const {
    return !m_last || m_clock() - *m_last >= m_interval;
}

void UpdatePacer::Updated() {
    m_last = m_clock();
}

}  // namespace pellok
