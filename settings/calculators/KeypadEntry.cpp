/*
 * Holds the integer keypad's key table, its grid positions and the number being typed. KeypadEntry
 * keeps the number and its display text side by side, because a lone "-" has no number of its own
 * and counts as 0. Digits and sign changes pass through TakeText, which checks the bounds before
 * it changes either; SetValue and Clear go from number to text instead, through format.
 */
#include "settings/calculators/KeypadEntry.h"

#include <algorithm>
#include <array>

namespace prefsmith {
namespace {

constexpr int kColumns = 4;

KeypadKey digitKey(int digit) {
    return {QString::number(digit), digit, KeyKind::Digit, static_cast<std::uint32_t>('0' + digit),
            false};
}

KeypadKey commandKey(const QString& label, KeyKind kind, std::uint32_t code) {
    return {label, -1, kind, code, true};
}

// The number at the start of `text`, as "%ld" reads it; 0 when there is none.
long leadingNumber(const QString& text) {
    int end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+')) {
        ++end;
    }
    while (end < text.size() && text[end].isDigit()) {
        ++end;
    }
    // A lone "-" does not convert, so toLong gives 0.
    return text.left(end).toLong();
}

}  // namespace

std::span<const KeypadKey> keypadKeys(bool withSign) {
    static const std::array<KeypadKey, 14> keys{
        digitKey(7), digitKey(8),
        digitKey(9), commandKey(u"<-"_qs, KeyKind::Back, kBackKey),
        digitKey(4), digitKey(5),
        digitKey(6), commandKey(u"C"_qs, KeyKind::Clear, kEscapeKey),
        digitKey(1), digitKey(2),
        digitKey(3), commandKey(u"OK"_qs, KeyKind::Ok, kEnterKey),
        digitKey(0), commandKey(u"Cancel"_qs, KeyKind::Cancel, kEscapeKey),
    };
    static const std::array<KeypadKey, 15> signedKeys = [] {
        std::array<KeypadKey, 15> withSignKey;
        // Copies the 13 keys before Cancel; the sign key then takes index 13 and Cancel moves to
        // 14.
        std::copy(keys.begin(), keys.end() - 1, withSignKey.begin());
        withSignKey[13] = {u"-"_qs, -1, KeyKind::Sign, '-', false};
        withSignKey[14] = keys.back();
        return withSignKey;
    }();
    return withSign ? std::span<const KeypadKey>(signedKeys) : std::span<const KeypadKey>(keys);
}

// The index must be valid for the same `withSign`, as it is not checked. OK has index 11, so it
// starts at row 2, column 3 and reaches into row 3. Cancel has index 13 and covers columns 1 and 2
// of row 3, or only column 2 as index 14 beside the sign key.
KeypadCell keypadCell(int keyIndex, bool withSign) {
    const KeypadKey& key = keypadKeys(withSign)[static_cast<std::size_t>(keyIndex)];
    // The keys fill the rows in order; the wide Cancel key pushes none aside
    // since the tall OK key above it takes the last cell of its row.
    return {keyIndex / kColumns, keyIndex % kColumns, key.kind == KeyKind::Ok ? 2 : 1,
            key.kind == KeyKind::Cancel && !withSign ? 2 : 1};
}

// The first match wins: C and Cancel both carry kEscapeKey, so that code finds C. A caller that
// wants Escape to cancel has to handle it before the lookup.
const KeypadKey* keypadKeyFor(std::uint32_t code, bool keyDown, bool withSign) {
    for (const KeypadKey& key : keypadKeys(withSign)) {
        if (key.keyDown == keyDown && key.keyCode == code) {
            return &key;
        }
    }
    return nullptr;
}

KeypadEntry::KeypadEntry(int minimum, int maximum)
    : m_minimum(minimum), m_maximum(maximum < 0 ? kNoMaximum : maximum) {
    format();
}

// The minimum is not checked here, so the entry may hold a number for which inRange is false.
void KeypadEntry::SetValue(int value) {
    if (value > m_maximum) {
        return;
    }
    m_value = value;
    format();
}

void KeypadEntry::PushDigit(int digit) {
    // The display never shows a leading zero.
    TakeText((m_text == u"0" ? QString() : m_text) + QString::number(digit));
}

void KeypadEntry::ToggleSign() {
    if (!signAllowed()) {
        return;
    }
    if (m_text.startsWith(u'-')) {
        TakeText(m_text.size() > 1 ? m_text.mid(1) : u"0"_qs);
    } else {
        TakeText(m_text == u"0" ? u"-"_qs : u'-' + m_text);
    }
}

void KeypadEntry::TakeText(const QString& text) {
    const long number = leadingNumber(text);
    // A positive number below the minimum must pass, since it may be the start of a valid one:
    // with a range of 10 to 50, typing 15 goes through 1.
    if (number > m_maximum || (number < 0 && number < m_minimum)) {
        return;
    }
    m_value = static_cast<int>(number);
    m_text = text;
}

void KeypadEntry::Clear() {
    m_value = 0;
    format();
}

void KeypadEntry::Back() {
    // "-5" becomes "-" with the value 0, and a further step back turns "-" into "0", so the text
    // does not become empty.
    m_text = m_text.size() >= 2 ? m_text.chopped(1) : u"0"_qs;
    m_value = static_cast<int>(leadingNumber(m_text));
}

void KeypadEntry::format() {
    if (m_value <= m_maximum) {
        m_text = QString::number(m_value);
    }
}

}  // namespace prefsmith
