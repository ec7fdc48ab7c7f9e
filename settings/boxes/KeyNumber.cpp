#include "settings/boxes/KeyNumber.h"

#include <QKeyEvent>

#include <array>

namespace prefsmith {

namespace {

constexpr std::uint32_t kMainRowZero = 0x30;

struct DigitScanCodes {
    std::uint32_t mainRow;
    std::uint32_t keypad;
    int digit;
};

// The scan codes of the digit keys in the PC keyboard's first scan-code set.
// Every scan code that the keyboard maps to a main-row digit key is here.
constexpr std::array<DigitScanCodes, 10> kDigitKeys{{
    {0x02, 0x4F, 1},
    {0x03, 0x50, 2},
    {0x04, 0x51, 3},
    {0x05, 0x4B, 4},
    {0x06, 0x4C, 5},
    {0x07, 0x4D, 6},
    {0x08, 0x47, 7},
    {0x09, 0x48, 8},
    {0x0A, 0x49, 9},
    {0x0B, 0x52, 0},
}};

std::optional<int> digitIn(std::uint32_t code, std::uint32_t zero) {
    if (code >= zero && code <= zero + 9) {
        return static_cast<int>(code - zero);
    }
    return std::nullopt;
}

// X11 and Wayland key codes are the kernel's key codes + 8, and the kernel's
// codes of these keys are their PC scan codes.
constexpr quint32 kNativeKeyCodeOffset = 8;

constexpr char16_t kFullWidthZero = u'\uFF10';

}  // namespace

std::optional<int> GetKeyNumber(std::uint32_t virtualKey, std::uint32_t scanCode) {
    if (const auto digit = digitIn(virtualKey, kMainRowZero)) {
        return digit;
    }
    if (const auto digit = digitIn(virtualKey, VK_NUMPAD0)) {
        return digit;
    }
    if (virtualKey != VK_PROCESSKEY) {
        return std::nullopt;
    }
    for (const DigitScanCodes& key : kDigitKeys) {
        if (key.mainRow == scanCode || key.keypad == scanCode) {
            return key.digit;
        }
    }
    return std::nullopt;
}

std::optional<int> GetKeyNumber(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return key - Qt::Key_0;
    }
    const QString text = event.text();
    if (text.size() == 1) {
        if (const auto digit = digitIn(text.front().unicode(), kFullWidthZero)) {
            return digit;
        }
    }
    if ((key == 0 || key == Qt::Key_unknown) && event.nativeScanCode() > kNativeKeyCodeOffset) {
        return GetKeyNumber(VK_PROCESSKEY, event.nativeScanCode() - kNativeKeyCodeOffset);
    }
    return std::nullopt;
}

}  // namespace prefsmith
