/*
 * Pins down how the text of a Sintral program is taken apart and looked up. The helpers report
 * through return codes and out parameters, so the tests check both, including what happens to the
 * outputs when nothing is found. The line table tests work one level up: a program goes in as text
 * or as a file, and lines are found by number or by function name. Two lookup tests share the
 * program built by programTable.
 */
#include "compiler/convert/stoll/SintralLineTable.h"
#include "compiler/convert/stoll/SintralText.h"
#include "compiler/convert/stoll/StollTextFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace compile::stoll;

namespace {

// near is the piece on the side where the search starts, far the other one. Without a separator
// the whole trimmed text lands in near and far is empty, for both functions.
struct SplitCase {
    const char* text;
    char separator;
    int result;
    const char* near;  // head, or after
    const char* far;   // rest, or before
};

}  // namespace

// The result tells what lies behind the first separator: 1 for some text, 0 when the separator is
// the last character, -1 when there is none. An empty head still gives 1, as in "/B".
TEST(SintralText, SplitAtFirst) {
    const SplitCase cases[] = {
        {.text = " A / B ", .separator = '/', .result = 1, .near = "A", .far = "B"},
        {.text = "A/B/C", .separator = '/', .result = 1, .near = "A", .far = "B/C"},
        {.text = "AB/", .separator = '/', .result = 0, .near = "AB", .far = ""},
        {.text = "AB", .separator = '/', .result = -1, .near = "AB", .far = ""},
        {.text = "/B", .separator = '/', .result = 1, .near = "", .far = "B"},
    };
    for (const SplitCase& c : cases) {
        QString head = QStringLiteral("old");
        QString rest = QStringLiteral("old");
        EXPECT_EQ(
            SplitAtFirst(QString::fromLatin1(c.text), QChar::fromLatin1(c.separator), &head, &rest),
            c.result)
            << c.text;
        EXPECT_EQ(head, QString::fromLatin1(c.near)) << c.text;
        EXPECT_EQ(rest, QString::fromLatin1(c.far)) << c.text;
    }
    EXPECT_EQ(SplitAtFirst(QStringLiteral("A/B"), u'/', nullptr, nullptr), 1);
}

// The result mirrors SplitAtFirst: it is 0 when nothing stands before the last separator, as in
// "=A", and 1 for "A=" although the piece after it is empty.
TEST(SintralText, SplitAtLast) {
    const SplitCase cases[] = {
        {.text = "3=AK=B!", .separator = '=', .result = 1, .near = "B!", .far = "3=AK"},
        {.text = "=A", .separator = '=', .result = 0, .near = "A", .far = ""},
        {.text = " AK ", .separator = '=', .result = -1, .near = "AK", .far = ""},
        {.text = "A=", .separator = '=', .result = 1, .near = "", .far = "A"},
    };
    for (const SplitCase& c : cases) {
        QString after = QStringLiteral("old");
        QString before = QStringLiteral("old");
        EXPECT_EQ(SplitAtLast(QString::fromLatin1(c.text), QChar::fromLatin1(c.separator), &before,
                              &after),
                  c.result)
            << c.text;
        EXPECT_EQ(after, QString::fromLatin1(c.near)) << c.text;
        EXPECT_EQ(before, QString::fromLatin1(c.far)) << c.text;
    }
}

// The code 1 means text is left behind the close bracket, 0 that nothing but blanks is left, and
// -1 that a bracket is missing, in which case inner and rest keep their values.
TEST(SintralText, BracketsAndGroups) {
    QString inner;
    QString rest;
    EXPECT_EQ(TakeBracketed(QStringLiteral("<2><5>R"), u'<', u'>', inner, rest), 1);
    EXPECT_EQ(inner, u"2");
    EXPECT_EQ(rest, u"<5>R");
    EXPECT_EQ(TakeBracketed(QStringLiteral("x<2> "), u'<', u'>', inner, rest), 0);
    EXPECT_EQ(inner, u"2");
    EXPECT_EQ(rest, u"");
    EXPECT_EQ(TakeBracketed(QStringLiteral(">a<"), u'<', u'>', inner, rest), 1);
    EXPECT_EQ(inner, u"") << "the close comes first";
    EXPECT_EQ(rest, u"a<");
    inner = rest = QStringLiteral("kept");
    EXPECT_EQ(TakeBracketed(QStringLiteral("<2"), u'<', u'>', inner, rest), -1);
    EXPECT_EQ(inner, u"kept");
    EXPECT_EQ(rest, u"kept");

    // One call removes just the innermost group, "(D)", so nested groups need one call for each
    // level.
    QString text = QStringLiteral("A(B(D))E");
    EXPECT_TRUE(RemoveParenGroup(text));
    EXPECT_EQ(text, u"A(B)E");
    text = QStringLiteral("A)B(");
    EXPECT_FALSE(RemoveParenGroup(text));
    EXPECT_EQ(text, u"A)B(");
}

TEST(SintralText, Numbers) {
    EXPECT_EQ(ParseDigits(u""), 0);
    EXPECT_EQ(ParseDigits(u"12"), 12);
    EXPECT_EQ(ParseDigits(u"1a"), -1);
    EXPECT_EQ(ParseDigits(u"-1"), -1);
    EXPECT_EQ(ParseDigits(u"\uff11"), -1) << "a digit, but not an ASCII one";
    EXPECT_EQ(ParseDigits(u"2147483647"), std::numeric_limits<int>::max());
    EXPECT_EQ(ParseDigits(u"2147483648"), -1);
    EXPECT_EQ(ParseDigits(u"99999999999999999999"), -1);

    EXPECT_EQ(ParseDecimal(QStringLiteral("7")), 7.0);
    EXPECT_EQ(ParseDecimal(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(ParseDecimal(QStringLiteral("12.25")), 12.25);
    EXPECT_EQ(ParseDecimal(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(ParseDecimal(QStringLiteral("12.")), 12.0);
    EXPECT_EQ(ParseDecimal(QStringLiteral("x")), -1.0);
    EXPECT_EQ(ParseDecimal(QStringLiteral("x.y")), -1.0);
    // The fraction counts as -1 tenth: 1 + (-1 / 10) = 0.9. A whole part that is no number gives
    // -1.0 outright, as "x.y" does above.
    EXPECT_EQ(ParseDecimal(QStringLiteral("1.x")), 0.9) << "the part that is no number counts -1";

    // 2.3 has no exact double, and 2.3 * 100.0 comes out just below 230, so cutting off the
    // fraction gives 229. Rounding would give 230 and fail here.
    EXPECT_EQ(TruncateToInt(ParseDecimal(QStringLiteral("2.3")) * 100.0), 229);
    EXPECT_EQ(TruncateToInt(ParseDecimal(QStringLiteral("0.45")) * 1000.0), 450);
    EXPECT_EQ(TruncateToInt(-2.5), -2);
    EXPECT_EQ(TruncateToInt(3e9), -1);
    EXPECT_EQ(TruncateToInt(std::nan("")), -1);
}

// TakeLineNumber takes the number off the line and trims what remains. No number gives 0, and a
// number too large for an int gives -1, yet its digits are removed all the same.
TEST(SintralText, LineNumbersAndEnds) {
    QString line = QStringLiteral("  120 SEND;");
    EXPECT_EQ(TakeLineNumber(line), 120);
    EXPECT_EQ(line, u"SEND;");
    line = QStringLiteral(" SEND ");
    EXPECT_EQ(TakeLineNumber(line), 0);
    EXPECT_EQ(line, u"SEND");
    line = QStringLiteral("99999999999 X");
    EXPECT_EQ(TakeLineNumber(line), -1);
    EXPECT_EQ(line, u"X");

    EXPECT_EQ(WithoutEnds(QStringLiteral("S:A;"), u"S:", u";"), u"A");
    EXPECT_EQ(WithoutEnds(QStringLiteral("A:S;;"), u"S:", u";"), u"A:S;");
}

// The callback gets a piece and the text still left, and returns false to stop, which ForEachPiece
// passes on as its own result. The double space yields no empty piece, but empty text still makes
// one call.
TEST(SintralText, PiecesUntilUsedUpOrStopped) {
    QStringList pieces;
    EXPECT_TRUE(ForEachPiece(QStringLiteral("a b  c"), u' ', [&](const QString& p, const QString&) {
        pieces << p;
        return true;
    }));
    EXPECT_EQ(pieces, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));

    QStringList lefts;
    EXPECT_FALSE(
        ForEachPiece(QStringLiteral("a/b/c"), u'/', [&](const QString&, const QString& left) {
            lefts << left;
            return left != u"b/c";
        }));
    EXPECT_EQ(lefts, (QStringList{u"b/c"_qs}));

    int calls = 0;
    ForEachPiece(QString(), u'/', [&](const QString& p, const QString&) {
        EXPECT_TRUE(p.isEmpty());
        return ++calls > 0;
    });
    EXPECT_EQ(calls, 1);
}

TEST(SintralText, LinesOfAFile) {
    const auto lines = DecodeStollLines("10 A\r\n20 B\n\n30 \xd6\xd0", 10);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<QString>{u"10 A"_qs, u"20 B"_qs, u""_qs, u"30 \u4e2d"_qs}));
    EXPECT_EQ(DecodeStollLines("A\n", 10)->size(), 1u) << "no line behind the last end";
    EXPECT_TRUE(DecodeStollLines("", 0)->empty());
    // The second argument caps the number of lines: two lines pass with 2, and with 1 the whole
    // text is refused rather than cut.
    EXPECT_TRUE(DecodeStollLines("A\nB", 2));
    EXPECT_FALSE(DecodeStollLines("A\nB", 1));
}

namespace {

SintralLineTable programTable() {
    SintralLineTable table;
    EXPECT_TRUE(
        table.AppendProgramText("10 START;\r\n"
                                "20 S:<1>A-B;\n"
                                "40 FBEG:LOOP1;\n"
                                "30 X\n"
                                "50 FBEG: LOOP1 ; second\n"
                                "60 FBEG:Loop2\n"));
    return table;
}

}  // namespace

TEST(SintralLineTable, FindsTheFirstLineAtOrAfterANumberInFileOrder) {
    const SintralLineTable table = programTable();
    struct Case {
        int number;
        int found;
        const char16_t* text;
    };
    const Case cases[] = {
        {.number = 0, .found = 10, .text = u"START;"},
        {.number = 11, .found = 20, .text = u"S:<1>A-B;"},
        {.number = 20, .found = 20, .text = u"S:<1>A-B;"},
        {.number = 21, .found = 40, .text = u"FBEG:LOOP1;"},
        {.number = 35, .found = 40, .text = u"FBEG:LOOP1;"},
        {.number = 41, .found = 50, .text = u"FBEG: LOOP1 ; second"},
        {.number = 60, .found = 60, .text = u"FBEG:Loop2"},
    };
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(table.FindLineAtOrAfter(c.number, &text), c.found) << c.number;
        EXPECT_EQ(text, QStringView(c.text)) << c.number;
    }
    QString text = QStringLiteral("kept");
    EXPECT_EQ(table.FindLineAtOrAfter(61, &text), -1);
    EXPECT_EQ(text, u"kept");
    EXPECT_EQ(table.GetLastLineNumber(), 60);
}

// Blanks and a semicolon around the name are ignored, but case is not. The first of two
// definitions wins, 40 over 50, and 0 means not found.
TEST(SintralLineTable, FindsFunctionsByExactName) {
    const SintralLineTable table = programTable();
    EXPECT_EQ(table.FindFunctionLine(QStringLiteral("LOOP1")), 40);
    EXPECT_EQ(table.FindFunctionLine(QStringLiteral(" LOOP1;")), 40);
    EXPECT_EQ(table.FindFunctionLine(QStringLiteral("loop1")), 0);
    EXPECT_EQ(table.FindFunctionLine(QStringLiteral("Loop2")), 60);
    EXPECT_EQ(table.FindFunctionLine(QStringLiteral("LOOP")), 0);
}

TEST(SintralLineTable, LoadsAndClears) {
    const QString path = vektest::scratchFolder() + QStringLiteral("/CMS301.P.sin");
    vektest::writeFile(path, "10 START;\n20 END\n");

    SintralLineTable table;
    EXPECT_FALSE(table.LoadProgramLines(vektest::scratchFolder() + QStringLiteral("/missing.sin")));
    EXPECT_EQ(table.GetLastLineNumber(), -1);
    ASSERT_TRUE(table.LoadProgramLines(path));
    ASSERT_TRUE(table.LoadProgramLines(path)) << "appends";
    EXPECT_EQ(table.LineCount(), 4u);

    EXPECT_TRUE(table.AppendProgramText("END"));
    EXPECT_EQ(table.GetLastLineNumber(), -1) << "the last line has no number";

    table.ClearProgramLines();
    EXPECT_EQ(table.LineCount(), 0u);
    EXPECT_EQ(table.FindLineAtOrAfter(0, nullptr), -1);
}

// A refused text leaves the table as it was. The limit includes the lines already there: MaxLines
// - 1 plus 2 is one too many, and neither of the two is kept.
TEST(SintralLineTable, RefusesFilesBeyondItsLimits) {
    SintralLineTable table;
    EXPECT_FALSE(table.AppendProgramText(QByteArray(SintralLineTable::MaxLines + 1, '\n')));
    EXPECT_EQ(table.LineCount(), 0u);
    ASSERT_TRUE(table.AppendProgramText(QByteArray(SintralLineTable::MaxLines - 1, '\n')));
    EXPECT_FALSE(table.AppendProgramText("1 A\n2 B\n")) << "together too many";
    EXPECT_EQ(table.LineCount(), SintralLineTable::MaxLines - 1);

    const QString path = vektest::scratchFolder() + QStringLiteral("/large.sin");
    vektest::writeFile(path, QByteArray(MaxStollFileBytes + 1, 'C'));
    EXPECT_FALSE(ReadStollFile(path));
}
