/*
 * Follows a jacquard file from its text to the needles the converter asks for. Patterns with
 * repeat counts are expanded, lines are split into their parts, and the lines are packed into a
 * PAT image, which a map then unpacks to find the first and last coded needle of a row. The image
 * holds two needles a byte, begins with a header that takes the place of row 0, and numbers its
 * rows from the last line of the text upwards. Trimming then narrows such an image in place.
 */
#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/JacquardPattern.h"
#include "compiler/convert/stoll/PatImage.h"
#include "compiler/tests/TestBytes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using namespace compile::stoll;

namespace {

StollJacquardFile readText(const QByteArray& text) {
    StollJacquardFile file;
    EXPECT_EQ(file.ReadJacquardText(text), 0) << text.constData();
    return file;
}

// If no image can be built this gives empty bytes, so a test fails on the comparison and not on
// reading an empty optional.
Bytes imageOf(const QByteArray& text) {
    return readText(text).BuildPatImage().value_or(Bytes{});
}

// A jacquard file of `rows` lines, each `width` needles of '.' with the
// symbol `symbol` at needle `needle` of the rows `first` to `last` (PAT rows,
// 1 = the last line).
QByteArray jacquardText(int width, int rows, int needle, char symbol, int first, int last) {
    QByteArray text;
    for (int line = 1; line <= rows; ++line) {
        const int patRow = rows - line + 1;
        QByteArray pattern(width, '.');
        if (patRow >= first && patRow <= last) {
            pattern[needle - 1] = symbol;
        }
        // The '-' has to close the pattern: a first line without it counts as 0 needles wide.
        text += QByteArray::number(line * 10) + ' ' + pattern + "-\n";
    }
    return text;
}

}  // namespace

TEST(JacquardPattern, Expansion) {
    struct Case {
        const char* text;
        int result;
        const char* symbols;
    };
    // The result is the number of symbols added, or -1. A bracket without a count repeats 0 times,
    // a count at the end has nothing to repeat, and a stray ')' is passed over. An unclosed
    // bracket or too great a width fails but keeps what was added before it, such as the A of A(B.
    // The nested nines ask for 9 to the fifth power, 59049 symbols.
    const Case cases[] = {
        {.text = "3A2B", .result = 5, .symbols = "AAABB"},
        {.text = "2(AB)C", .result = 5, .symbols = "ABABC"},
        {.text = "2(A3(B))", .result = 8, .symbols = "ABBBABBB"},
        {.text = "(AB)", .result = 0, .symbols = ""},
        {.text = "A2", .result = 1, .symbols = "A"},
        {.text = "0A", .result = 0, .symbols = ""},
        {.text = " 2 A B ", .result = 3, .symbols = "AAB"},
        {.text = "A)B", .result = 2, .symbols = "AB"},
        {.text = "A(B", .result = -1, .symbols = "A"},
        {.text = "A2(B(C)D", .result = -1, .symbols = "A"},
        {.text = "A8000B", .result = -1, .symbols = "A"},
        {.text = "9(9(9(9(9(A)))))", .result = -1, .symbols = ""},
    };
    for (const Case& c : cases) {
        // The X shows that the expansion appends to the string and does not replace it.
        QString out = QStringLiteral("X");
        EXPECT_EQ(ExpandJacquardPattern(QString::fromLatin1(c.text), out), c.result) << c.text;
        EXPECT_EQ(out, u'X' + QString::fromLatin1(c.symbols)) << c.text;
    }
    // 7999 needles just fit, while 3 times 2667 is 8001 and fails. A second argument sets a
    // smaller limit, here 2 for a pattern of 3.
    EXPECT_EQ(MeasureJacquardPattern(u"7999A"), MaxJacquardWidth);
    EXPECT_EQ(MeasureJacquardPattern(u"3(2667A)"), -1);
    EXPECT_EQ(MeasureJacquardPattern(u"ABC", 2), -1);
}

TEST(StollJacquardFile, SplitsLinesAndFindsRuns) {
    const StollJacquardFile file = readText("10 AB-..YY..=3\n20 A.-YY\n20 .A-Y\n");
    ASSERT_EQ(file.Lines().size(), 3u);
    // The text after '-' is cut one character before the '=', so ..YY..=3 gives ..YY. and .=3.
    EXPECT_EQ(file.Lines()[0],
              (JAC_EXTLINE{
                  .LineNo = 10, .Pattern = u"AB"_qs, .Pattern2 = u"..YY."_qs, .Extra = u".=3"_qs}));
    EXPECT_EQ(file.Lines()[1].Pattern2, u"YY");
    EXPECT_TRUE(file.Lines()[1].Extra.isEmpty());

    int first = 0;
    int last = 0;
    EXPECT_EQ(file.FindJacquardRun(10, u'Y', first, last), 0);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(file.FindJacquardRun(20, u'Y', first, last), 0) << "the first line numbered 20";
    // The second line numbered 20 would give 1 here.
    EXPECT_EQ(last, 2);
    EXPECT_EQ(file.FindJacquardRun(10, u'A', first, last), -1);
    EXPECT_EQ(file.FindJacquardRun(30, u'Y', first, last), -1);

    // Counts from the end of the file beginning with 1, so the first of three lines is 3.
    EXPECT_EQ(file.FindJacquardLineFromEnd(20), 1) << "the last line numbered 20";
    EXPECT_EQ(file.FindJacquardLineFromEnd(10), 3);
    EXPECT_EQ(file.FindJacquardLineFromEnd(30), -1);
}

TEST(StollJacquardFile, ThePatImageHoldsTheLastLineFirst) {
    const Bytes image = imageOf("10 AY-\n20 ..-\n30 HO-\n");
    // Rows are 4 bytes even for 2 needles, so the header never covers row 1.
    EXPECT_EQ(image, (Bytes{2, 0, 3, 0, 0x34, 0, 0, 0, 0, 0, 0, 0, 0x12, 0, 0, 0}));

    const Bytes unknown = imageOf("10 A#Y-\n");
    // An unknown symbol becomes 0xF, so A#Y is packed as 1, F, 2 and an unused 0.
    EXPECT_EQ(Bytes(unknown.begin() + 4, unknown.begin() + 6), (Bytes{0x1F, 0x20}));

    EXPECT_FALSE(StollJacquardFile().BuildPatImage()) << "nothing read";
    // Unlike a file that was never read, an empty text gives an image: a header of width 0 and
    // height 0.
    EXPECT_EQ(imageOf(""), (Bytes{0, 0, 0, 0}));
}

TEST(StollJacquardFile, RefusesFilesThatMakeNoImage) {
    // Repeated as often as whole rows fit the largest image, this still fails, because the header
    // needs the room of one more row.
    const QByteArray wide = "1 7999A-\n";
    const QByteArray texts[] = {
        "10 A(B-\n",         // the width cannot be measured
        "10 AB-\n20 A-\n",   // rows of two widths
        "10 AB\n",           // a first line without '-' is 0 needles wide
        "10 AB-\n\n",        // a blank line
        "10 AB-\n20 (A-\n",  // an unmatched bracket cuts the row short
        QByteArray(StollJacquardFile::MaxLines + 1, '\n'),
        wide.repeated(static_cast<qsizetype>(StollJacquardFile::MaxPatImageBytes /
                                             PatRowBytes(MaxJacquardWidth))),
    };
    for (const QByteArray& text : texts) {
        StollJacquardFile file;
        EXPECT_EQ(file.ReadJacquardText(text), -3) << text.left(20).constData();
        // After a refusal nothing half-read may be left to build an image from.
        EXPECT_TRUE(file.Lines().empty());
        EXPECT_FALSE(file.BuildPatImage());
    }
    // Exactly the greatest number of lines is still accepted. These blank lines agree with each
    // other in width, while a blank line after AB does not.
    StollJacquardFile file;
    EXPECT_EQ(file.ReadJacquardText(QByteArray(StollJacquardFile::MaxLines, '\n')), 0);
}

TEST(StollJacquardFile, ReadsAFile) {
    const QString path = vektest::scratchFolder() + QStringLiteral("/P.jac");
    vektest::writeFile(path, "10 2(AB)-\r\n20 4.-\r\n");

    StollJacquardFile file;
    EXPECT_EQ(file.ReadJacquardFile(vektest::scratchFolder() + QStringLiteral("/missing.jac")), -1);
    ASSERT_EQ(file.ReadJacquardFile(path), 0);
    EXPECT_EQ(file.Lines().size(), 2u);
    // Both lines are 4 needles wide in spite of the carriage returns. Two rows and the header row
    // make 3 times 4 bytes.
    EXPECT_EQ(file.BuildPatImage()->size(), 3 * PatMinRowBytes);
}

TEST(JacquardMap, FindsTheCodedNeedlesOfARow) {
    const JacquardMap map =
        JacquardMap::UnpackJacquardMap(imageOf("10 .A...-\n20 .....-\n30 Y...H-\n"));
    EXPECT_EQ(map.Width(), 5);
    EXPECT_EQ(map.Height(), 3);
    // Cells cover the full row bytes and not just the 5 needles: 3 rows of 4 bytes with two
    // needles each are 24.
    EXPECT_EQ(map.CellCount(), 3 * 2 * PatMinRowBytes);
    EXPECT_EQ(map.GetJacquardRowFirstNeedle(1), 1);
    EXPECT_EQ(map.GetJacquardRowLastNeedle(1), 5);
    // The errors differ: -3 is a row without a coded needle, -2 a row number outside 1 to the
    // height, and -1 a map without cells.
    EXPECT_EQ(map.GetJacquardRowFirstNeedle(2), -3);
    EXPECT_EQ(map.GetJacquardRowLastNeedle(3), 2);
    EXPECT_EQ(map.GetJacquardRowFirstNeedle(0), -2);
    EXPECT_EQ(map.GetJacquardRowLastNeedle(4), -2);

    EXPECT_EQ(JacquardMap().GetJacquardRowFirstNeedle(1), -1);
    EXPECT_EQ(JacquardMap::UnpackJacquardMap(imageOf("10 -\n")).GetJacquardRowLastNeedle(1), -1);
    // The header claims two rows of a file that holds one.
    const JacquardMap broken = JacquardMap::UnpackJacquardMap(Bytes{5, 0, 2, 0, 1, 2, 3, 4});
    EXPECT_EQ(broken.CellCount(), 0u);
    EXPECT_EQ(broken.GetJacquardRowFirstNeedle(1), -1);
}

TEST(PatImage, TrimmingKeepsTheBytesThatRowsSevenAndUpUse) {
    // Needle 11 (byte 6) in row 7 and up, needle 20 only in rows 1 to 6.
    QByteArray text = jacquardText(20, 9, 11, 'A', 7, 9);
    Bytes image = imageOf(text);
    // Set by hand because the helper codes one needle over one range of rows. Rows are 10 bytes
    // here, and the low half of byte 9 is needle 20.
    for (int row = 1; row <= 6; ++row) {
        image[static_cast<std::size_t>(row) * 10 + 9] = 0x01;
    }
    TrimPatWidth(image);
    // Needle 11 is in the sixth byte of its row, so rows shrink from 10 bytes to 6, which is 12
    // needles. The header row shrinks with them, giving 10 rows for a height of 9.
    ASSERT_EQ(image.size(), 10u * 6);
    EXPECT_EQ(ReadPatShape(image)->width, 12);
    EXPECT_EQ(ReadPatShape(image)->height, 9);
    EXPECT_EQ(image[7 * 6 + 5], 0x10);
    EXPECT_EQ(image[1 * 6 + 5], 0x00);

    Bytes narrow = imageOf(jacquardText(4, 8, 1, 'A', 1, 8));
    TrimPatWidth(narrow);
    EXPECT_EQ(narrow.size(), 9 * PatMinRowBytes) << "never below the header's 4 bytes";
    // The new width is twice the row bytes, so it can also grow, here from 4 to 8.
    EXPECT_EQ(ReadPatShape(narrow)->width, 8);

    Bytes few = imageOf(jacquardText(20, 3, 20, 'A', 1, 3));
    TrimPatWidth(few);
    EXPECT_EQ(few.size(), 4 * PatMinRowBytes) << "fewer than 7 rows widen nothing";

    // The header claims more rows than the bytes hold, and such an image is left untouched.
    Bytes broken{20, 0, 9, 0, 1};
    TrimPatWidth(broken);
    EXPECT_EQ(broken, (Bytes{20, 0, 9, 0, 1}));

    // Twice its row bytes would not fit the header's width.
    Bytes tooWide(PatRowBytes(MaxPatWidth + 1), 0x11);
    WritePatHeader(tooWide, MaxPatWidth + 1, 0);
    const Bytes kept = tooWide;
    TrimPatWidth(tooWide);
    EXPECT_EQ(tooWide, kept);
}
