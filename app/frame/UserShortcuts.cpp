/*
 * Finds the command the user bound to a key press. The constructor turns each accelerator entry
 * into a Qt key combination with KeyOf and stores it as one integer; CommandFor brings the pressed
 * key into the same form and searches for it. Both sides must keep the same set of modifiers, or
 * bindings are no longer found. Load takes a snapshot, so later changes to the shortcuts need a
 * new Load.
 */
#include "app/frame/UserShortcuts.h"

#include "language/LanguageHelper.h"

namespace tarvex {
namespace {

// The flags of an accelerator entry.
constexpr std::uint8_t kShiftFlag = 4;
constexpr std::uint8_t kControlFlag = 8;
constexpr std::uint8_t kAltFlag = 16;
// Windows key codes.
constexpr std::uint16_t kEscapeCode = 27;
constexpr std::uint16_t kF1Code = 112;
constexpr std::uint16_t kF12Code = 123;

// Letters and digits have the same codes in both key sets.
std::optional<Qt::Key> qtKey(std::uint16_t code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        return static_cast<Qt::Key>(code);
    }
    if (code >= kF1Code && code <= kF12Code) {
        // Code 116 is 4 past F1 and gives Qt::Key_F5.
        return static_cast<Qt::Key>(Qt::Key_F1 + (code - kF1Code));
    }
    if (code == kEscapeCode) {
        return Qt::Key_Escape;
    }
    return std::nullopt;
}

// The modifiers a key of the table can carry; the keypad's is not one.
Qt::KeyboardModifiers bindingModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

UserShortcuts::UserShortcuts(const std::vector<ACCEL>& table) {
    for (const ACCEL& accel : table) {
        if (const std::optional<QKeyCombination> key = KeyOf(accel)) {
            // emplace leaves an existing entry alone, which is what makes the first binding win.
            m_commands.emplace(key->toCombined(), accel.cmd);
        }
    }
}

UserShortcuts UserShortcuts::Load() {
    std::vector<ACCEL> table;
    CLanguageHelper::GetShortCuts(table, 0);
    return UserShortcuts(table);
}

std::optional<QKeyCombination> UserShortcuts::KeyOf(const ACCEL& accel) {
    const std::optional<Qt::Key> key = qtKey(accel.key);
    if (!key) {
        return std::nullopt;
    }
    // An fVirt of 12 is 4 + 8, so Shift and Ctrl; bits other than the three flags are ignored.
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (accel.fVirt & kShiftFlag) != 0);
    modifiers.setFlag(Qt::ControlModifier, (accel.fVirt & kControlFlag) != 0);
    modifiers.setFlag(Qt::AltModifier, (accel.fVirt & kAltFlag) != 0);
    return QKeyCombination(modifiers, *key);
}

std::optional<std::uint16_t> UserShortcuts::CommandFor(QKeyCombination key) const {
    // Ctrl+5 on the keypad carries an extra modifier; without this step it would miss the binding
    // of Ctrl+5.
    const QKeyCombination bound(bindingModifiers(key.keyboardModifiers()), key.key());
    const auto found = m_commands.find(bound.toCombined());
    if (found == m_commands.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace tarvex
