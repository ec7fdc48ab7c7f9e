#pragma once

#include <chrono>
#include <optional>

// A colour number typed digit by digit: a digit within half a second of the
// one before extends the number while it stays below 256, otherwise it
// starts a new number.
namespace velmar {

class ColorNumberEntry {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPause{500};

    // The number after `digit` (0 to 9), typed at `now`.
    int Type(int digit, Clock::time_point now);

private:
    int m_number = 0;
    std::optional<Clock::time_point> m_lastDigit;
};

}  // namespace velmar
