/*
 * Checks how a key press becomes a digit, with one table for pairs of virtual key and scan code
 * and one for Qt key events. In both, the scan code counts only when the key itself is not
 * identified. A key that is no digit must give an empty result and not 0, which is a digit of its
 * own.
 */
#include "settings/boxes/KeyNumber.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

TEST(GetKeyNumber, ReadsDigitKeysAndTheScanCodesOfKeysAnInputMethodTook) {
    struct Case {
        std::uint32_t virtualKey;
        std::uint32_t scanCode;
        std::optional<int> digit;
    };
    // Digits are offsets into two ranges: 0x37 - 0x30 and 0x67 - 0x60 are both 7, while 0x2F and
    // 0x6A lie just outside. For VK_PROCESSKEY the scan code decides, and the main row and the
    // keypad have different codes for one digit, as 0x08 and 0x47 for 7.
    const Case cases[] = {
        {0x37, 0, 7},
        {0x30, 0, 0},
        {0x39, 0x1E, 9},  // the scan code plays no part for a digit key
        {0x67, 0, 7},
        {0x60, 0, 0},
        {0x69, 0, 9},
        {0x41, 0x08, std::nullopt},  // nor for any other key
        {0x6A, 0, std::nullopt},
        {0x2F, 0, std::nullopt},
        {prefsmith::VK_PROCESSKEY, 0x08, 7},
        {prefsmith::VK_PROCESSKEY, 0x47, 7},
        {prefsmith::VK_PROCESSKEY, 0x02, 1},
        {prefsmith::VK_PROCESSKEY, 0x4F, 1},
        {prefsmith::VK_PROCESSKEY, 0x0B, 0},
        {prefsmith::VK_PROCESSKEY, 0x52, 0},
        {prefsmith::VK_PROCESSKEY, 0x1E, std::nullopt},
        {prefsmith::VK_PROCESSKEY, 0x4E, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.virtualKey << ' ' << c.scanCode);
        EXPECT_EQ(prefsmith::GetKeyNumber(c.virtualKey, c.scanCode), c.digit);
    }
}

TEST(GetKeyNumber, ReadsQtKeyEvents) {
    // X11 key codes are the PC scan codes + 8.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeScanCode;
        QString text;
        std::optional<int> digit;
    };
    // Shift+1 carries 10 = 0x02 + 8 and keypad Home 79 = 0x47 + 8, the codes of 1 and 7, yet
    // neither is a digit because Qt has identified the key. With no scan code the text decides, if
    // it is a single digit.
    const Case cases[] = {
        {Qt::Key_7, Qt::NoModifier, 16, u"7"_qs, 7},
        {Qt::Key_0, Qt::KeypadModifier, 90, u"0"_qs, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, u"!"_qs, std::nullopt},
        {Qt::Key_Home, Qt::KeypadModifier, 79, {}, std::nullopt},  // keypad 7 without Num Lock
        {Qt::Key_unknown, Qt::NoModifier, 0x08 + 8, {}, 7},
        {0, Qt::NoModifier, 0x52 + 8, {}, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0x1E + 8, {}, std::nullopt},
        {Qt::Key_unknown, Qt::NoModifier, 0, {}, std::nullopt},
        {Qt::Key_unknown, Qt::NoModifier, 0, u"\uFF17"_qs, 7},  // full-width digit
        {Qt::Key_unknown, Qt::NoModifier, 0, u"\uFF10"_qs, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0, u"\uFF17\uFF17"_qs, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << ' ' << c.nativeScanCode);
        // The two zeros are the native virtual key and native modifiers, so no digit can come from
        // them.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.nativeScanCode, 0, 0, c.text);
        EXPECT_EQ(prefsmith::GetKeyNumber(event), c.digit);
    }
}

}  // namespace
