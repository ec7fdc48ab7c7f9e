/*
 * Keeps one future per path from Start until Take removes it, so a second Take of the same path
 * reads the file anew.
 */
#include "cntcompiler/routine/InputReadAhead.h"

#include <utility>

namespace pellok {

void InputReadAhead::Start(const QString& path, qint64 maxBytes) {
    if (m_started.contains(path)) {
        return;
    }
    m_started.emplace(path, platform::startBeside([path, maxBytes] {
                          return platform::readRegularFile(path, maxBytes);
                      }));
}

InputReadAhead::Read InputReadAhead::Take(const QString& path, qint64 maxBytes) {
    const auto started = m_started.find(path);
    if (started == m_started.end()) {
        return platform::readRegularFile(path, maxBytes);
    }
    // Moved out before the erase, which destroys the map's own future.
    std::future<Read> read = std::move(started->second);
    m_started.erase(started);
    return read.get();
}

}  // namespace pellok
