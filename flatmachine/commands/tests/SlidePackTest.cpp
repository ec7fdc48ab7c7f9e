/*
 * Tests the two halves of a slide against each other. SlidePacked pushes the cells that pass a
 * colour test to one side of an indexed picture and records in SlideCounts how many each row or
 * column took; SlideSpread needs the saved picture, the drawn-over packed picture and those same
 * counts to put the drawing back. Small pictures are written out as text, one character per cell.
 * DrawnOver and SpreadAsDrawn work out what a round trip must give, and PackedColumnByColumn is a
 * plain second packing for pictures too large to write by hand.
 */
#include "flatmachine/commands/SlidePack.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vektest::TextRows;
using velmar::SlideColourTest;
using velmar::SlideCounts;
using velmar::SlideDirection;

// All 256 indices share one colour, so two pictures can differ only in their indices. The table
// has its full length because QImage::setPixel refuses an index beyond the colour table.
const QList<QRgb> kColours(256, 0xFF404040);

// Every cell in a colour of its own, so that a cell spread to a wrong place
// shows.
const TextRows kSaved{"1020",  //
                      "0304",  //
                      "5006"};

// What the user draws over the packed picture: each packed cell in its
// colour + 20, and 9 over the freed cells, which the spread never takes.
QImage DrawnOver(const QImage& packed, const SlideColourTest& test) {
    QImage drawn = packed.copy();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const auto cell = static_cast<std::uint8_t>(drawn.pixelIndex(x, y));
            // On an indexed picture setPixel takes an index, not a colour. With 0 listed, the
            // packed row 1324 becomes 21, 23, 22, 24 and an empty row becomes four 9s; a 9 in a
            // spread picture would show that a freed cell had been read.
            drawn.setPixel(x, y, test.Passes(cell) ? cell + 20u : 9u);
        }
    }
    return drawn;
}

// The saved picture with every cell that passed the test in its colour + 20.
TextRows SpreadAsDrawn(const TextRows& saved, const SlideColourTest& test) {
    TextRows spread = saved;
    for (std::string& row : spread) {
        for (char& cell : row) {
            const std::uint8_t code = vektest::codeOfCell(cell);
            // A cell that fails the test was not packed, so the spread has to give it back from
            // the saved picture and its code stays as it is.
            if (test.Passes(code)) {
                cell = vektest::cellOfCode(static_cast<std::uint8_t>(code + 20));
            }
        }
    }
    return spread;
}

struct SlideCase {
    const char* name;
    SlideDirection direction;
    // The column at which a middle slide splits each row; the other directions have 0 here.
    int middle;
    TextRows packed;
    // Cells packed per column for up and down, per row for the rest. For a middle slide these are
    // only the cells left of the split.
    std::vector<std::uint32_t> lines;
    // Cells packed from the split rightwards, per row; empty for the other directions.
    std::vector<std::uint32_t> rightParts;
};

TEST(SlidePack, EveryDirectionPacksTheCellsInUseAndSpreadsTheDrawingBack) {
    // Traced for up: column 0 holds 1, 0, 5 and packs to 1, 5, 0 with a count of 2. For the middle
    // at 2, row 1020 splits into 10 and 20; the 1 moves right to the split and the 2 is there
    // already, which gives 0120 with one cell on each side. With the middle at 0 the left part is
    // empty: the picture equals a left slide, but its counts stand in rightParts.
    const SlideCase cases[] = {
        {.name = "up",
         .direction = SlideDirection::Up,
         .middle = 0,
         .packed = {"1324", "5006", "0000"},
         .lines = {2, 1, 1, 2},
         .rightParts = {}},
        {.name = "left",
         .direction = SlideDirection::Left,
         .middle = 0,
         .packed = {"1200", "3400", "5600"},
         .lines = {2, 2, 2},
         .rightParts = {}},
        {.name = "right",
         .direction = SlideDirection::Right,
         .middle = 0,
         .packed = {"0012", "0034", "0056"},
         .lines = {2, 2, 2},
         .rightParts = {}},
        {.name = "down",
         .direction = SlideDirection::Down,
         .middle = 0,
         .packed = {"0000", "1004", "5326"},
         .lines = {2, 1, 1, 2},
         .rightParts = {}},
        {.name = "middle",
         .direction = SlideDirection::Middle,
         .middle = 2,
         .packed = {"0120", "0340", "0560"},
         .lines = {1, 1, 1},
         .rightParts = {1, 1, 1}},
        {.name = "middle at the left edge",
         .direction = SlideDirection::Middle,
         .middle = 0,
         .packed = {"1200", "3400", "5600"},
         .lines = {0, 0, 0},
         .rightParts = {2, 2, 2}},
    };
    const QImage saved = vektest::canvasFromText(kSaved);
    const SlideColourTest test({0}, false);
    for (const SlideCase& c : cases) {
        // SlidePacked fills the counts and SlideSpread reads them, so both calls must get the same
        // object.
        SlideCounts counts(c.direction, c.middle);
        const QImage packed = velmar::SlidePacked(saved, kColours, test, counts);
        // Fatal on purpose: the checks below mean nothing on a null picture, so the whole test
        // ends here.
        ASSERT_FALSE(packed.isNull()) << c.name;
        EXPECT_EQ(vektest::textOfCanvas(packed), c.packed) << c.name;
        EXPECT_EQ(packed.colorTable(), kColours) << c.name;
        EXPECT_EQ(counts.lines, c.lines) << c.name;
        EXPECT_EQ(counts.rightParts, c.rightParts) << c.name;

        const QImage spread =
            velmar::SlideSpread(saved, DrawnOver(packed, test), kColours, test, counts);
        EXPECT_EQ(vektest::textOfCanvas(spread), SpreadAsDrawn(kSaved, test)) << c.name;
    }
}

// A column slide of `saved` as the user sees it: each column's passing
// cells in walking order from the packing side, the rest 0.
struct ColumnPacking {
    QImage packed;
    std::vector<std::uint32_t> lines;
};

ColumnPacking PackedColumnByColumn(const QImage& saved, const SlideColourTest& test, bool up) {
    ColumnPacking expected{.packed = QImage(saved.size(), QImage::Format_Indexed8), .lines = {}};
    // The colour table must be in place before the setPixel calls below, and the fill is needed
    // because a new QImage starts with undefined pixels.
    expected.packed.setColorTable(kColours);
    expected.packed.fill(0);
    const int height = saved.height();
    for (int x = 0; x < saved.width(); ++x) {
        std::uint32_t packed = 0;
        for (int i = 0; i < height; ++i) {
            const auto cell =
                static_cast<std::uint8_t>(saved.pixelIndex(x, up ? i : height - 1 - i));
            if (test.Passes(cell)) {
                // The count so far is also the next free place, so it is used before it is raised.
                // Going down a column of 0, 4, 6, the walk meets 6 first and puts it in row 2,
                // then 4 in row 1, and ends with a count of 2.
                const int y = up ? static_cast<int>(packed) : height - 1 - static_cast<int>(packed);
                expected.packed.setPixel(x, y, cell);
                ++packed;
            }
        }
        expected.lines.push_back(packed);
    }
    return expected;
}

// Pictures wide enough for several blocks of columns and a few columns
// beyond them, against the packing of each column on its own: columns
// that drop cells at different rows, a block whose columns drift far apart
// (one drops every cell, its neighbour none), tests that list many colours,
// and a selection of one row.
TEST(SlidePack, WideColumnSlidesPackEachColumnAsOnItsOwn) {
    struct Case {
        const char* name;
        int width;
        int height;
        std::vector<std::uint8_t> listed;
        bool except;
        // The colour of a saved cell.
        int (*cell)(int x, int y);
    };
    // Gives colours 0 to 5; cell (1, 1) is (7 + 13 + 1) % 6 = 3. Neither function captures
    // anything, which lets both convert to the plain function pointer in Case.
    const auto mixed = [](int x, int y) { return (x * 7 + y * 13 + (x * y) % 11) % 6; };
    // Column 3 is all 0 and column 4 all 5, so over 600 rows with 0 listed their counts end at 0
    // and 600, while the other columns drop one cell in three and end at 400.
    const auto drifting = [](int x, int y) { return x == 3 ? 0 : x == 4 ? 5 : (x + y) % 3; };
    const Case cases[] = {
        {.name = "mixed",
         .width = 37,
         .height = 150,
         .listed = {0},
         .except = false,
         .cell = mixed},
        {.name = "except",
         .width = 40,
         .height = 90,
         .listed = {3, 5},
         .except = true,
         .cell = mixed},
        {.name = "many colours listed",
         .width = 35,
         .height = 70,
         .listed = {0, 1, 7, 8, 9, 10, 11, 12, 13},
         .except = false,
         .cell = mixed},
        {.name = "columns drifting apart",
         .width = 33,
         .height = 600,
         .listed = {0},
         .except = false,
         .cell = drifting},
        {.name = "one row",
         .width = 20,
         .height = 1,
         .listed = {0},
         .except = false,
         .cell = mixed},
        {.name = "narrower than a block",
         .width = 5,
         .height = 9,
         .listed = {0},
         .except = false,
         .cell = mixed},
    };
    for (const Case& c : cases) {
        QImage saved(c.width, c.height, QImage::Format_Indexed8);
        saved.setColorTable(kColours);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                saved.setPixel(x, y, static_cast<uint>(c.cell(x, y)));
            }
        }
        const SlideColourTest test(c.listed, c.except);
        for (const SlideDirection direction : {SlideDirection::Up, SlideDirection::Down}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (direction == SlideDirection::Up ? ", up" : ", down"));
            SlideCounts counts(direction);
            const QImage packed = velmar::SlidePacked(saved, kColours, test, counts);
            const ColumnPacking expected =
                PackedColumnByColumn(saved, test, direction == SlideDirection::Up);
            EXPECT_EQ(counts.lines, expected.lines);
            EXPECT_EQ(vektest::textOfCanvas(packed), vektest::textOfCanvas(expected.packed));
        }
    }
}

TEST(SlidePack, WithExceptOnlyTheListedColoursArePackedAndTheOthersComeBack) {
    const QImage saved = vektest::canvasFromText(kSaved);
    // Only 3 and 5 pass. Row 5006 packs to 5000 with a count of 1, and row 1020 packs nothing, so
    // its count is 0.
    const SlideColourTest test({3, 5}, true);
    SlideCounts counts(SlideDirection::Left);
    const QImage packed = velmar::SlidePacked(saved, kColours, test, counts);
    EXPECT_EQ(vektest::textOfCanvas(packed), (TextRows{"0000", "3000", "5000"}));
    EXPECT_EQ(counts.lines, (std::vector<std::uint32_t>{0, 1, 1}));

    const QImage spread =
        velmar::SlideSpread(saved, DrawnOver(packed, test), kColours, test, counts);
    EXPECT_EQ(vektest::textOfCanvas(spread), (TextRows{"1020", "0n04", "p006"}))
        << "3 and 5 drawn as 23 and 25, every other cell as it was";
}

TEST(SlidePack, ASpreadTakesNoMoreCellsThanTheLinePacked) {
    const QImage saved = vektest::canvasFromText({"1110"});
    const SlideColourTest test({0}, false);
    SlideCounts counts(SlideDirection::Left);
    ASSERT_FALSE(velmar::SlidePacked(saved, kColours, test, counts).isNull());
    // The spread walks the saved row 1110 and hands drawn cells to passing cells until the count
    // is used up: 4 and 5 go to the first two, the third keeps its saved 1, and the drawn 6 and 7
    // are not taken.
    counts.lines = {2};  // as if the line had packed fewer
    const QImage spread =
        velmar::SlideSpread(saved, vektest::canvasFromText({"4567"}), kColours, test, counts);
    EXPECT_EQ(vektest::textOfCanvas(spread), (TextRows{"4510"}));
    EXPECT_TRUE(velmar::SlideSpread(saved, vektest::canvasFromText({"45"}), kColours, test, counts)
                    .isNull())
        << "a current picture of another size";
}

}  // namespace
