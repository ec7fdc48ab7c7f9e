/*
 * Draws package definitions into the rows above a small pattern's end row and checks how the
 * compile core reads them and expands package colours in the rows below. Drawn paints a definition
 * and Pattern supplies the stitches it goes over. The reading tests bind the records, measure the
 * pattern and check the end point before reading, then look at the package table or at the error's
 * text. The expansion tests run a whole conversion through the fixture, which holds the output,
 * and compare knit rows, function items and the boxes shown. Row numbers in these tests count from
 * 0, while most messages print the row plus one.
 */
#include "compiler/errors/CompileException.h"
#include "compiler/tests/CoreFixture.h"
#include "compiler/tests/PackageRecords.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using compile::tagHcdBufferInfo;
using compiletest::CorePattern;

using compiletest::kPackageA;
using compiletest::kPackageB;
constexpr std::uint8_t kC = 132;
// Knitted beside a package's body row, left or right of its columns, this tells from which side
// the package is worked. Draw does not place it, so tests add it after drawing.
constexpr std::uint8_t kSideMark = 254;
constexpr std::uint32_t kPackageExpansionEndRow = 4;
// Directly above the end row at 4, so a definition drawn here cannot overlap the plain stitches.
constexpr std::uint32_t kFirst = 5;

// A package as the designer draws it above the end row: the colour row,
// two free rows, the body rows, two free rows, the marker row and, when
// given, the cycle and row-step rows; function line 1 item 3 on all of them.
struct Drawn {
    std::uint32_t first = kFirst;
    std::uint32_t column = 2;
    // One entry for each column, so a colour may repeat. It sets how many cells Draw takes from
    // each body row and from the cycles and row steps, which must not be shorter.
    std::vector<std::uint8_t> colours{};
    std::vector<std::vector<std::uint8_t>> body{};  // from the bottom, one cell per colour
    // Its last digit has to agree with the number of different colours: 1 suits three columns of
    // one colour, and 203 suits three different colours.
    std::uint8_t marker = 1;
    std::vector<std::uint8_t> cycles{};
    // Give these together with cycles: they are knitted two rows above the marker whether or not
    // there is a cycle row, and the end row counts one row for each of the two.
    std::vector<std::uint8_t> rowSteps{};
    std::vector<std::uint8_t> keys{};   // function line 1 item 4 of each body row
    std::vector<std::uint8_t> steps{};  // function line 1 item 5 of each body row

    // Three rows lie below the body and two free rows above it, so one body row with first at 5
    // puts the marker on 5 + 3 + 1 + 2 = 11.
    std::uint32_t MarkerRow() const {
        return first + 3 + static_cast<std::uint32_t>(body.size()) + 2;
    }
    // Draws it; the row after it.
    std::uint32_t Draw(CorePattern& pattern) const {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const auto at = column + static_cast<std::uint32_t>(i);
            pattern.Knit(first, {colours[i]}, at);
            pattern.Knit(MarkerRow(), {marker}, at);
            if (!cycles.empty()) {
                pattern.Knit(MarkerRow() + 1, {cycles[i]}, at);
            }
            if (!rowSteps.empty()) {
                pattern.Knit(MarkerRow() + 2, {rowSteps[i]}, at);
            }
            for (std::size_t row = 0; row < body.size(); ++row) {
                pattern.Knit(first + 3 + static_cast<std::uint32_t>(row), {body[row][i]}, at);
            }
        }
        // Lists of keys or steps shorter than the body are allowed; the rows they do not reach get
        // 0.
        for (std::size_t row = 0; row < body.size(); ++row) {
            const std::uint32_t at = first + 3 + static_cast<std::uint32_t>(row);
            pattern.Func(at, 1, 4, row < keys.size() ? keys[row] : 0);
            pattern.Func(at, 1, 5, row < steps.size() ? steps[row] : 0);
        }
        // The end is exclusive. With first at 5, one body row and neither optional row it is 12,
        // which makes a definition of seven rows; cycles and row steps add one each.
        const std::uint32_t end =
            MarkerRow() + 1 + (cycles.empty() ? 0 : 1) + (rowSteps.empty() ? 0 : 1);
        // The free rows are marked too, since it is this unbroken stretch of item 3 that holds the
        // definition together. Two definitions need an unmarked row between them.
        for (std::uint32_t row = first; row < end; ++row) {
            pattern.Func(row, 1, 3, 1);
        }
        return end;
    }
};

// Rows 0 to 4 of plain stitches under the end mark, room for packages above.
CorePattern Pattern(std::uint32_t width = 12, std::uint32_t height = 40) {
    // The stitches below are twelve cells wide whatever the width, so in a wider pattern the cells
    // beyond them are left as CorePattern made them.
    CorePattern pattern(width, height);
    for (std::uint32_t row = 0; row <= kPackageExpansionEndRow; ++row) {
        pattern.Knit(row, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    }
    // The end mark. Conversion moves it up by as many rows as it adds, so tests look for it in the
    // output to count the added rows.
    pattern.Func(kPackageExpansionEndRow, 20, 1, 1);
    return pattern;
}

// The message of the package error that reading the pattern's packages
// raises; empty when they are read.
std::string ReadingError(CorePattern& pattern) {
    // A new core for each call, so no package read earlier counts towards the table. The built-in
    // package is not defined here.
    compile::CCompileCore core;
    core.BindRecords(pattern.set, pattern.machine, pattern.options, false);
    core.MeasurePattern();
    core.CheckEndPoint();
    // The preparing steps stay outside the try: an exception from them fails the test instead of
    // passing for a package error.
    try {
        core.Converting().ReadPackageDefinitions();
    } catch (const compile::CCompileException& failure) {
        return failure.message().toStdString();
    }
    return {};
}

// Each test gets a new fixture and so a new output, but a test that converts several times reuses
// it. After a failed conversion the tests look at the boxes and leave the output alone.
class PackageExpansion : public testing::Test {
protected:
    // Boxes outlive a test, so those of earlier ones are dropped first. Tests that expect boxes
    // from several conversions clear them again in between.
    void SetUp() override { vektest::presenter().clear(); }

    bool Convert(CorePattern& pattern) {
        compile::CCompileCore core;
        return core.Convert(pattern.set, pattern.machine, pattern.options, output);
    }
    // Copies the first cells of an output row. The width must not exceed the row's; the default 8
    // fits the patterns of 12.
    std::vector<std::uint8_t> KnitRow(std::uint32_t row, std::size_t width = 8) const {
        const std::span<const std::uint8_t> cells =
            output.parts[compile::KnitImageSlot].GetRowPtr(row);
        return {cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(width)};
    }

    tagHcdBufferInfo output;
};

TEST(PackageReading, ReadsTheDefinitionsAboveTheEndRow) {
    CorePattern pattern = Pattern();
    const std::uint32_t next = Drawn{.colours = {kPackageA}, .body = {{11}}}.Draw(pattern);
    ASSERT_EQ(next - kFirst, 7u) << "the shortest definition";
    // Starting at next + 1 leaves row 12 unmarked, so the reader sees two definitions, not one
    // long one.
    Drawn{.first = next + 1,
          .colours = {kPackageA, kPackageB, kC},
          .body = {{1, 2, 3}},
          .marker = 203}
        .Draw(pattern);
    compile::CCompileCore core;
    core.BindRecords(pattern.set, pattern.machine, pattern.options, false);
    core.MeasurePattern();
    core.CheckEndPoint();
    core.Converting().ReadPackageDefinitions();
    // Called after the reading, which is why the built-in package follows the two drawn ones.
    core.Converting().DefineFixedPackage();

    const std::vector<compile::tagPackageDefinition>& packages = core.Converting().Packages();
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(packages[0].firstRow, kFirst);
    EXPECT_EQ(packages[0].colourCount, 1);
    ASSERT_EQ(packages[0].columns.size(), 1u);
    ASSERT_EQ(packages[0].columns[0].actions.size(), 1u);
    EXPECT_EQ(packages[0].columns[0].actions[0].knit, 11);
    // The offset counts from the definition's first row: the body begins on row 8, and 8 - 5 = 3.
    EXPECT_EQ(packages[0].columns[0].actions[0].rowOffset, 3);
    EXPECT_EQ(packages[1].colourCount, 3);
    // The marker 203 gives both values: 2 as the mode digit and 3 as the number of colours.
    EXPECT_EQ(packages[1].modeDigit, 2);
    EXPECT_EQ(packages[1].colours, (std::vector<std::uint8_t>{kPackageA, kPackageB, kC}));
    EXPECT_EQ(packages[2].kind, 2) << "the built-in package comes last";
    EXPECT_EQ(packages[2].colours.size(), 8u);
}

// Each case breaks one rule of a definition and compares the whole message, position included. The
// first two cases print the first row as it is, 5; the later ones print the row plus one, so
// marker row 11 appears as 12.
TEST(PackageReading, ADefinitionThatCannotBeReadNamesWhere) {
    struct Case {
        const char* name;
        std::function<void(CorePattern&)> draw;
        std::string error;
    };
    // The unbroken definition, read after the loop to show that the same base pattern gives no
    // error by itself.
    const Drawn one{.colours = {kPackageA}, .body = {{11}}};  // marker row 11
    for (const Case& c : {
             Case{.name = "six rows",
            .draw =
                      [](CorePattern& p) {
                          // Six marked rows are one short of the shortest definition, which has
                          // seven.
                          for (std::uint32_t row = kFirst; row < kFirst + 6; ++row) {
                              p.Func(row, 1, 3, 1);
                          }
                      },
            .error = "5 row 0 col package err."},
             Case{.name = "no marker row",
             .draw =
                      [](CorePattern& p) {
                          // Eight rows are long enough, so this gets past the length rule and
                          // fails for want of a marker.
                          for (std::uint32_t row = kFirst; row < kFirst + 8; ++row) {
                              p.Knit(row, {row == kFirst ? kPackageA : std::uint8_t{9}}, 2);
                              p.Func(row, 1, 3, 1);
                          }
                      },
             .error = "5 row 2 col package err."},
             Case{.name = "another marker in a later column",
             .draw =
                      [](CorePattern& p) {
                          Drawn{.colours = {kPackageA, kPackageA}, .body = {{1, 1}}}.Draw(p);
                          p.Knit(11, {2}, 3);
                      },
             .error = "12 row 3 col package err."},
             Case{.name = "a marker for another number of colours",
             .draw =
                      [](CorePattern& p) {
                          // The marker stays at its default of 1 while the columns hold two
                          // different colours. Column 4 is printed as 5.
                          Drawn{.column = 4, .colours = {kPackageA, kPackageB}, .body = {{1, 1}}}
                              .Draw(p);
                      },
             .error = "12 row 5 col package err."},
             Case{.name = "a cycle above 3",
             .draw =
                      [](CorePattern& p) {
                          Drawn{.colours = {kPackageA}, .body = {{1}}, .cycles = {4}}.Draw(p);
                      },
             .error = "12 row 3 col package cycle err."},
             Case{.name = "two cycles of one colour",
             .draw =
                      [](CorePattern& p) {
                          // A colour may have one column with a cycle. Columns 2 and 4 both have
                          // one here, and the message names the second, 4, as 5.
                          Drawn{.colours = {kPackageA, kPackageA, kPackageA},
                                .body = {{1, 1, 1}},
                                .cycles = {1, 0, 2}}
                              .Draw(p);
                      },
             .error = "12 row 5 col package cycle err."},
             Case{.name = "a step ending in 0",
             .draw =
                      [](CorePattern& p) {
                          // The step belongs to body row 8, which the message prints as 9.
                          Drawn{.colours = {kPackageA}, .body = {{1}}, .steps = {20}}.Draw(p);
                      },
             .error = "9 row 3 col package err."},
             Case{.name = "one key marked on both sides",
             .draw =
                      [](CorePattern& p) {
                          // Both body rows have key 1, but row 8 is marked on the left and row 9
                          // on the right. The clash shows at the second, printed as 10.
                          Drawn{.colours = {kPackageA}, .body = {{1}, {1}}, .keys = {1, 1}}.Draw(p);
                          p.Knit(8, {kSideMark}, 1);
                          p.Knit(9, {kSideMark}, 3);
                      },
             .error = "10 row package direction not match."},
         }) {
        CorePattern pattern = Pattern();
        c.draw(pattern);
        EXPECT_EQ(ReadingError(pattern), c.error) << c.name;
    }
    CorePattern pattern = Pattern();
    one.Draw(pattern);
    EXPECT_EQ(ReadingError(pattern), "");
}

TEST(PackageReading, TheTableKeepsItsLastPlaceForTheBuiltInPackage) {
    // Seven rows of definition and one unmarked row to keep it apart from the next.
    constexpr std::uint32_t kRows = 8;
    // The table has 64 places. 63 drawn packages leave the last one free, and the 64th is refused
    // while reading, before the built-in package is defined.
    for (const auto& [userPackages, error] :
         {std::pair{63u, ""}, std::pair{64u, "package out of range."}}) {
        CorePattern pattern = Pattern(12, kFirst + userPackages * kRows);
        for (std::uint32_t package = 0; package < userPackages; ++package) {
            Drawn{.first = kFirst + package * kRows, .colours = {kPackageA}, .body = {{1}}}.Draw(
                pattern);
        }
        EXPECT_EQ(ReadingError(pattern), error) << userPackages;
    }
}

// Source row 1 becomes rows 1 to 3, so source row 2 lands on 4 and the end mark moves from 4 to 6.
// The two added rows are empty outside the run, and the yarn stays on the source row alone.
TEST_F(PackageExpansion, TheBuiltInPackageKnitsThreeRowsOfItsColour) {
    CorePattern pattern = Pattern();
    pattern.Knit(1, {191, 191, 191, 191}, 2);
    pattern.Func(1, 15, 1, 5);
    pattern.options[compile::Option191To198] = 0;
    ASSERT_TRUE(Convert(pattern)) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_EQ(KnitRow(0), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(KnitRow(1), (std::vector<std::uint8_t>{1, 1, 8, 8, 8, 8, 1, 1}));
    EXPECT_EQ(KnitRow(2), (std::vector<std::uint8_t>{0, 0, 21, 21, 21, 21, 0, 0}));
    EXPECT_EQ(KnitRow(3), (std::vector<std::uint8_t>{0, 0, 41, 41, 41, 41, 0, 0}));
    EXPECT_EQ(KnitRow(4), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1}));
    const auto item = [&](std::uint32_t row, std::uint32_t line, std::uint32_t index) {
        return pattern.FuncOf(output, row, line, index);
    };
    EXPECT_EQ(item(1, 3, 1), 0);
    EXPECT_EQ(item(1, 15, 1), 5) << "the source row's yarn";
    EXPECT_EQ(item(1, 1, 7), 0);
    for (const std::uint32_t row : {2u, 3u}) {
        EXPECT_EQ(item(row, 3, 1), 1) << row;
        EXPECT_EQ(item(row, 22, 1), 1) << row;
        EXPECT_EQ(item(row, 4, 1), 1) << row;
        EXPECT_EQ(item(row, 1, 7), 1) << row;
        EXPECT_EQ(item(row, 15, 1), 0) << row;
    }
    EXPECT_EQ(item(6, 20, 1), 1);
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

TEST_F(PackageExpansion, CompileOption21ChoosesTheBuiltInPackagesFirstRow) {
    for (const auto& [option, colour] :
         {std::pair{1, 10}, {2, 9}, {3, 1}, {4, 3}, {5, 2}, {7, 1}}) {
        CorePattern pattern = Pattern();
        pattern.Knit(1, {195, 195}, 2);
        pattern.options[compile::Option191To198] = option;
        ASSERT_TRUE(Convert(pattern)) << option;
        EXPECT_EQ(KnitRow(1)[2], colour) << option;
        EXPECT_EQ(KnitRow(2)[2], 195 - 144) << option;
        EXPECT_EQ(KnitRow(3)[2], 195 - 164) << option;
        EXPECT_EQ(pattern.FuncOf(output, 2, 4, 1), option <= 2 ? 1 : 0) << option;
    }
}

// With cycle 3 the run must be exactly as long as the package is wide. With cycle 1 in the middle
// of three columns, the outer two are fixed, so a run of one cell is too short.
TEST_F(PackageExpansion, ARunMustFitAPackagesFixedColumns) {
    struct Case {
        const char* name;
        Drawn package;
        std::uint8_t runLength;
        QString box;
    };
    for (const Case& c : {
             Case{.name = "cycle 3 on a run of another length",
            .package = {.colours = {kPackageA}, .body = {{5}}, .cycles = {3}},
            .runLength = 2,
            .box = u"2 row 2 col package fixed err."_qs},
             Case{.name = "cycle 3 on a run of its length",
             .package = {.colours = {kPackageA}, .body = {{5}}, .cycles = {3}},
             .runLength = 1,
             .box = {}},
             Case{.name = "shorter than the fixed columns",
             .package = {.colours = {kPackageA, kPackageA, kPackageA},
                        .body = {{5, 6, 7}},
                        .cycles = {0, 1, 0}},
             .runLength = 1,
             .box = u"2 row 2 col package err."_qs},
         }) {
        vektest::presenter().clear();
        CorePattern pattern = Pattern();
        c.package.Draw(pattern);
        pattern.Knit(1, std::vector<std::uint8_t>(c.runLength, kPackageA), 2);
        EXPECT_EQ(Convert(pattern), c.box.isEmpty()) << c.name;
        EXPECT_EQ(vektest::boxTextList(), c.box.isEmpty() ? QStringList{} : QStringList{c.box})
            << c.name;
    }
}

// Body rows with different keys are alternatives, not stacked rows, so nothing is added. Key 1
// knits 11 and key 2 knits 12; the third row starts again at key 1, and both runs of a row take
// the same key.
TEST_F(PackageExpansion, WithOption44SuccessiveRowsTakeThePackagesKeysInTurn) {
    CorePattern pattern = Pattern();
    Drawn{.colours = {kPackageA}, .body = {{11}, {12}}, .cycles = {1}, .keys = {1, 2}}.Draw(
        pattern);
    for (std::uint32_t row = 1; row <= 3; ++row) {
        pattern.Knit(row, {kPackageA, kPackageA, 1, 1, kPackageA}, 2);
    }
    pattern.options[compile::OptionAutoPackagePage] = 1;
    ASSERT_TRUE(Convert(pattern)) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_EQ(KnitRow(1), (std::vector<std::uint8_t>{1, 1, 11, 11, 1, 1, 11, 1}));
    EXPECT_EQ(KnitRow(2), (std::vector<std::uint8_t>{1, 1, 12, 12, 1, 1, 12, 1}));
    EXPECT_EQ(KnitRow(3), (std::vector<std::uint8_t>{1, 1, 11, 11, 1, 1, 11, 1}));
    EXPECT_EQ(KnitRow(4), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1}));
}

// With the marks on the left, each run to the right starts one row higher. Two body rows and one
// stair turn source row 1 into three rows, and the plain 5 goes up with the run it precedes.
TEST_F(PackageExpansion, ASidedPackageClimbsAStaircaseFromItsSide) {
    CorePattern pattern = Pattern();
    const Drawn sided{.column = 3, .colours = {kPackageA}, .body = {{11}, {12}}, .cycles = {1}};
    sided.Draw(pattern);
    pattern.Knit(8, {kSideMark}, 2);
    pattern.Knit(9, {kSideMark}, 2);
    pattern.Knit(1, {kPackageA, kPackageA, 0, 5, kPackageA, kPackageA, 0, 0});
    ASSERT_TRUE(Convert(pattern)) << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_EQ(KnitRow(1), (std::vector<std::uint8_t>{11, 11, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(KnitRow(2), (std::vector<std::uint8_t>{12, 12, 0, 5, 11, 11, 0, 0}));
    EXPECT_EQ(KnitRow(3), (std::vector<std::uint8_t>{0, 0, 0, 0, 12, 12, 0, 0}));
    EXPECT_EQ(KnitRow(4), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 1}));

    vektest::presenter().clear();
    // Package B is marked on its right, at column 4. Row 1 then holds runs of both sides, which
    // cannot share one staircase, so the conversion is refused.
    Drawn{.first = 20, .column = 3, .colours = {kPackageB}, .body = {{13}}, .cycles = {1}}.Draw(
        pattern);
    pattern.Knit(23, {kSideMark}, 4);
    pattern.Knit(1, {kPackageB}, 7);
    EXPECT_FALSE(Convert(pattern));
    EXPECT_EQ(vektest::boxTextList(), QStringList{u"2 row package direction not match."_qs});
}

TEST_F(PackageExpansion, PackageColoursInAPackageAreExpandedByTheNextPassesOnly) {
    // Each pass doubles the rows of the package colour: eleven passes in all.
    CorePattern pattern = Pattern();
    Drawn{.column = 1, .colours = {kPackageA}, .body = {{kPackageA}, {kPackageA}}, .cycles = {1}}
        .Draw(pattern);
    pattern.Knit(1, {kPackageA}, 1);
    ASSERT_TRUE(Convert(pattern)) << vektest::boxTextList().join(u'\n').toStdString();
    // Row 1 becomes 2048 rows, 1 to 2048, after eleven doublings. That adds 2047 rows, which takes
    // the end mark from 4 to 2051 and source row 2 to 2049.
    constexpr std::uint32_t kExpandedRows = 1U << 11;
    EXPECT_EQ(pattern.FuncOf(output, kExpandedRows + 3, 20, 1), 1);
    EXPECT_EQ(KnitRow(kExpandedRows)[1], kPackageA) << "what the last pass left";
    EXPECT_EQ(KnitRow(kExpandedRows + 1)[1], 1) << "source row 2";
}

// A run of 300 cells with a row step of 255 asks for far more rows than a pattern may have. The
// refusal must be a failed conversion with one box that names the run's row and first column.
TEST_F(PackageExpansion, APackageThatWouldClimbPastTheRowCapIsRefused) {
    CorePattern pattern = Pattern(300, 40);
    Drawn{.colours = {kPackageA}, .body = {{5}}, .cycles = {1}, .rowSteps = {255}, .steps = {1}}
        .Draw(pattern);
    pattern.Knit(1, std::vector<std::uint8_t>(300, kPackageA));
    EXPECT_FALSE(Convert(pattern));
    EXPECT_EQ(vektest::boxTextList(), QStringList{u"2 row 0 col package err."_qs});
}

}  // namespace
