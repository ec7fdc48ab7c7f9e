#include "app/frame/ReminderMask.h"

namespace tarvex {

std::intptr_t ReminderMask::OnSetFrameState(std::uintptr_t operation, std::intptr_t bits) {
    const auto mask = static_cast<std::uint32_t>(bits);
    if (operation == 1) {
        m_dwReminderMask |= mask;
    } else if (operation == 2) {
        m_dwReminderMask &= ~mask;
    }
    return 0;
}

}  // namespace tarvex
