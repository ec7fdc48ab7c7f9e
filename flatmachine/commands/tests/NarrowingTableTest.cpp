/*
 * Checks how the colours of a knit row turn into the extra rows a narrowing needs, and what is
 * then written into them. One half records colours in a RowKindMap, merges the kinds and asks for
 * their rows; the other hands such a map to GenNarrowingColor, which writes into a knit bitmap and
 * its function-line bitmap from the knit row upwards. The map decides both the number of rows and
 * the row a cell lands in. The last test covers the masks of move distances, apart from the
 * bitmaps.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/NarrowingColor.h"
#include "flatmachine/commands/NarrowingTable.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <vector>

namespace {

using namespace velmar::narrowing;

// A colour of a row and whether its run sends cells to alternate rows.
struct Asked {
    std::uint8_t colour;
    bool two = false;
};

// Records every colour before the single merge, since merging depends on which kinds occur
// together: 60 alone keeps kind 2, but beside 88 that kind goes into kind 6.
RowKindMap MergedKinds(const std::vector<Asked>& colours) {
    RowKindMap map;
    for (const Asked& asked : colours) {
        GetNarrowingRow(map, asked.colour, asked.two);
    }
    MergeNarrowingRow(map);
    return map;
}

// Lists just the kinds that have rows of their own, so comparing the result with an expected map
// also catches a kind that should be gone. After 60 and 88 are merged, kind 2 is missing here
// although GetNarrowingRowIndex still answers for it.
std::map<int, int> Counts(const RowKindMap& map) {
    std::map<int, int> counts;
    for (int kind = 1; kind <= kDoubleMove45; ++kind) {
        if (map.Has(kind)) {
            counts[kind] = map.Count(kind);
        }
    }
    return counts;
}

TEST(NarrowingTable, TheColoursOfARowNeedTheRowsOfTheirMergedKinds) {
    const struct {
        const char* name;
        std::vector<Asked> colours;
        std::map<int, int> kinds;
        int rows;
    } cases[] = {
        {.name = "60: kinds 1 and 2", .colours = {{60}}, .kinds = {{1, 1}, {2, 1}}, .rows = 2},
        {.name = "60 and 88: kind 2 goes into kind 6",
         .colours = {{60}, {88}},
         .kinds = {{1, 1}, {3, 1}, {6, 1}},
         .rows = 3},
        {.name = "72: kind 7 becomes kinds 3 and 4",
         .colours = {{72}},
         .kinds = {{3, 1}, {4, 1}},
         .rows = 2},
        {.name = "72 with two-row runs",
         .colours = {{72, true}},
         .kinds = {{3, 2}, {4, 2}},
         .rows = 4},
        {.name = "62 (1) with 72 (2): both double moves share kind 4",
         .colours = {{62}, {72, true}},
         .kinds = {{3, 2}, {4, 2}, {5, 1}},
         .rows = 5},
        {.name = "61, 62 (2) and 72: kind 5 asked for with 1 and 2",
         .colours = {{61}, {62, true}, {72}},
         .kinds = {{1, 1}, {3, 1}, {4, 2}, {5, 2}},
         .rows = 6},
        {.name = "31 with 61: kind 5 shares kind 3's row",
         .colours = {{31}, {61}},
         .kinds = {{1, 1}, {3, 1}},
         .rows = 2},
        {.name = "a colour recorded twice keeps count 2",
         .colours = {{20, true}, {20}},
         .kinds = {{1, 2}},
         .rows = 2},
        {.name = "a colour not in the table", .colours = {{1}, {0}}, .kinds = {}, .rows = 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const RowKindMap map = MergedKinds(test.colours);
        EXPECT_EQ(Counts(map), test.kinds);
        // The total is the sum of the counts: 61, 62 with two rows and 72 give 1 + 1 + 2 + 2 = 6.
        EXPECT_EQ(GetNarrowingRows(map), test.rows);
    }
}

TEST(NarrowingTable, AKindMergedIntoAnotherAnswersWithItsRows) {
    const RowKindMap sixth = MergedKinds({{60}, {88}});  // kinds 1, 3, 6
    // rowsBelow adds the counts of the lower kinds present: kinds 1 and 3 with one row each put
    // kind 6 above two rows.
    const KindRows second = GetNarrowingRowIndex(sixth, 2);
    EXPECT_EQ(second.kind, 6);
    EXPECT_EQ(second.rowsBelow, 2);
    EXPECT_EQ(second.count, 1);

    const RowKindMap third = MergedKinds({{31}, {61}});  // kinds 1, 3
    const KindRows fifth = GetNarrowingRowIndex(third, 5);
    EXPECT_EQ(fifth.kind, 3);
    EXPECT_EQ(fifth.rowsBelow, 1);
    EXPECT_EQ(fifth.count, 1);
    EXPECT_EQ(GetNarrowingRowIndex(third, 4).count, 0);
}

constexpr int kNarrowingTableFuncColumns = 106;
const int kInsertedMarkColumn =
    static_cast<int>(compile::CCompileAssist::GetFuncOffset(compile::funcline::kNarrowingMark));

// Blank knit and function-line bitmaps with the knit row at the bottom and
// every row above it marked as inserted.
struct NewRows {
    NewRows(int width, int rows)
        : knit(width, rows, QImage::Format_Indexed8),
          funcLine(kNarrowingTableFuncColumns, rows, QImage::Format_Indexed8) {
        knit.fill(0);
        // setPixel rejects an index outside the colour table of an Indexed8 image, so the table
        // has to exist before the marks are set.
        funcLine.setColorTable(QList<QRgb>(256, 0xFF808080));
        funcLine.fill(0);
        for (int y = 0; y + 1 < rows; ++y) {
            funcLine.setPixel(kInsertedMarkColumn, y, 1);
        }
    }
    // The row passed to GenNarrowingColor; the new rows count upwards from it, r - 1 being the
    // first.
    int Row() const { return knit.height() - 1; }
    std::vector<int> Cells(int y) const {
        std::vector<int> cells;
        for (int x = 0; x < knit.width(); ++x) {
            cells.push_back(knit.pixelIndex(x, y));
        }
        return cells;
    }
    int Mark(int y) const { return funcLine.pixelIndex(kInsertedMarkColumn, y); }

    QImage knit;
    QImage funcLine;
};

// Sets the counts directly, without recording or merging, so a test can give a colour exactly the
// rows it wants: {{3, 1}, {4, 1}} puts kind 3 at r - 1 and kind 4 at r - 2.
RowKindMap Kinds(std::map<int, std::uint8_t> counts) {
    RowKindMap map;
    for (const auto& [kind, count] : counts) {
        map.Set(kind, count);
    }
    return map;
}

TEST(NarrowingColor, EachKindTakesItsRowsMovedByTheMovesBelowIt) {
    NewRows rows(14, 3);
    const int r = rows.Row();
    GenNarrowingColor(rows.knit, rows.funcLine, r, Kinds({{3, 1}, {4, 1}}), 72, 10, 12);
    EXPECT_EQ(rows.knit.pixelIndex(10, r), 1);
    EXPECT_EQ(rows.knit.pixelIndex(11, r), 1);
    EXPECT_EQ(rows.Cells(r - 1), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 31, 31, 0, 0}));
    EXPECT_EQ(rows.Cells(r - 2), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 51, 51, 0}))
        << "moved by the distance 1 of colour 31";
    EXPECT_EQ(rows.Mark(r - 1), 1) << "move rows keep their mark";
    EXPECT_EQ(rows.Mark(r - 2), 1);
}

TEST(NarrowingColor, TwoRowKindsAlternateFromTheRunsLeadingEnd) {
    NewRows rising(12, 5);
    const int r = rising.Row();
    // Cell 10 takes the first row of a two-row kind and cell 11 the second. Kind 4 lies above kind
    // 3's move by 1, so cell 10 appears at column 11 in r - 3, while cell 11 would need column 12
    // of a bitmap that ends at 11.
    GenNarrowingColor(rising.knit, rising.funcLine, r, Kinds({{3, 2}, {4, 2}}), 72, 10, 12);
    EXPECT_EQ(rising.knit.pixelIndex(10, r - 1), 31);
    EXPECT_EQ(rising.knit.pixelIndex(11, r - 2), 31);
    EXPECT_EQ(rising.knit.pixelIndex(11, r - 3), 51);
    EXPECT_EQ(rising.Cells(r - 4), std::vector<int>(12, 0))
        << "the cell moved beyond the last column is dropped";

    NewRows falling(3, 3);
    GenNarrowingColor(falling.knit, falling.funcLine, falling.Row(), Kinds({{4, 2}}), 21, 0, 3);
    EXPECT_EQ(falling.Cells(1), (std::vector<int>{21, 0, 21}));
    EXPECT_EQ(falling.Cells(0), (std::vector<int>{0, 21, 0}));
}

// Runs of one cell, the most common, are written on their own path. Rows
// without padding show a cell moved past either end in the row beside.
TEST(NarrowingColor, ARunWrittenCellByCellLandsWhereTheWholeRunDoes) {
    // Scan lines of a QImage are padded to four bytes, so eight one-byte cells leave no padding to
    // hide a stray write.
    constexpr int kWidth = 8;
    for (const std::uint8_t colour : std::vector<std::uint8_t>{21, 60, 62, 72, 88}) {
        SCOPED_TRACE(int{colour});
        const RowKindMap map = MergedKinds({{colour}});
        const int rows = GetNarrowingRows(map) + 1;
        NewRows whole(kWidth, rows);
        GenNarrowingColor(whole.knit, whole.funcLine, whole.Row(), map, colour, 0, kWidth);
        NewRows cells(kWidth, rows);
        for (int x = 0; x < kWidth; ++x) {
            GenNarrowingColor(cells.knit, cells.funcLine, cells.Row(), map, colour, x, x + 1);
        }
        for (int y = 0; y < rows; ++y) {
            EXPECT_EQ(cells.Cells(y), whole.Cells(y)) << "row " << y;
        }
    }
}

TEST(NarrowingColor, PlainKindRowsLoseTheirInsertedMark) {
    NewRows rows(4, 3);
    GenNarrowingColor(rows.knit, rows.funcLine, rows.Row(), MergedKinds({{60}}), 60, 1, 3);
    EXPECT_EQ(rows.Cells(2), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(rows.Cells(1), (std::vector<int>{0, 100, 100, 0}));
    EXPECT_EQ(rows.Cells(0), (std::vector<int>{0, 110, 110, 0}));
    // Kinds 1 and 2 clear the mark, whereas the rows of kinds 3 and 4 keep it.
    EXPECT_EQ(rows.Mark(1), 0);
    EXPECT_EQ(rows.Mark(0), 0);

    NewRows unknown(4, 2);
    GenNarrowingColor(unknown.knit, unknown.funcLine, unknown.Row(), MergedKinds({{60}}), 1, 0, 4);
    // A start left of the bitmap is not clipped to column 0: the whole run is skipped, mark
    // included.
    GenNarrowingColor(unknown.knit, unknown.funcLine, unknown.Row(), MergedKinds({{60}}), 60, -1,
                      4);
    EXPECT_EQ(unknown.Cells(1), (std::vector<int>{0, 0, 0, 0})) << "nothing to write";
    EXPECT_EQ(unknown.Mark(0), 1);
}

TEST(NarrowingColor, GivenDistancesRearrangeTheMoves) {
    // Colour 73 moves 1 (kind 3) and then 2 (kind 4); asking 2 for the first
    // move gives the second the 1.
    NewRows rows(8, 3);
    const int r = rows.Row();
    GenNarrowingColor(rows.knit, rows.funcLine, r, Kinds({{3, 1}, {4, 1}}), 73, 2, 3, {.kind3 = 2});
    // The last digit follows the distance: 32 for the 2 asked for, 51 for the 1 left over.
    EXPECT_EQ(rows.knit.pixelIndex(2, r - 1), 32);
    EXPECT_EQ(rows.knit.pixelIndex(4, r - 2), 51) << "moved by the 2 of the first move";
}

TEST(NarrowingColor, MasksKeepOnlyTheDistancesOfTheColoursMoves) {
    // Bit n - 1 stands for distance n, so 0x7F offers distances 1 to 7 and 0x06 leaves 2 and 3.
    // The functions narrow the mask in place, hence the reset before each call.
    std::uint8_t mask = 0x7F;
    OptimizeMC2(20, mask);
    EXPECT_EQ(mask, 0) << "colour 20 makes no kind-4 move";
    mask = 0x7F;
    OptimizeMC2(62, mask);
    EXPECT_EQ(mask, 0x01) << "moves 21 and 41 are both of one needle";
    mask = 0x7F;
    OptimizeMC2(1, mask);
    EXPECT_EQ(mask, 0x7F) << "a colour the table lacks";

    mask = 0x7F;
    OptimizeMC1({}, 75, mask);
    EXPECT_EQ(mask, 0x06) << "32 and 53";
    mask = 0x7F;
    OptimizeMC1({}, 61, mask);
    EXPECT_EQ(mask, 0x01) << "no kind-3 move: the kind-5 one";
    mask = 0x7F;
    OptimizeMC1(Kinds({{5, 1}}), 61, mask);
    EXPECT_EQ(mask, 0);

    mask = 0x7F;
    OptimizeMC3({}, 95, mask);
    EXPECT_EQ(mask, 0x06) << "32 and 53";
    mask = 0x7F;
    OptimizeMC3(Kinds({{3, 1}}), 31, mask);
    EXPECT_EQ(mask, 0);
}

}  // namespace
