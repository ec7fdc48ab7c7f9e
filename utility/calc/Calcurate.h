#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <optional>

namespace handykit {

// Evaluates a short arithmetic formula: decimal numbers, hexadecimal numbers
// after "0x", + - * / and parentheses, read by recursive descent with one
// character of look-ahead. Blanks may follow an operand, not an operator.
//
// A formula is evaluated whole or not at all: trailing characters, unmatched
// parentheses, a missing operand, a second decimal point, a divisor below
// 0.0001 or a result out of range fail. A sign is taken only at the start of
// the formula or of a parenthesis, where it reads as 0 minus (or plus) the rest.
class VEK_EXPORT TCalcurate {
public:
    TCalcurate() = default;
    explicit TCalcurate(QString formula) : m_formula(std::move(formula)) {}

    // The formula's value in `result`; false (result 0) when it cannot be
    // evaluated. An empty formula is 0. One object evaluates its formula once.
    bool Calcurate(double& result);

private:
    void getToken();
    // `leading`: at the start of the formula or of a parenthesis, where an
    // expression may begin with a sign.
    bool expr(double* out, bool leading);
    bool term(double* out, bool leading);
    bool factor(double* out, bool leading);
    struct Number {
        double value = 0;
        bool hasDigits = false;
    };
    // A number's digits and point from the current character on; none for a
    // second point.
    std::optional<Number> get_value(int hexadecimal);

    QString m_formula;
    char16_t m_current = 0;  // 0 at the end of the formula
    int m_position = 0;      // of the next character to read
};

}  // namespace handykit
