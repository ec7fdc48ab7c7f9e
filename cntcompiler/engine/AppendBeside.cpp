/*
 * Passes chunks to a worker thread and collects their outcomes, oldest first, from a queue of
 * futures. The caller's side alone uses the queue and m_refused; the worker sets m_skipping, so a
 * chunk already queued behind a failed one ends unwritten before the caller has learned of the
 * failure.
 */
#include "cntcompiler/engine/AppendBeside.h"

#include <QIODevice>

#include <algorithm>

namespace pellok {

bool AppendBeside::Start(QIODevice& device, Runs chunk) {
    while (m_underWay.size() >= MostUnderWay) {
        SettleOldest();
    }
    if (m_refused) {
        return false;
    }
    m_underWay.push_back(m_thread.start([this, &device, chunk = std::move(chunk)] {
        if (m_skipping) {
            return false;
        }
        try {
            const bool whole =
                std::ranges::all_of(chunk, [&device](std::span<const std::uint8_t> run) {
                    const auto size = static_cast<qint64>(run.size());
                    return device.write(reinterpret_cast<const char*>(run.data()), size) == size;
                });
            m_skipping = !whole;
            return whole;
        } catch (...) {
            m_skipping = true;
            throw;
        }
    }));
    return true;
}

bool AppendBeside::Settle() {
    while (!m_underWay.empty()) {
        SettleOldest();
    }
    return !m_refused;
}

void AppendBeside::SettleOldest() {
    // Leaves the queue before get(), which can throw and can be called only once on a future.
    std::future<bool> oldest = std::move(m_underWay.front());
    m_underWay.pop_front();
    if (!oldest.get()) {
        m_refused = true;
    }
}

}  // namespace pellok
