#pragma once

#include <cstdint>

namespace tarvex {

// The bits that choose the texts of the update reminder: 1 server not
// readable, 2 newer version found, 4 a compile started; 8 and 16 at start.
class ReminderMask {
public:
    // Operation 1 sets the bits, 2 clears them, anything else changes
    // nothing. Answers 0.
    std::intptr_t OnSetFrameState(std::uintptr_t operation, std::intptr_t bits);
    std::uint32_t value() const { return m_dwReminderMask; }

private:
    std::uint32_t m_dwReminderMask = 24;
};

}  // namespace tarvex
