/*
 * Checks TCalcurate with formulas it must evaluate and formulas it must refuse. Each formula gets
 * a new object, and result starts at -1, so a 0 found afterwards was written by Calcurate.
 */
#include "utility/calc/Calcurate.h"

#include <gtest/gtest.h>

namespace {

double evaluated(const QString& formula) {
    double result = -1;
    EXPECT_TRUE(handykit::TCalcurate(formula).Calcurate(result)) << formula.toStdString();
    return result;
}

}  // namespace

// 8-2-1 and 12/2/3 would give 7 and 18 if grouped from the right. 012 is read as decimal, and
// 1/0.0001 uses the smallest divisor allowed.
TEST(TCalcurate, EvaluatesWellFormedFormulas) {
    const struct {
        const char16_t* formula;
        double value;
    } cases[] = {
        {u"2+3*4", 14},  {u"(2+3)*4", 20}, {u"10/4", 2.5},     {u"7 ", 7},     {u"7\t\r\n", 7},
        {u"5 +3", 8},    {u"1.5*2 ", 3},   {u"((1))", 1},      {u"-5", -5},    {u"-2*3+1", -5},
        {u"(-4)*2", -8}, {u"+3", 3},       {u"1/0.0001", 1e4}, {u"0x1F", 31},  {u"0X10", 16},
        {u"0xff", 255},  {u"012", 12},     {u"0", 0},          {u"0.5", 0.5},  {u"0.", 0},
        {u".5", 0.5},    {u"1.5", 1.5},    {u"8-2-1", 5},      {u"12/2/3", 2}, {u"", 0},
    };
    for (const auto& test : cases) {
        EXPECT_DOUBLE_EQ(evaluated(QString::fromUtf16(test.formula)), test.value)
            << QString::fromUtf16(test.formula).toStdString();
    }
}

TEST(TCalcurate, RefusesWhatItCannotReadWholeWithResultZero) {
    for (const char16_t* formula :
         {u"2*-3", u"--5", u"-", u"2+", u"5+ 3", u" 7", u"1/0", u"1/0.00009", u"0x", u"1.2.3", u".",
          u"(2+3", u"2)+5", u"()", u"abc", u"2a", u"3(4)", u"1e5"}) {
        double result = -1;
        EXPECT_FALSE(handykit::TCalcurate(QString::fromUtf16(formula)).Calcurate(result))
            << QString::fromUtf16(formula).toStdString();
        EXPECT_EQ(result, 0);
    }
    double result = -1;
    // 400 nines exceed the largest double, so the value becomes infinite and fails the finite
    // check.
    EXPECT_FALSE(handykit::TCalcurate(QString(400, u'9')).Calcurate(result)) << "out of range";
}
