#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace prefsmith {

// Key codes of the suite's key messages.
inline constexpr std::uint32_t VK_NUMPAD0 = 0x60;
// A key an input method took; the scan code says which key it was.
inline constexpr std::uint32_t VK_PROCESSKEY = 0xE5;

// The digit 0 to 9 that a key press carries: a main-row digit key (0x30 to
// 0x39), a keypad digit key (VK_NUMPAD0 to 0x69), or a key an input method
// took (VK_PROCESSKEY) whose PC scan code is that of a digit key. None for
// every other key.
VEK_EXPORT std::optional<int> GetKeyNumber(std::uint32_t virtualKey, std::uint32_t scanCode);

// The same for a Qt key event: Qt's digit keys (main row or keypad), a
// full-width digit typed through an input method, or a key Qt could not name,
// which is taken as one an input method took and is known by its scan code.
VEK_EXPORT std::optional<int> GetKeyNumber(const QKeyEvent& event);

}  // namespace prefsmith
