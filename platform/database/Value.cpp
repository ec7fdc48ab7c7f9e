// Value conversions follow the engine's own rules, so that a value reads the
// same whether the engine or this class converts it.
#include "platform/database/Database.h"
#include "platform/support/Overloaded.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace platform::db {
namespace {

// Text and reals beyond these bounds are pinned to them, not wrapped round.
constexpr std::int64_t kMaxInt64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt64 = std::numeric_limits<std::int64_t>::min();

// std::isspace would follow the C locale and is undefined for the negative char values that UTF-8
// bytes can have.
bool isEngineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns text.size() when nothing but blanks is left, so callers test the index before they read
// at it.
qsizetype skipSpace(QByteArrayView text, qsizetype i) {
    while (i < text.size() && isEngineSpace(text[i])) {
        ++i;
    }
    return i;
}

qsizetype skipDigits(QByteArrayView text, qsizetype i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// The integer a text starts with: blanks, a sign, digits; anything after them
// is ignored, and a number beyond the 64-bit range saturates.
std::int64_t leadingInteger(QByteArrayView text) {
    qsizetype i = skipSpace(text, 0);
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    // The limit is one higher below zero: 9223372036854775808 fits only with a minus sign.
    const std::uint64_t largest = static_cast<std::uint64_t>(kMaxInt64) + (negative ? 1u : 0u);
    std::uint64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Checks before multiplying, since the product itself could wrap. With magnitude
        // 922337203685477580 and no minus sign, a digit 7 gives a bound of 922337203685477580 and
        // passes; a digit 8 gives 922337203685477579, so the result saturates.
        if (magnitude > (largest - digit) / 10) {
            return negative ? kMinInt64 : kMaxInt64;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negating while still unsigned is defined even for 2^63, which has no positive signed form;
    // the cast then yields kMinInt64.
    return negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
}

// The real number a text starts with: blanks, a sign, digits with an optional
// fraction, and an exponent when digits follow its 'e'.
double leadingReal(QByteArrayView text) {
    const qsizetype start = skipSpace(text, 0);
    qsizetype i = start;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    const qsizetype integerEnd = skipDigits(text, i);
    qsizetype end = integerEnd;
    // One digit on either side of the point is enough: ".5" and "5." are numbers, while "." and
    // "-" read as 0.
    bool hasDigits = integerEnd > i;
    if (end < text.size() && text[end] == '.') {
        const qsizetype fractionEnd = skipDigits(text, end + 1);
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits) {
        return 0.0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        qsizetype exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) {
            ++exponent;
        }
        const qsizetype exponentEnd = skipDigits(text, exponent);
        // An 'e' without digits after it is left outside the number, so "1e" reads as 1, while
        // "2.5e1xyz" reads as 25.
        if (exponentEnd > exponent) {
            end = exponentEnd;
        }
    }
    // Out of range reads as an infinity or 0, as the engine reads it.
    return QLocale::c().toDouble(QString::fromLatin1(text.sliced(start, end - start)));
}

// Casting a NaN or an out-of-range double to an integer is undefined, so these cases are settled
// before the cast.
std::int64_t truncated(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(kMinInt64)) {
        return kMinInt64;
    }
    // As a double kMaxInt64 rounds up to 2^63, which no longer fits; hence >= and not >.
    if (v >= static_cast<double>(kMaxInt64)) {
        return kMaxInt64;
    }
    return static_cast<std::int64_t>(v);
}

// Fifteen significant digits, and always a decimal point, as the engine writes reals.
QString realText(double v) {
    // Handled first, because the step that adds ".0" below would also add it to an infinity.
    if (std::isinf(v)) {
        return v > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    }
    QString text = QString::number(v, 'g', 15);
    // The 'g' format drops a bare point. The ".0" goes before an exponent if there is one: 1
    // becomes "1.0", and "1e+20" becomes "1.0e+20".
    if (!text.contains(u'.')) {
        const qsizetype exponent = text.indexOf(u'e');
        text.insert(exponent < 0 ? text.size() : exponent, QStringLiteral(".0"));
    }
    return text;
}

}  // namespace

// Narrows the result of toInt64 and throws where a cast would wrap. Larger text and reals saturate
// at 64 bits first, which is still out of range here. Null gives 0.
std::int32_t Value::toInt() const {
    const std::int64_t v = toInt64();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        throw DatabaseError(QStringLiteral("The value %1 does not fit a 32-bit integer.").arg(v));
    }
    return static_cast<std::int32_t>(v);
}

std::int64_t Value::toInt64() const {
    return std::visit(
        Overloaded{[](std::monostate) { return std::int64_t{0}; }, [](std::int64_t v) { return v; },
                   [](double v) { return truncated(v); },
                   [](const QString& v) { return leadingInteger(v.toUtf8()); },
                   [](const QByteArray& v) { return leadingInteger(v); }},
        m_value);
}

double Value::toDouble() const {
    return std::visit(Overloaded{[](std::monostate) { return 0.0; },
                                 [](std::int64_t v) { return static_cast<double>(v); },
                                 [](double v) { return v; },
                                 [](const QString& v) { return leadingReal(v.toUtf8()); },
                                 [](const QByteArray& v) { return leadingReal(v); }},
                      m_value);
}

// Text and blobs are judged as reals, so "0.5" is true although toInt64 makes it 0. Null is false.
bool Value::toBool() const {
    if (const auto* integer = std::get_if<std::int64_t>(&m_value)) {
        return *integer != 0;
    }
    return toDouble() != 0.0;
}

// Null and empty text both come out as an empty string; only isNull tells them apart.
QString Value::toString() const {
    return std::visit(
        Overloaded{[](std::monostate) { return QString(); },
                   [](std::int64_t v) { return QString::number(v); },
                   [](double v) { return realText(v); }, [](const QString& v) { return v; },
                   [](const QByteArray& v) { return QString::fromUtf8(v); }},
        m_value);
}

// Null, an empty blob and empty text all give nullopt, so a returned array has at least one byte.
// Numbers give their text: 0 becomes the single byte "0".
std::optional<QByteArray> Value::toBytes() const {
    QByteArray bytes;
    if (const auto* blob = std::get_if<QByteArray>(&m_value)) {
        bytes = *blob;
    } else if (!isNull()) {
        bytes = toString().toUtf8();
    }
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform::db
