#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <span>

namespace prefsmith {

// The key-down codes of the command keys that both calculator pads send.
inline constexpr std::uint32_t kBackKey = 8;
inline constexpr std::uint32_t kEnterKey = 13;
inline constexpr std::uint32_t kEscapeKey = 27;

// What a key of the integer keypad does. The sign key is the pad's own
// addition for numbers that may be negative.
enum class KeyKind { Digit = 0, Clear = 2, Ok = 14, Back = 16, Sign = 50, Cancel = 100 };

// One key of the integer keypad. A digit key answers the typed character of
// its digit; a command key answers the key-down code it carries.
struct KeypadKey {
    QString label;  // a base text for the command keys OK and Cancel
    int digit;      // -1 for a command key
    KeyKind kind;
    std::uint32_t keyCode;
    bool keyDown;
};

// The keys in their order on the pad: 7 8 9 <-, 4 5 6 C, 1 2 3 OK, 0 Cancel.
// A pad for negative numbers (`withSign`) has the sign key "-" after 0 and
// a Cancel key one column wide.
VEK_EXPORT std::span<const KeypadKey> keypadKeys(bool withSign);

// Where a key sits on the four-column pad below the display: OK is two rows
// high, Cancel two columns wide unless the sign key takes one of them.
struct KeypadCell {
    int row;
    int column;
    int rowSpan;
    int columnSpan;
};
VEK_EXPORT KeypadCell keypadCell(int keyIndex, bool withSign);

// The key that a key press stands for: a typed character (`keyDown` false)
// or a key-down code; null for none.
VEK_EXPORT const KeypadKey* keypadKeyFor(std::uint32_t code, bool keyDown, bool withSign);

// The number being typed on the integer keypad and its display text. Digits
// that would take the number above the maximum are refused, and so are those
// that would take a negative number below the minimum; otherwise the minimum
// is only checked when the number is taken. A minimum below 0 lets the sign
// change.
class VEK_EXPORT KeypadEntry {
public:
    // A negative maximum allows every number up to kNoMaximum.
    static constexpr int kNoMaximum = 100000000;
    KeypadEntry(int minimum, int maximum);

    int value() const { return m_value; }
    const QString& text() const { return m_text; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    bool inRange() const { return m_value >= m_minimum && m_value <= m_maximum; }
    bool signAllowed() const { return m_minimum < 0; }

    // A value above the maximum is ignored.
    void SetValue(int value);
    void PushDigit(int digit);
    // "-" before the number or off it; "0" becomes a lone "-" that the next
    // digit follows. Refused where negatives are not allowed or the other
    // sign would leave the bounds.
    void ToggleSign();
    void Clear();
    void Back();

private:
    // Takes `text` and its number unless the number leaves the typing bounds.
    void TakeText(const QString& text);
    void format();

    int m_value = 0;
    int m_minimum;
    int m_maximum;
    QString m_text;
};

}  // namespace prefsmith
