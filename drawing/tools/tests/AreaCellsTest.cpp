// The cells of a stretch and of a shadow, without a view.
#include "drawing/tools/AreaCells.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

using platform::Rect;
using sketchkit::ShadowOptions;
using Text = vektest::TextRows;

TEST(StretchCells, TwiceRepeatsEveryCellAndHalfKeepsEverySecondFromTheFirst) {
    // The zeros around the digits would show up in a result that read outside the range. Right and
    // bottom are exclusive, so {1, 1, 4, 3} covers just 123 over 456.
    const QImage canvas = vektest::canvasFromText({"000000", "012300", "045600", "000000"});
    // Three columns by two rows go into six by four, so each cell appears twice in both
    // directions.
    EXPECT_EQ(vektest::textOfCanvas(sketchkit::StretchCells(canvas, {1, 1, 4, 3}, {6, 4})),
              (Text{"112233", "112233", "445566", "445566"}));
    // The range is four columns wide here, 1230 over 4560. Halving keeps columns 0 and 2 of row 0,
    // which gives 13.
    EXPECT_EQ(vektest::textOfCanvas(sketchkit::StretchCells(canvas, {1, 1, 5, 3}, {2, 1})),
              (Text{"13"}));
    // A range given from its far corner is the same range.
    EXPECT_EQ(vektest::textOfCanvas(sketchkit::StretchCells(canvas, {4, 3, 1, 1}, {3, 2})),
              (Text{"123", "456"}));
    // A target without width and, below, a range without width both give a null image.
    EXPECT_EQ(sketchkit::StretchCells(canvas, {1, 1, 4, 3}, {0, 4}).isNull(), true);
    EXPECT_EQ(sketchkit::StretchCells(canvas, {1, 1, 1, 3}, {3, 3}).isNull(), true);
}

// Seven is no multiple of three, so the cells repeat unevenly. The expected row fits x * 3 / 7
// rounded down: x from 0 to 6 reads columns 0, 0, 0, 1, 1, 2, 2, and the last one stays inside the
// range.
TEST(StretchCells, UnevenScalesNeverReadPastTheRange) {
    const QImage canvas = vektest::canvasFromText({"123", "456", "789"});
    const QImage stretched = sketchkit::StretchCells(canvas, {0, 0, 3, 3}, {7, 7});
    const Text rows = vektest::textOfCanvas(stretched);
    // Stops the test here on a wrong size, since front and back of an empty list are undefined.
    ASSERT_EQ(rows.size(), 7U);
    EXPECT_EQ(rows.front(), "1112233");
    EXPECT_EQ(rows.back(), "7778899");
}

// One canvas, the options for casting on it, and the canvas expected afterwards. The defaults
// stand for a single needle, no interval and type 0, so a case names only what it changes.
struct ShadowCase {
    const char* name;
    Text cells;
    int direction;
    int needles = 1;
    int interval = 0;
    int type = 0;
    // Base colour, shadow colour, override colour (0 for none) of each slot.
    std::vector<std::array<int, 3>> bases;
    Text expected;
};

class ShadowCells : public testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowCells, CastsFromTheEdgesOfTheBaseColours) {
    const ShadowCase& test = GetParam();
    QImage canvas = vektest::canvasFromText(test.cells);
    ShadowOptions options;
    options.m_nNeedles = test.needles;
    options.m_nInterval = test.interval;
    options.m_nType = test.type;
    // The position in `bases` is the slot number, which matters to the case where two slots share
    // a base colour.
    for (std::size_t slot = 0; slot < test.bases.size(); ++slot) {
        const auto [base, shadow, over] = test.bases[slot];
        // An override colour of 0 switches the override off, so these cases cannot express an
        // override of colour 0 itself.
        options.m_rows[slot] = {.bShadow = 1,
                                .nBaseColor = base,
                                .nShadowColor = shadow,
                                .bOverride = over != 0 ? 1 : 0,
                                .nOverrideColor = over};
    }
    const Rect whole{0, 0, canvas.width(), canvas.height()};
    const auto edit = sketchkit::ShadowCells(canvas, whole, whole, options, test.direction);
    // The edit is dereferenced below, so an empty one must end the test here.
    ASSERT_TRUE(edit.has_value());
    // `after` holds only the cells of `area`, so they are written back at the area's offset.
    // Comparing the whole canvas then also shows that the cells around it kept their values. Each
    // cell is one byte of the scan line.
    for (int y = 0; y < edit->after.height(); ++y) {
        for (int x = 0; x < edit->after.width(); ++x) {
            canvas.scanLine(edit->area.top + y)[edit->area.left + x] =
                edit->after.constScanLine(y)[x];
        }
    }
    EXPECT_EQ(vektest::textOfCanvas(canvas), test.expected);
}

// The cases use direction 4 for right, 2 for down and 8 for up and left. With an interval of 1,
// the run in 110000 ends at column 1, column 2 is left free and column 3 gets the shadow. With
// three needles and override colour 4, the row 1040 changes only at column 2, because the 0 cells
// within reach do not match.
INSTANTIATE_TEST_SUITE_P(
    Shadows, ShadowCells,
    testing::Values(ShadowCase{.name = "right of the last cell of a run",
                               .cells = {"011000", "000000"},
                               .direction = 4,
                               .bases = {{1, 2, 0}},
                               .expected = {"011200", "000000"}},
                    ShadowCase{.name = "type 1 skips row 0 of a one-row box",
                               .cells = {"011000", "000000"},
                               .direction = 4,
                               .type = 1,
                               .bases = {{1, 2, 0}},
                               .expected = {"011000", "000000"}},
                    ShadowCase{.name = "down, two needles",
                               .cells = {"010", "000", "000"},
                               .direction = 2,
                               .needles = 2,
                               .bases = {{1, 3, 0}},
                               .expected = {"010", "030", "030"}},
                    ShadowCase{.name = "an interval leaves cells free",
                               .cells = {"110000"},
                               .direction = 4,
                               .interval = 1,
                               .bases = {{1, 2, 0}},
                               .expected = {"110200"}},
                    ShadowCase{.name = "a later slot wins",
                               .cells = {"100"},
                               .direction = 4,
                               .bases = {{1, 2, 0}, {1, 3, 0}},
                               .expected = {"130"}},
                    ShadowCase{.name = "an override colour limits the cells written",
                               .cells = {"1440", "1040"},
                               .direction = 4,
                               .needles = 3,
                               .bases = {{1, 2, 4}},
                               .expected = {"1220", "1020"}},
                    ShadowCase{.name = "at the edge nothing wraps into the next row",
                               .cells = {"000011", "100000"},
                               .direction = 4,
                               .needles = 2,
                               .bases = {{1, 2, 0}},
                               .expected = {"000011", "122000"}},
                    ShadowCase{.name = "up and to the left",
                               .cells = {"000", "000", "001"},
                               .direction = 8,
                               .bases = {{1, 4, 0}},
                               .expected = {"000", "040", "001"}}),
    [](const testing::TestParamInfo<ShadowCase>& param) {
        std::string name = param.param.name;
        for (char& c : name) {
            // GoogleTest takes only letters, digits and underscores in a parameter name, so "down,
            // two needles" becomes down__two_needles. The cast is needed because isalnum is
            // undefined for negative char values.
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

TEST(ShadowCells, NothingWithoutABaseColourInTheRangeOrForAnUnknownDirection) {
    const QImage canvas = vektest::canvasFromText({"1000", "0000"});
    ShadowOptions options;
    options.m_rows[0] = {.bShadow = 1, .nBaseColor = 1, .nShadowColor = 2};
    const Rect whole{0, 0, 4, 2};
    // The only cell of colour 1 is in column 0, and this range starts at column 1.
    EXPECT_FALSE(sketchkit::ShadowCells(canvas, {1, 0, 4, 2}, whole, options, 4));
    EXPECT_FALSE(sketchkit::ShadowCells(canvas, whole, whole, options, 9));
    EXPECT_FALSE(sketchkit::ShadowCells(canvas, whole, whole, options, 0));
    // Switched off last: the checks above need an active slot, or they would find no edit for this
    // reason instead of their own.
    options.m_rows[0].bShadow = 0;
    EXPECT_FALSE(sketchkit::ShadowCells(canvas, whole, whole, options, 4));
}

}  // namespace
