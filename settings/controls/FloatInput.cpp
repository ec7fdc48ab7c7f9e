/*
 * Decides what may enter a decimal-number field, working on text and selection alone. Keys go in
 * two steps: classifyFloatKey names the kind, judgeFloatKey turns kind and field into a verdict.
 * Pastes also go in two: cleanPastedNumber cuts the clipboard text down to a number, and
 * pasteNumber merges that into the field or refuses it. Nothing is stored between calls, so the
 * caller passes the current field each time.
 */
#include "settings/controls/FloatInput.h"

#include <Qt>

#include <algorithm>

namespace prefsmith {
namespace {

KeyVerdict judgeDigitOrPoint(bool point, const FloatField& field, const FloatRules& rules) {
    if (field.text.isEmpty()) {
        return KeyVerdict::Pass;
    }
    const qsizetype pointAt = field.text.indexOf(rules.characters.point);
    const int caret = field.selectionStart;
    if (point) {
        if (rules.decimals == 0) {
            return KeyVerdict::Refuse;
        }
        // A second point is refused unless the selection replaces the first.
        const bool replacesPoint = pointAt >= field.selectionStart && pointAt < field.selectionEnd;
        if (pointAt >= 0 && !replacesPoint) {
            return KeyVerdict::Refuse;
        }
    } else if (pointAt >= 0 && field.nothingSelected() && caret > pointAt &&
               field.text.size() - pointAt - 1 >= rules.decimals) {
        // Behind the point the places are full: with 2 decimals, "1.25" takes no digit at caret 3,
        // since 4 - 1 - 1 = 2, but still takes one at caret 1.
        return KeyVerdict::Refuse;
    }
    // Neither a digit nor a point may go in front of a leading minus.
    if (caret == 0 && field.nothingSelected() && field.text.startsWith(rules.characters.minus)) {
        return KeyVerdict::Refuse;
    }
    return KeyVerdict::Pass;
}

KeyVerdict judgeMinus(const FloatField& field, const FloatRules& rules) {
    if (!rules.negatives) {
        return KeyVerdict::Refuse;
    }
    if (field.text.isEmpty()) {
        return KeyVerdict::Pass;
    }
    if (field.selectionStart > 0) {
        return KeyVerdict::Refuse;
    }
    // At position 0 a selection is about to be overwritten, so a minus may replace what is there;
    // with a bare caret it would land in front of the existing sign or point.
    const bool signOrPointFirst = field.text.startsWith(rules.characters.point) ||
                                  field.text.startsWith(rules.characters.minus);
    return signOrPointFirst && field.nothingSelected() ? KeyVerdict::Refuse : KeyVerdict::Pass;
}

}  // namespace

FloatKey classifyFloatKey(int key, bool control, const QString& text,
                          const LocaleCharacters& characters) {
    // Tested first, as these letter codes would otherwise end up as Other and be swallowed.
    if (control && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V)) {
        return FloatKey::Clipboard;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return FloatKey::Digit;
    }
    if (key == Qt::Key_Period || text == QString(characters.point)) {
        return FloatKey::Point;
    }
    if (key == Qt::Key_Minus) {
        return FloatKey::Minus;
    }
    if (key == Qt::Key_Space) {
        return FloatKey::Space;
    }
    // Qt gives printable keys their character's code and every other key a
    // code of its own above them.
    return key >= Qt::Key_Escape ? FloatKey::Control : FloatKey::Other;
}

KeyVerdict judgeFloatKey(FloatKey key, const FloatField& field, const FloatRules& rules) {
    switch (key) {
        case FloatKey::Clipboard:
        case FloatKey::Control:
            return KeyVerdict::Pass;
        case FloatKey::Digit:
        case FloatKey::Point:
            return judgeDigitOrPoint(key == FloatKey::Point, field, rules);
        case FloatKey::Minus:
            return judgeMinus(field, rules);
        case FloatKey::Space:
            return KeyVerdict::Refuse;
        case FloatKey::Other:
            break;
    }
    return KeyVerdict::Swallow;
}

QString cleanPastedNumber(const QString& pasted, const FloatRules& rules) {
    qsizetype at = 0;
    while (at < pasted.size() && (pasted[at] == u' ' || pasted[at] == u'\t')) {
        ++at;
    }
    QString number;
    if (at < pasted.size() && pasted[at] == rules.characters.minus) {
        if (!rules.negatives) {
            // An empty result makes pasteNumber refuse the paste.
            return {};
        }
        number += pasted[at++];
    }
    // With "." as the point and negatives allowed, "  -12.5.3" gives "-12.5": the blanks are
    // skipped, the sign is taken, and the second point ends the number.
    bool pointSeen = false;
    for (; at < pasted.size(); ++at) {
        const QChar character = pasted[at];
        if (character == rules.characters.point && !pointSeen) {
            pointSeen = true;
        } else if (!character.isDigit()) {
            break;
        }
        number += character;
    }
    return number;
}

std::optional<FloatField> pasteNumber(const FloatField& field, const QString& cleaned,
                                      const FloatRules& rules) {
    const QChar point = rules.characters.point;
    const QChar minus = rules.characters.minus;
    if (cleaned.isEmpty() || (cleaned.startsWith(minus) && field.selectionStart != 0) ||
        (field.text.startsWith(minus) && field.nothingSelected())) {
        return std::nullopt;
    }
    QString inserted = cleaned;
    const qsizetype textPoint = field.text.indexOf(point);
    const bool keptPoint =
        textPoint >= 0 && (textPoint < field.selectionStart || textPoint >= field.selectionEnd);
    // With no decimal places a point may not come in at all, as no key types one.
    if (inserted.contains(point) && (keptPoint || rules.decimals == 0)) {
        // Just the whole part goes in: "3.4" pasted at caret 1 of "1.25" becomes "3" and gives
        // "13.25".
        inserted.truncate(inserted.indexOf(point));
    }
    QString text =
        field.text.left(field.selectionStart) + inserted + field.text.mid(field.selectionEnd);
    int caret = field.selectionStart + static_cast<int>(inserted.size());
    const qsizetype pointAt = text.indexOf(point);
    if (pointAt >= 0 && text.size() - pointAt - 1 > rules.decimals) {
        // Surplus places fall off the end and the caret is pulled back with them: with 2 decimals,
        // "789" pasted behind "1.5" makes "1.5789", cut to "1.57", and the caret goes from 6 to 4.
        text.truncate(pointAt + 1 + rules.decimals);
        caret = std::min(caret, static_cast<int>(text.size()));
    }
    return FloatField::caretAt(text, caret);
}

}  // namespace prefsmith
