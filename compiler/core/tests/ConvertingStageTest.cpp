/*
 * Checks how CCompileCore::Convert turns rows with micro colours into the rows of a UWD item. A
 * test builds a CorePattern, edits its knit cells, function lines and UWD entries, passes it
 * through the fixture's Convert and reads the parts of the tagHcdBufferInfo, where rows behind an
 * expansion have moved on by the rows it inserted. A failure shows in the return value and in the
 * message boxes the test presenter gathers, so those are cleared before each test. The last test
 * calls the row and value predicates directly.
 */
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using compile::tagHcdBufferInfo;
using compiletest::CorePattern;

constexpr std::uint8_t kMicro = 125;

class ConvertingStage : public testing::Test {
protected:
    void SetUp() override { vektest::presenter().clear(); }

    // Rows 0 to 4 of a 12-needle pattern, the end mark in row 4; row 2
    // holds micro colour 125 at needles 3 and 4 from UWD item 5.
    static CorePattern MicroPattern(std::uint32_t height = 8) {
        CorePattern pattern(12, height);
        for (std::uint32_t row = 0; row < 5; ++row) {
            pattern.Knit(row, {1, 1, 1, 1, 1, 1});
        }
        pattern.Func(4, 20, 1, 1);
        pattern.Knit(2, {kMicro, kMicro}, 3);
        pattern.Func(2, 2, 1, 5);
        // A weave mode on the canvas row lets a test tell the UWD item's own value, 31, from one
        // merely carried over, 9, and from a cleared one, 0.
        pattern.Func(2, 14, 1, 9);
        return pattern;
    }

    bool Convert(CorePattern& pattern, tagHcdBufferInfo& output) {
        compile::CCompileCore core;
        return core.Convert(pattern.set, pattern.machine, pattern.options, output);
    }
};

TEST_F(ConvertingStage, APatternWithoutMacroColoursLeavesTheOutputEmpty) {
    CorePattern pattern(8, 4);
    pattern.Knit(0, {1, 2, 3});
    pattern.Func(1, 20, 1, 1);
    tagHcdBufferInfo output;
    // A pattern with nothing to expand is a success with no part filled, so the result alone does
    // not tell whether rows were converted.
    EXPECT_TRUE(Convert(pattern, output));
    for (const compile::tagDataBufferInfo& part : output.parts) {
        EXPECT_TRUE(part.IsEmpty());
    }
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

TEST_F(ConvertingStage, AMacroColourOnTheLastRowsOfALargePatternIsFound) {
    // Large enough to be looked through in bands side by side.
    CorePattern pattern(1024, 8192);
    pattern.Knit(0, {1}, 1023);
    pattern.Func(8191, 20, 1, 1);
    tagHcdBufferInfo output;
    ASSERT_TRUE(Convert(pattern, output));
    EXPECT_TRUE(output.parts[compile::KnitImageSlot].IsEmpty());

    // The only micro colour lies one row under the end mark, where a search that stopped short
    // would miss it. Its item has a single row, so nothing is inserted and the cell stays at row
    // 8190.
    pattern.Knit(8190, {kMicro}, 1000);
    pattern.Func(8190, 2, 1, 5);
    pattern.UwdFlag(5, 0, kMicro, 10);
    ASSERT_TRUE(Convert(pattern, output)) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_EQ(output.parts[compile::KnitImageSlot].GetAt(8190, 1000), 10);
}

TEST_F(ConvertingStage, AMicroRowBecomesTheRowsOfItsUwdItem) {
    CorePattern pattern = MicroPattern();
    // UWD row n turns 125 into 10 + n, so an output cell alone tells which UWD row made it.
    for (int uwdRow = 0; uwdRow < 4; ++uwdRow) {
        pattern.UwdFlag(5, uwdRow, kMicro, static_cast<std::uint8_t>(10 + uwdRow));
    }
    pattern.UwdValue(5, 1, 15, 1, 3);   // a yarn from the second UWD row on
    pattern.UwdValue(5, 0, 14, 1, 31);  // a weave mode on the first
    tagHcdBufferInfo output;
    ASSERT_TRUE(Convert(pattern, output)) << vektest::boxTextList().join(u'\n').toStdString();

    // Source rows 0 and 1 keep their places, row 2 becomes output rows 2 to 5, and source rows 3
    // and 4 move on by three to rows 6 and 7.
    const compile::tagDataBufferInfo& knit = output.parts[compile::KnitImageSlot];
    EXPECT_EQ(knit.width, 8u) << "the pattern's six needles, rounded up to four";
    EXPECT_EQ(knit.height, 256u);
    const auto row = [&](std::uint32_t r) {
        const std::span<const std::uint8_t> cells = knit.GetRowPtr(r);
        return std::vector<std::uint8_t>(cells.begin(), cells.begin() + 6);
    };
    EXPECT_EQ(row(1), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(row(2), (std::vector<std::uint8_t>{1, 1, 1, 10, 10, 1}));
    // Only the first expanded row keeps the plain cells of source row 2. The inserted rows hold
    // the micro cells alone, or the ones around them would be knitted again.
    EXPECT_EQ(row(3), (std::vector<std::uint8_t>{0, 0, 0, 11, 11, 0}));
    EXPECT_EQ(row(5), (std::vector<std::uint8_t>{0, 0, 0, 13, 13, 0}));
    EXPECT_EQ(row(6), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1})) << "source row 3";

    const auto item = [&](std::uint32_t r, std::uint32_t line, std::uint32_t index) {
        return pattern.FuncOf(output, r, line, index);
    };
    EXPECT_EQ(item(2, 1, 7), 0) << "the first expanded row stands for its source row";
    EXPECT_EQ(item(3, 1, 7), 1);
    EXPECT_EQ(item(5, 1, 7), 1);
    EXPECT_EQ(item(2, 14, 1), 31);
    EXPECT_EQ(item(3, 14, 1), 0) << "a yarn of the UWD row clears the weave mode";
    EXPECT_EQ(item(3, 15, 1), 3);
    EXPECT_EQ(item(2, 2, 1), 0) << "the UWD item is cleared";
    EXPECT_EQ(item(5, 4, 1), 1) << "the last UWD row without an end mark";
    EXPECT_EQ(item(4, 4, 1), 0);
    EXPECT_EQ(item(7, 20, 1), 1) << "the end mark on the last row written";
    EXPECT_EQ(row(8), (std::vector<std::uint8_t>(6, 0))) << "nothing above the end row";
}

TEST_F(ConvertingStage, AUwdEndMarkShortensTheExpansion) {
    CorePattern pattern = MicroPattern();
    for (int uwdRow = 0; uwdRow < 4; ++uwdRow) {
        pattern.UwdFlag(5, uwdRow, kMicro, 1);
    }
    // The UWD end mark includes its own row, so UWD rows 0 and 1 are used and rows 2 and 3 are
    // left out although they hold flags. Five source rows become six.
    pattern.UwdValue(5, 1, 20, 1, 1);
    tagHcdBufferInfo output;
    ASSERT_TRUE(Convert(pattern, output));
    EXPECT_EQ(pattern.FuncOf(output, 4, 20, 1), 0) << "row 4 is source row 3";
    EXPECT_EQ(pattern.FuncOf(output, 5, 20, 1), 1) << "two UWD rows, then source rows 3 and 4";
    EXPECT_EQ(pattern.FuncOf(output, 2, 4, 1), 0);
    EXPECT_EQ(pattern.FuncOf(output, 3, 4, 1), 0);
}

TEST_F(ConvertingStage, DeleteExpandEmptyLineDropsTheRowsThatExpandToNothing) {
    CorePattern pattern = MicroPattern();
    pattern.UwdFlag(5, 0, kMicro, 1);
    pattern.UwdFlag(5, 3, kMicro, 2);  // rows 1 and 2 of the item knit nothing
    pattern.options[compile::OptionDeleteExpandEmpty] = 1;
    tagHcdBufferInfo output;
    ASSERT_TRUE(Convert(pattern, output));
    const compile::tagDataBufferInfo& knit = output.parts[compile::KnitImageSlot];
    // UWD row 3 follows directly on UWD row 0, so its colour 2 lands on output row 3 instead of
    // row 5.
    EXPECT_EQ(knit.GetAt(3, 3), 2);
    EXPECT_EQ(pattern.FuncOf(output, 3, 1, 7), 1);
    EXPECT_EQ(pattern.FuncOf(output, 5, 20, 1), 1) << "five source rows and one inserted";
}

TEST_F(ConvertingStage, TheOutputGrowsBy128RowsPastAMultipleOf256) {
    // Of 255 source rows one expands: to two rows it gives 256 in all, which fit exactly; to three
    // it gives 257, and the height steps to 384.
    for (const auto& [uwdRows, height] : {std::pair{2, 256u}, std::pair{3, 384u}}) {
        // 254 source rows under the end mark, one of which expands.
        CorePattern pattern(4, 260);
        for (std::uint32_t row = 0; row < 255; ++row) {
            pattern.Knit(row, {1});
        }
        pattern.Func(254, 20, 1, 1);
        pattern.Knit(0, {kMicro});
        pattern.Func(0, 2, 1, 1);
        for (int uwdRow = 0; uwdRow < uwdRows; ++uwdRow) {
            pattern.UwdFlag(1, uwdRow, kMicro, 1);
        }
        tagHcdBufferInfo output;
        ASSERT_TRUE(Convert(pattern, output));
        EXPECT_EQ(output.parts[compile::KnitImageSlot].height, height) << uwdRows;
        EXPECT_EQ(output.parts[compile::FuncLineImageSlot].height, height) << uwdRows;
        // Source row 254 moves on by uwdRows - 1, to 255 or 256.
        EXPECT_EQ(pattern.FuncOf(output, 253 + static_cast<std::uint32_t>(uwdRows), 20, 1), 1);
    }
}

TEST_F(ConvertingStage, AFailureIsShownOnceAndReleasesTheOutput) {
    struct Case {
        const char* name;
        std::function<void(CorePattern&)> change;
        QString box;
    };
    for (const Case& c : {
             Case{.name = "no end mark",
            .change = [](CorePattern& p) { p.Func(4, 20, 1, 0); },
            .box = u"doesn't set end point.\n"
                   u"Mark the pattern's top row in the function line End Mark."_qs},
             Case{.name = "a second end mark outside a package",
             .change = [](CorePattern& p) { p.Func(6, 20, 1, 1); },
             .box = u"end point too much."_qs},
             Case{.name = "a micro colour without a UWD item",
             .change = [](CorePattern& p) { p.Func(2, 2, 1, 0); },
             .box = u"3 row package not found."_qs},
         }) {
        vektest::presenter().clear();
        CorePattern pattern = MicroPattern();
        pattern.UwdFlag(5, 0, kMicro, 1);
        c.change(pattern);
        tagHcdBufferInfo output;
        // Filling a part beforehand shows that a failure also releases what the output held before
        // the call.
        output.parts[3].Alloc(4);
        EXPECT_FALSE(Convert(pattern, output)) << c.name;
        EXPECT_EQ(vektest::boxTextList(), QStringList{c.box}) << c.name;
        EXPECT_TRUE(output.parts[3].IsEmpty()) << c.name;
    }
}

TEST(CompileCoreRows, BlankAndPlainRows) {
    compile::tagDataBufferInfo grid;
    grid.Create(3, 3, 0);
    for (std::uint32_t column = 0; column < 3; ++column) {
        // Blank and plain are not opposites: row 1 with 255, 0, 0 is blank but not plain, and row
        // 2 with 15, 199, 251 is plain but not blank.
        grid.SetAt(1, column, column == 0 ? 255 : 0);
        grid.SetAt(2, column, std::array<std::uint8_t, 3>{15, 199, 251}[column]);
    }
    EXPECT_TRUE(compile::ConvertingStage::IsRowBlank(grid, 0));
    EXPECT_TRUE(compile::ConvertingStage::IsRowBlank(grid, 1));
    EXPECT_FALSE(compile::ConvertingStage::IsRowBlank(grid, 2));
    EXPECT_FALSE(compile::ConvertingStage::IsRowPlain(grid, 1));
    EXPECT_TRUE(compile::ConvertingStage::IsRowPlain(grid, 2));
    EXPECT_TRUE(compile::ConvertingStage::IsWeaveModeValue(172));
    EXPECT_FALSE(compile::ConvertingStage::IsWeaveModeValue(101));
}

}  // namespace
