#pragma once

#include "language/Accel.h"

#include <QKeyCombination>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tarvex {

// The user's shortcut keys for the drawing actions, as the accelerator
// page stores them: Windows key codes with their Shift, Ctrl and Alt flags.
// Keys that have no key here (only letters, digits, F1 to F12 and Esc do)
// are left out; of two bindings of one key the first counts.
class UserShortcuts {
public:
    UserShortcuts() = default;
    explicit UserShortcuts(const std::vector<ACCEL>& table);

    // The shortcuts of type 0 in the language database, as they are now.
    static UserShortcuts Load();

    // The key of `accel`; none for a key code without one.
    static std::optional<QKeyCombination> KeyOf(const ACCEL& accel);
    // The command of the pressed key; none when the user bound nothing to it.
    std::optional<std::uint16_t> CommandFor(QKeyCombination key) const;

private:
    std::map<int, std::uint16_t> m_commands;
};

}  // namespace tarvex
