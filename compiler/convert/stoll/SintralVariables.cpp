/*
 * Resolves the tokens of a program to slots of one array of 500 integers and reads, sets and
 * compares them. A token first loses its "#", then counts as a slot number if it is all digits and
 * as a keyword otherwise. Assignment and conditions differ in how they read digits: a source is a
 * plain number even behind "#", while an operand is a plain number only without it. Names under
 * protection are turned away before the lookup, so they can be read but not set by name.
 */
#include "compiler/convert/stoll/SintralVariables.h"

#include "compiler/convert/stoll/SintralText.h"

#include <array>
#include <utility>

namespace compile::stoll {

namespace {

struct Keyword {
    QStringView name;
    int number;
};

// Keywords by name; RS1 to RS19 and JA1 to JA8 are numbered behind their
// prefix.
constexpr std::array<Keyword, 17> Keywords{{
    {u"L", 41},
    {u"R", 42},
    {u"LM", 43},
    {u"RM", 44},
    {u"FL", 46},
    {u"FR", 47},
    {u"F1", 48},
    {u"F2", 49},
    {u"L1", 55},
    {u"R1", 56},
    {u"LM1", 57},
    {u"RM1", 58},
    {u"L2", 59},
    {u"R2", 60},
    {u"LM2", 61},
    {u"RM2", 62},
    {u"PC", 100},
}};

struct NumberedKeyword {
    QStringView prefix;
    int first;  // the variable of the name numbered 1
    int last;   // the highest number behind the prefix
};

// RS3 is variable 101 + 3 - 1 = 103, and JA8 is 127 + 8 - 1 = 134.
constexpr std::array<NumberedKeyword, 2> NumberedKeywords{{
    {u"RS", 101, 19},
    {u"JA", 127, 8},
}};

constexpr QStringView YdfKeyword = u"YDF";
constexpr int YdfVariable = 200;

QString withoutHash(QString token) {
    if (token.startsWith(u'#')) {
        token.remove(0, 1);
    }
    return token;
}

// Names that a setting statement leaves alone.
bool isProtected(QStringView token) {
    return token.startsWith(u"F1") || token.startsWith(u"SEN");
}

// An empty text passes as digits, since ParseDigits gives 0 for it.
bool isDigits(QStringView text) {
    return ParseDigits(text) >= 0;
}

// The two operands of a condition compared by `op`.
bool compare(QStringView op, int left, int right) {
    if (op == u"<>") {
        return left != right;
    }
    if (op == u"<=") {
        return left <= right;
    }
    if (op == u"=>") {
        return left >= right;
    }
    if (op == u"<") {
        return left < right;
    }
    if (op == u">") {
        return left > right;
    }
    // What is left is "=", the one operator of EvaluateCondition not tested above.
    return left == right;
}

}  // namespace

int SintralVariables::LookupSintralKeyword(QStringView name) {
    for (const Keyword& keyword : Keywords) {
        if (keyword.name == name) {
            return keyword.number;
        }
    }
    for (const NumberedKeyword& keyword : NumberedKeywords) {
        if (!name.startsWith(keyword.prefix)) {
            continue;
        }
        // "RS01" is no keyword: the number is written as the table writes it.
        const QStringView digits = name.mid(keyword.prefix.size());
        const int n = ParseDigits(digits);
        // The bound keeps one family from running into other variables: RS19 is 119, the last of
        // its range, and RS20 is no keyword.
        if (n >= 1 && n <= keyword.last && QString::number(n) == digits) {
            return keyword.first + n - 1;
        }
    }
    return name == YdfKeyword ? YdfVariable : -1;
}

int SintralVariables::VariableNumber(QStringView token) {
    // The range check is what makes the result usable as an array index: "499" is the last slot,
    // "500" gives -1.
    const int number = isDigits(token) ? ParseDigits(token) : LookupSintralKeyword(token);
    return number >= 0 && number < Count ? number : -1;
}

int SintralVariables::GetVariable(QString token) const {
    const int number = VariableNumber(withoutHash(std::move(token)));
    return number < 0 ? -1 : m_values[static_cast<std::size_t>(number)];
}

void SintralVariables::SetVariable(QString token, int value) {
    token = withoutHash(std::move(token));
    // The test needs the token without its "#", or "#F1" would slip past it.
    const int number = isProtected(token) ? -1 : VariableNumber(token);
    if (number >= 0) {
        m_values[static_cast<std::size_t>(number)] = value;
    }
}

int SintralVariables::AssignVariable(QString target, QString source) {
    target = withoutHash(std::move(target));
    source = withoutHash(std::move(source));
    if (isProtected(target)) {
        return 0;
    }
    // "JA1(5)" becomes "JA1" and so finds variable 127; with the group left on, the text behind
    // the prefix would not be a number.
    if (target.startsWith(u"JA")) {
        RemoveParenGroup(target);
    }
    // The target is settled before the source is read, and both failures return before the store,
    // so a failed assignment leaves the variables as they were.
    const int number = VariableNumber(target);
    if (number < 0) {
        return -1;
    }
    int value = 0;
    if (isDigits(source)) {
        value = ParseDigits(source);
    } else {
        const int from = LookupSintralKeyword(source);
        if (from < 0 || from >= Count) {
            return -1;
        }
        value = m_values[static_cast<std::size_t>(from)];
    }
    m_values[static_cast<std::size_t>(number)] = value;
    return 0;
}

int SintralVariables::OperandValue(const QString& operand) const {
    // "7" is the number 7, "#7" the value of variable 7.
    return isDigits(operand) ? ParseDigits(operand) : GetVariable(operand);
}

bool SintralVariables::EvaluateCondition(QString condition, bool negate) const {
    // The two-character operators come first because the one-character ones are found inside them:
    // "a<=b" would otherwise be taken as "=" or "<".
    static constexpr std::array<QStringView, 6> Operators = {u"<>", u"<=", u"=>", u"=", u"<", u">"};
    condition = condition.trimmed();
    for (const QStringView op : Operators) {
        if (condition.indexOf(op) < 1) {
            continue;
        }
        // The operator becomes a blank so that the blank splits the operands: "#7<=12" turns into
        // "#7 12", which compares variable 7 with 12. Blanks around the operator do no harm, as
        // the split trims both parts.
        condition.replace(op.toString(), u" "_qs);
        QString left;
        QString right;
        SplitAtFirst(condition, u' ', &left, &right);
        // Comparing with `negate` flips the answer only when `negate` is set.
        return compare(op, OperandValue(left), OperandValue(right)) != negate;
    }
    return negate;
}

}  // namespace compile::stoll
