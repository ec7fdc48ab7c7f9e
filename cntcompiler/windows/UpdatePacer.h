#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace pellok {

inline std::chrono::steady_clock::time_point SteadyNow() {
    return std::chrono::steady_clock::now();
}

// Paces a display that is told of progress far more often than a person can
// follow: an update is due at first and then once the interval has passed
// since the last one.
class UpdatePacer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    UpdatePacer(std::chrono::milliseconds interval, Clock clock);

    bool Due() const;
    // The display was updated now, due or not.
    void Updated();

private:
    std::chrono::milliseconds m_interval;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_last;
};

}  // namespace pellok
