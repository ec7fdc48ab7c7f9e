#pragma once

#include <cstdint>

namespace tarvex {

// Tells from the movie's position, polled every 500 ms, when it has played
// to its end: the position is back at 0 after it had moved. A movie that has
// not started yet (position 0 from the first poll on) has not ended.
class MovieEndWatch {
public:
    // True when the movie has ended; `positionMs` is the current position.
    bool OnPosition(std::int64_t positionMs);
    bool started() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace tarvex
