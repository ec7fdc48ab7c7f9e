/*
 * Evaluates a formula with one method per level of precedence: expr adds and subtracts terms, term
 * multiplies and divides factors, and factor reads a number or goes back to expr for a
 * parenthesis. They share m_current, the character being looked at, which getToken moves on. A
 * level that succeeds leaves it at the first character it did not take, and a failure passes
 * straight up to Calcurate.
 */
#include "utility/calc/Calcurate.h"

#include <cmath>

namespace handykit {

namespace {

constexpr double kSmallestDivisor = 0.0001;

bool isWhitespace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isSign(char16_t c) {
    return c == u'+' || c == u'-';
}

std::optional<int> digitValue(char16_t c, bool hexadecimal) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (hexadecimal && c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (hexadecimal && c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return std::nullopt;
}

}  // namespace

bool TCalcurate::Calcurate(double& result) {
    result = 0;
    if (m_formula.isEmpty()) {
        return true;
    }
    // The parsing methods expect the first character to be loaded. The position is not reset here,
    // which is why an object evaluates its formula only once.
    getToken();
    double value = 0;
    // expr stops early only at a ")" that no "(" opened.
    if (!expr(&value, true) || m_current != 0 || !std::isfinite(value)) {
        return false;
    }
    result = value;
    return true;
}

void TCalcurate::getToken() {
    // The 0 past the end stops the loops of expr and term and matches no digit.
    m_current = m_position < m_formula.size() ? m_formula[m_position++].unicode() : 0;
}

bool TCalcurate::expr(double* out, bool leading) {
    double value = 0;
    if (!term(&value, leading)) {
        return false;
    }
    // The ")" is left unread: factor checks for it after its "(", and Calcurate refuses it at the
    // top level.
    while (m_current != 0 && m_current != u')') {
        if (isSign(m_current)) {
            const bool add = m_current == u'+';
            getToken();
            double operand = 0;
            if (!term(&operand, false)) {
                return false;
            }
            // Adding to the running value groups from the left: 8-2-1 is 6-1, which is 5.
            value = add ? value + operand : value - operand;
        } else if (isWhitespace(m_current)) {
            getToken();
        } else {
            return false;
        }
    }
    *out = value;
    return true;
}

bool TCalcurate::term(double* out, bool leading) {
    double value = 0;
    if (!factor(&value, leading)) {
        return false;
    }
    while (m_current != 0) {
        if (m_current == u'*' || m_current == u'/') {
            const bool multiply = m_current == u'*';
            getToken();
            double operand = 0;
            if (!factor(&operand, false)) {
                return false;
            }
            // The magnitude counts, so 1/(-0.00005) is refused like 1/0.00005, while 0.0001 itself
            // still divides.
            if (!multiply && std::fabs(operand) < kSmallestDivisor) {
                return false;
            }
            value = multiply ? value * operand : value / operand;
        } else if (isWhitespace(m_current)) {
            getToken();
        } else {
            // Not a failure yet: expr decides whether the character may follow a term.
            break;
        }
    }
    *out = value;
    return true;
}

bool TCalcurate::factor(double* out, bool leading) {
    // The sign stays unread, so term stops at it and expr applies it to the whole next term:
    // -2*3+1 becomes 0 - 6 + 1, which is -5.
    if (leading && isSign(m_current)) {
        // The empty first operand of "-5" or "(+2*3)".
        *out = 0;
        return true;
    }
    if (m_current == u'(') {
        getToken();
        if (!expr(out, true) || m_current != u')') {
            return false;
        }
        getToken();
        return true;
    }
    bool hexadecimal = false;
    bool leadingZero = false;
    // The zero has to be taken to see whether an x follows, so get_value no longer meets it.
    // leadingZero remembers it, which lets "0" and "0." pass without further digits.
    if (m_current == u'0') {
        getToken();
        hexadecimal = m_current == u'x' || m_current == u'X';
        leadingZero = !hexadecimal;
        if (hexadecimal) {
            getToken();
        }
    }
    const std::optional<Number> number = get_value(hexadecimal ? 1 : 0);
    // A lone "0" is a number; "0x" without digits is not.
    if (!number || (!number->hasDigits && !leadingZero)) {
        return false;
    }
    *out = number->value;
    return true;
}

std::optional<TCalcurate::Number> TCalcurate::get_value(int hexadecimal) {
    const double base = hexadecimal ? 16 : 10;
    Number number;
    double scale = 1;
    bool point = false;
    for (;; getToken()) {
        if (m_current == u'.') {
            if (point) {
                return std::nullopt;
            }
            point = true;
            continue;
        }
        const std::optional<int> digit = digitValue(m_current, hexadecimal != 0);
        if (!digit) {
            return number;
        }
        number.hasDigits = true;
        if (point) {
            // Each place after the point is worth one base-th of the place before: 1.25 adds 2 *
            // 0.1, then 5 * 0.01. The same holds in base 16, where 0x0.8 is 0.5.
            scale /= base;
            number.value += *digit * scale;
        } else {
            number.value = number.value * base + *digit;
        }
    }
}

}  // namespace handykit
