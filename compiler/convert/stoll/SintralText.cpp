/*
 * Small text helpers that cut statements apart and read numbers from them. The splitting functions
 * report through their return value whether a separator was found and hand the parts back trimmed;
 * the unsigned number readers use -1 for text they cannot read. ParseDigits is the base on which
 * decimals and line numbers are built, so its treatment of empty and oversized text carries over
 * to them.
 */
#include "compiler/convert/stoll/SintralText.h"

#include <cmath>
#include <limits>
#include <utility>

namespace compile::stoll {

namespace {

// Accepts ASCII digits only, since ParseDigits takes the value as the distance from '0', which
// would be wrong for digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

void setIfWanted(QString* out, const QString& value) {
    if (out != nullptr) {
        *out = value;
    }
}

QString withSeparatorsBlank(QString text, QChar separator) {
    return text.replace(separator, u' ').trimmed();
}

// Splits the trimmed text at its first or last separator. `whole`, the side
// that keeps the text without a separator, is the part before the first
// separator or the part after the last one; `other` is the opposite part.
int splitAround(QString text, QChar separator, bool atLast, QString* whole, QString* other) {
    setIfWanted(other, {});
    text = text.trimmed();
    const qsizetype at = atLast ? text.lastIndexOf(separator) : text.indexOf(separator);
    if (at < 0) {
        setIfWanted(whole, text);
        return -1;
    }
    // Here the sole separator sits at the outer edge, so one side is empty: "abc;" split at its
    // first ';' gives "abc" and 0 rather than 1.
    if (at == (atLast ? 0 : text.size() - 1)) {
        setIfWanted(whole, withSeparatorsBlank(text, separator));
        return 0;
    }
    const QString before = text.left(at).trimmed();
    const QString after = text.mid(at + 1).trimmed();
    setIfWanted(whole, atLast ? after : before);
    setIfWanted(other, atLast ? before : after);
    return 1;
}

}  // namespace

int SplitAtFirst(QString text, QChar separator, QString* head, QString* rest) {
    return splitAround(std::move(text), separator, false, head, rest);
}

int SplitAtLast(QString text, QChar separator, QString* before, QString* after) {
    // The outputs are passed in swapped order, so text without a separator lands in `after`.
    // "a/b/c" gives "a/b" and "c".
    return splitAround(std::move(text), separator, true, after, before);
}

int TakeBracketed(QString text, QChar open, QChar close, QString& inner, QString& rest) {
    text = text.trimmed();
    const qsizetype opened = text.indexOf(open);
    const qsizetype closed = text.indexOf(close);
    if (opened < 0 || closed < 0) {
        return -1;
    }
    // Both brackets are the first of their kind, so nesting is not followed: "(a(b)c)" gives "a(b"
    // and leaves "c)". Text before the opening bracket is dropped.
    inner = closed > opened ? text.mid(opened + 1, closed - opened - 1) : QString();
    rest = text.mid(closed + 1).trimmed();
    return rest.isEmpty() ? 0 : 1;
}

bool RemoveParenGroup(QString& text) {
    qsizetype opened = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'(') {
            // Each further '(' replaces the remembered one, so the innermost group goes first:
            // "a(b(c)d)" becomes "a(bd)", and another call removes the next group.
            opened = at;
        } else if (text[at] == u')' && opened >= 0) {
            text.remove(opened, at - opened + 1);
            return true;
        }
    }
    return false;
}

int ParseDigits(QStringView text) {
    int value = 0;
    for (const QChar c : text) {
        if (!isDigit(c)) {
            return -1;
        }
        const int digit = c.unicode() - u'0';
        // Tests for overflow before multiplying. After 214748364 a 7 still fits and gives the
        // largest int, while an 8 returns -1.
        if (value > (std::numeric_limits<int>::max() - digit) / 10) {
            return -1;
        }
        value = value * 10 + digit;
    }
    return value;
}

double ParseDecimal(QString text) {
    QString whole;
    QString fraction;
    if (SplitAtFirst(text, u'.', &whole, &fraction) != 1) {
        return ParseDigits(whole);
    }
    const int wholeValue = ParseDigits(whole);
    const int fractionValue = ParseDigits(fraction);
    if (wholeValue < 0 && fractionValue < 0) {
        return -1.0;
    }
    // Dividing by the length of the fraction keeps its leading zeros: "2.05" is 2 + 5 / 100. In
    // ".5" the empty whole part counts as 0.
    return wholeValue + fractionValue / std::pow(10.0, static_cast<double>(fraction.size()));
}

int TruncateToInt(double value) {
    const double cut = std::trunc(value);
    constexpr double Lowest = std::numeric_limits<int>::min();
    constexpr double Highest = std::numeric_limits<int>::max();
    // The range is checked first because converting a double outside it to int is undefined. NaN
    // fails both comparisons and gives -1 as well.
    return cut >= Lowest && cut <= Highest ? static_cast<int>(cut) : -1;
}

QString WithoutEnds(QString text, QStringView prefix, QStringView suffix) {
    if (text.startsWith(prefix)) {
        text.remove(0, prefix.size());
    }
    // Tested on what the prefix removal left, so one character cannot serve as both ends.
    if (text.endsWith(suffix)) {
        text.chop(suffix.size());
    }
    return text;
}

int TakeLineNumber(QString& line) {
    line = line.trimmed();
    qsizetype digits = 0;
    while (digits < line.size() && isDigit(line[digits])) {
        ++digits;
    }
    // No leading digits give 0, and a number too large gives -1; its digits are removed from the
    // line all the same.
    const int number = ParseDigits(QStringView(line).left(digits));
    line = line.mid(digits).trimmed();
    return number;
}

}  // namespace compile::stoll
