/*
 * Turns timed digit keys into one colour number from 0 to 255.
 */
#include "flatmachine/usermicro/ColorNumberEntry.h"

namespace velmar {

int ColorNumberEntry::Type(int digit, Clock::time_point now) {
    constexpr int kColours = 256;
    const bool follows = m_lastDigit && now - *m_lastDigit <= kPause;
    const int extended = m_number * 10 + digit;
    // After 2 and 5, a 6 would make 256, so the number restarts at 6.
    m_number = follows && extended < kColours ? extended : digit;
    m_lastDigit = now;
    return m_number;
}

}  // namespace velmar
