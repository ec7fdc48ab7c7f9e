#pragma once

#include "platform/support/Export.h"
#include "settings/controls/EditField.h"
#include "settings/controls/LocaleCharacters.h"

#include <QString>

#include <optional>

// The input rules of the decimal-number edit, apart from any window: which
// keys it takes and what a paste leaves in it.
namespace prefsmith {

struct FloatRules {
    int decimals = 0;
    bool negatives = false;
    LocaleCharacters characters = {u'.', u'-'};
};

using FloatField = EditField;

// The kinds of key the rules tell apart.
enum class FloatKey {
    Digit,
    Point,
    Minus,
    Space,
    Clipboard,  // Ctrl with C, X or V
    Control,    // navigation, editing and function keys
    Other,      // letters, punctuation and the keypad's operators
};

enum class KeyVerdict {
    Pass,     // the edit handles the key
    Refuse,   // a warning beep; the key is dropped
    Swallow,  // dropped without a sound
};

// `key` is a Qt::Key, `text` what the key types.
VEK_EXPORT FloatKey classifyFloatKey(int key, bool control, const QString& text,
                                     const LocaleCharacters& characters);

VEK_EXPORT KeyVerdict judgeFloatKey(FloatKey key, const FloatField& field, const FloatRules& rules);

// The number at the start of pasted text: leading blanks skipped, a minus sign
// (empty result where negatives are not allowed), then digits and at most one
// point; everything after is dropped.
VEK_EXPORT QString cleanPastedNumber(const QString& pasted, const FloatRules& rules);

// The field after pasting the cleaned text over the selection, caret behind the
// inserted text; none when the paste is refused.
VEK_EXPORT std::optional<FloatField> pasteNumber(const FloatField& field, const QString& cleaned,
                                                 const FloatRules& rules);

}  // namespace prefsmith
