#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// The variables of a SINTRAL program: 500 numbered integers, some of them
// also known by a keyword. Variable 123 is the number of the line being
// interpreted, so a statement that sets it moves the walk.
namespace compile::stoll {

// a + b as the program's 32-bit arithmetic gives it: wrapping around.
inline int WrappingSum(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

class VEK_EXPORT SintralVariables {
public:
    static constexpr int Count = 500;
    static constexpr int CurrentLineVariable = 123;

    // The variable number of a keyword, compared exactly; -1 for any other
    // name.
    static int LookupSintralKeyword(QStringView name);

    int CurrentLine() const { return m_values[CurrentLineVariable]; }
    void SetCurrentLine(int line) { m_values[CurrentLineVariable] = line; }

    // The value of the variable a token names ("#7", "7", "RS1"); -1 when it
    // names none.
    int GetVariable(QString token) const;
    // Sets the variable a token names; a token that names none, or starts
    // with "F1" or "SEN", changes nothing.
    void SetVariable(QString token, int value);
    // target = source, the source a number when it is made of digits (also
    // behind a "#"), else a keyword. 0, also for a target starting with "F1"
    // or "SEN", which changes nothing; -1 when target or source names no
    // variable. A "JA" target loses its first "(...)" group.
    int AssignVariable(QString target, QString source);

    // The comparison of the condition's two operands by its first operator
    // ("<>", "<=", "=>", "=", "<", ">" in that order, found behind its first
    // character); FALSE without one. `negate` inverts the answer.
    bool EvaluateCondition(QString condition, bool negate) const;

private:
    // The number of the variable a token (without its "#") names; -1 for
    // none.
    static int VariableNumber(QStringView token);
    // A number made of digits, else the variable's value.
    int OperandValue(const QString& operand) const;

    std::array<std::int32_t, Count> m_values{};
};

}  // namespace compile::stoll
