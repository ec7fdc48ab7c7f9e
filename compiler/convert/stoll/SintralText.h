#pragma once

#include "platform/support/Export.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <utility>

// The text helpers the program and jacquard readers share. Comparisons are
// exact and case-sensitive; trimming takes white space off both ends. A null
// output pointer means the caller does not want that part.
namespace compile::stoll {

// Splits the trimmed text at its first `separator`: 1 with both parts
// trimmed; 0 when the separator ends the text (head is the rest, trimmed);
// -1 without a separator (head is the whole text). `rest` is empty unless
// the result is 1.
VEK_EXPORT int SplitAtFirst(QString text, QChar separator, QString* head, QString* rest);

// Hands the pieces of `text`, split one by one at `separator` as
// SplitAtFirst splits, to `take` with the text left behind each, until the
// text is used up (an empty text is one empty piece) or `take` answers
// false. False when `take` stopped it.
template <typename Take>
bool ForEachPiece(QString text, QChar separator, Take take) {
    for (;;) {
        QString piece;
        QString rest;
        const int split = SplitAtFirst(std::move(text), separator, &piece, &rest);
        if (!take(piece, rest)) {
            return false;
        }
        if (split != 1) {
            return true;
        }
        text = std::move(rest);
    }
}

// The mirror of SplitAtFirst at the last `separator`: 1 with both parts;
// 0 when the separator starts the text (after is the rest, trimmed); -1
// without one (after is the whole text). `before` is empty unless the
// result is 1.
VEK_EXPORT int SplitAtLast(QString text, QChar separator, QString* before, QString* after);

// The text between the first `open` and the first `close` of the trimmed
// text (empty when `close` comes first) and the trimmed text behind `close`:
// 0 when nothing follows, else 1. -1, with both outputs unchanged, when
// either character is missing.
VEK_EXPORT int TakeBracketed(QString text, QChar open, QChar close, QString& inner, QString& rest);

// Deletes the first closed "(...)" pair, the innermost one at its close;
// false, with the text unchanged, when there is none.
VEK_EXPORT bool RemoveParenGroup(QString& text);

// The value of a text of ASCII digits, 0 for an empty text; -1 for any
// other character or a value beyond an int.
VEK_EXPORT int ParseDigits(QStringView text);

// A number written as digits with an optional "." and fraction digits;
// -1.0 for a text that holds no number. A side of the "." that is no
// number counts as -1 while the other is one.
VEK_EXPORT double ParseDecimal(QString text);

// `value` cut toward zero; -1 when that does not fit an int.
VEK_EXPORT int TruncateToInt(double value);

// The text without `prefix` at its front and `suffix` at its end, each
// only where it stands there.
VEK_EXPORT QString WithoutEnds(QString text, QStringView prefix, QStringView suffix);

// Takes the line number off the front of the trimmed line and trims the
// rest: the number, 0 when the line starts without a digit, -1 when it is
// beyond an int.
VEK_EXPORT int TakeLineNumber(QString& line);

}  // namespace compile::stoll
