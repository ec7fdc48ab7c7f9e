#include "utility/version/VersionNumber.h"

#include <QStringView>

#include <algorithm>
#include <limits>

namespace handykit {

namespace {

bool isCSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Reads like strtol, saturating at the limits of int.
int readInteger(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && isCSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    constexpr long long Limit = std::numeric_limits<int>::max();
    long long value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        // Stops one above the limit so that a negative number can reach INT_MIN: "-99999999999" is
        // held at 2147483648 and then negated. Clamping at each digit also keeps the product
        // within long long.
        value = std::min(value * 10 + (text[at].unicode() - u'0'), Limit + 1);
    }
    if (negative) {
        return static_cast<int>(-value);
    }
    return static_cast<int>(std::min(value, Limit));
}

}  // namespace

std::array<int, 4> parseVersion(const QString& text) {
    QString dotted = text;
    dotted.replace(u',', u'.').replace(u' ', u'.');
    std::array<int, 4> numbers{};
    const QStringView view(dotted);
    qsizetype start = 0;
    qsizetype point = view.indexOf(u'.');
    if (point < 0) {
        return numbers;
    }
    for (std::size_t field = 0; field < numbers.size(); ++field) {
        // The fourth part runs to the end of the text: for "1.2.3.4.5" it is "4.5", read as 4.
        const bool last = field + 1 == numbers.size() || point < 0;
        const QStringView part = last ? view.sliced(start) : view.sliced(start, point - start);
        numbers[field] = readInteger(part);
        // "1.2" stops here in its second round, with the last two numbers still 0.
        if (point < 0) {
            break;
        }
        start = point + 1;
        point = view.indexOf(u'.', start);
    }
    return numbers;
}

bool IsVersionNew(const QString& first, const QString& second) {
    return parseVersion(first) > parseVersion(second);
}

}  // namespace handykit
