#include "compiler/tests/DriverFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compiletest::DriverPattern;

constexpr std::uint32_t PlainRowsWidth = 12;

// Row 1 of a jersey knitted with yarn 1, which the row before has brought to
// the right; the row names its yarns in items 1 of function lines 15 and 16.
struct YarnCase {
    const char* name;
    std::uint8_t line15;
    std::uint8_t line16;
    std::uint8_t yarn2Side;  // where yarn 2 starts: 0 out of work, 1 left, 2 right
    std::uint8_t rowColour;
    bool compiles;
};

TEST(PlainRows, BothYarnsOfAPairMustBeInWorkOnOneSide) {
    for (const YarnCase& c : {
             YarnCase{.name = "one yarn, in work",
            .line15 = 0,
            .line16 = 1,
            .yarn2Side = 0,
            .rowColour = 1,
            .compiles = true},
             YarnCase{.name = "one yarn, out of work",
             .line15 = 0,
             .line16 = 2,
             .yarn2Side = 0,
             .rowColour = 1,
             .compiles = false},
             YarnCase{.name = "a second yarn out of work",
             .line15 = 1,
             .line16 = 2,
             .yarn2Side = 0,
             .rowColour = 1,
             .compiles = false},
             YarnCase{.name = "two yarns on opposite sides",
             .line15 = 1,
             .line16 = 2,
             .yarn2Side = 1,
             .rowColour = 1,
             .compiles = false},
             YarnCase{.name = "two yarns on one side",
             .line15 = 1,
             .line16 = 2,
             .yarn2Side = 2,
             .rowColour = 1,
             .compiles = true},
             YarnCase{.name = "no yarn for a row that knits none",
             .line15 = 0,
             .line16 = 0,
             .yarn2Side = 0,
             .rowColour = 0,
             .compiles = true},
         }) {
        SCOPED_TRACE(c.name);
        DriverPattern pattern(PlainRowsWidth, 3);
        pattern.Park(2, c.yarn2Side);
        pattern.KnitRow(1, c.rowColour);
        pattern.Func(1, 15, 1, c.line15);
        pattern.Func(1, 16, 1, c.line16);
        EXPECT_EQ(pattern.Compile(), c.compiles);
        const std::vector<QString> boxes = vektest::boxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back() == u"2 row yarn err."_qs, !c.compiles) << boxes.back().toStdString();
        vektest::presenter().clear();
    }
}

// The single transfer of needle 0 first, then the stitches with the racked
// transfer of needle 6 on their line, then the connect pass to the back row
// after it for every loop still on the front.
TEST(PlainRows, APassKnitsTransfersStitchesAndMovesInOrder) {
    DriverPattern pattern(PlainRowsWidth, 3);
    pattern.pattern.Knit(1, {100}, 0);
    pattern.pattern.Knit(1, {21}, 6);
    pattern.KnitRow(2, 2);
    ASSERT_TRUE(pattern.Compile());
    const std::vector<std::string> lines = pattern.PatLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 2),
              (std::vector<std::string>{"111111111111", "4...........", ".11111411111",
                                        ".44444.44444", "222222222222"}));
}

}  // namespace
