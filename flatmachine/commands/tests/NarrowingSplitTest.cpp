/*
 * Checks how rows with narrowing stitches are split into several rows, in the two ways the options
 * offer: keeping the drawn colours, or taking the colours for the new rows from the table. A test
 * writes the knit canvas as text, sets function-line items where needed, runs the split over a
 * selection and compares the returned pieces. The inserted rows push the content above them
 * upwards, so free rows at the top decide whether a split is possible. Each piece is cropped, and
 * its rows and columns count from the corner of its rcPlace.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/NarrowingSplit.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using vektest::TextRows;
using velmar::BitmapList;
using velmar::narrowing::SplitOptions;
using velmar::narrowing::SplitOutcome;

constexpr std::uint8_t kColour20 = 20;  // 'k': front stitch, moves; table: 100 above
constexpr std::uint8_t kColour31 = 31;  // 'v': front stitch, racks 1 to the right
// Width of the function-line canvas. Its piece always spans this full width, while the knit piece
// is cropped to the columns in use.
constexpr int kNarrowingSplitFuncColumns = 106;

// Function-line items are addressed by type and group; the assist class turns the pair into the
// pixel column used for both writing and reading.
int NarrowingSplitColumn(std::uint32_t type, std::uint32_t group) {
    return static_cast<int>(compile::CCompileAssist::GetFuncOffset(type, group));
}

// A new QImage has undefined pixels, so it is filled with 0, the empty cell. The table needs all
// 256 entries because setPixel refuses an index beyond the colour table; the grey itself does not
// matter.
QImage NarrowingSplitBlank(int width, int height) {
    QImage blank(width, height, QImage::Format_Indexed8);
    blank.setColorTable(QList<QRgb>(256, 0xFF808080));
    blank.fill(0);
    return blank;
}

// A pattern whose knit canvas is written as text; the other canvases start
// blank.
struct Pattern {
    explicit Pattern(const TextRows& rows)
        : knit(vektest::canvasFromText(rows)),
          intarsia(NarrowingSplitBlank(knit.width(), knit.height())),
          jacquard(NarrowingSplitBlank(knit.width(), knit.height())),
          funcLine(NarrowingSplitBlank(kNarrowingSplitFuncColumns, knit.height())) {}

    void SetItem(int y, std::uint32_t type, std::uint32_t group, int value) {
        // The value is stored as a palette index, so it has to lie between 0 and 255.
        funcLine.setPixel(NarrowingSplitColumn(type, group), y, static_cast<uint>(value));
    }

    // For tests that need only the outcome. The pieces stay in result, and SplitFully also gives
    // the number of rows needed. Right and bottom of a selection are exclusive: {3, 5, 8, 6} means
    // columns 3 to 7 of row 5.
    SplitOutcome Split(platform::Rect selection, SplitOptions options) {
        return SplitFully(selection, std::move(options)).outcome;
    }
    velmar::narrowing::SplitResult SplitFully(platform::Rect selection, SplitOptions options) {
        // Emptied before each run, so a refused split can be recognised by an empty result and one
        // pattern can be split several times.
        result.clear();
        // All four canvases are QImages, so a swapped order would still compile; keep knit,
        // intarsia, jacquard, function line.
        return velmar::narrowing::SplitNarrowingRows({knit, intarsia, jacquard, funcLine},
                                                     selection, options, result);
    }
    // Lets a test ask whether a canvas took part without the failure that Record reports for a
    // missing one.
    bool HasRecord(QStringView viewType) const {
        return std::any_of(result.begin(), result.end(),
                           [viewType](const auto& entry) { return entry.strViewType == viewType; });
    }
    // The reference points into result and becomes invalid with the next split.
    const stitchbed::BitmapInfoTag& Record(QStringView viewType) const {
        // Static, so that a reference to it can be returned after the failure is recorded. FAIL()
        // cannot be used here because it returns from the function without a value.
        static const stitchbed::BitmapInfoTag missing{
            .pBitmap = std::make_shared<QImage>(), .strViewType = {}, .nKind = 0, .rcPlace = {}};
        for (const stitchbed::BitmapInfoTag& entry : result) {
            if (entry.strViewType == viewType) {
                return entry;
            }
        }
        ADD_FAILURE() << "no record of " << viewType.toString().toStdString();
        return missing;
    }
    TextRows Knit() const { return vektest::textOfCanvas(*Record(u"VIEW_TYPE_KNIT").pBitmap); }
    // Item (type, group) of every rebuilt function-line row, top down.
    std::vector<int> Item(std::uint32_t type, std::uint32_t group) const {
        // Element 0 belongs to the piece's top row, not to canvas row 0, so the values line up
        // with the rows from Knit().
        const QImage& rows = *Record(u"VIEW_TYPE_FUNC_LINE").pBitmap;
        std::vector<int> values;
        for (int y = 0; y < rows.height(); ++y) {
            values.push_back(rows.pixelIndex(NarrowingSplitColumn(type, group), y));
        }
        return values;
    }

    // Has to stay the first member: the initialisers of the other canvases read its width and
    // height, and members are initialised in order of declaration.
    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
    BitmapList result;
};

// Differs from FromTable only in keepColours, so the helper's name in a test tells which of the
// two ways is run.
SplitOptions KeepingColours(std::vector<std::uint8_t> colours, bool separately) {
    return {.colours = std::move(colours), .separately = separately, .keepColours = true};
}
SplitOptions FromTable(std::vector<std::uint8_t> colours, bool separately) {
    return {.colours = std::move(colours), .separately = separately, .keepColours = false};
}

// The pair at columns 3 and 4 is spread over two inserted rows, so the row of 1s moves from canvas
// row 4 to row 2. Both inserted rows are marked 1 in item (3, 1). Item (20, 1) moves to the
// topmost inserted row, while (22, 1) and (15, 1) stay with the original row.
TEST(KeepColourSplit, NeighbouringNarrowingCellsGoToAMiddleAndATopRow) {
    Pattern pattern({"00000000",  //
                     "00000000",  //
                     "00000000",  //
                     "00000000",  //
                     "00011100",  //
                     "000kk111"});
    pattern.SetItem(5, 20, 1, 7);
    pattern.SetItem(5, 22, 1, 2);
    pattern.SetItem(5, 15, 1, 3);
    ASSERT_EQ(pattern.Split({3, 5, 8, 6}, KeepingColours({kColour20}, true)), SplitOutcome::Split);

    const stitchbed::BitmapInfoTag& knit = pattern.Record(u"VIEW_TYPE_KNIT");
    EXPECT_EQ(knit.rcPlace, (platform::Rect{3, 2, 8, 6})) << "the pattern box, two rows higher";
    EXPECT_EQ(knit.nKind, 2);
    EXPECT_EQ(pattern.Knit(), (TextRows{"11100",  //
                                        "0k000",  // top: the rest
                                        "k0000",  // middle: from the piece's edge
                                        "11111"}));
    EXPECT_EQ(pattern.Item(3, 1), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 7, 0, 0})) << "the top row keeps it";
    EXPECT_EQ(pattern.Item(22, 1), (std::vector<int>{0, 0, 0, 2}));
    EXPECT_EQ(pattern.Item(15, 1), (std::vector<int>{0, 0, 0, 3}));
    EXPECT_EQ(pattern.Record(u"VIEW_TYPE_FUNC_LINE").rcPlace,
              (platform::Rect{0, 2, kNarrowingSplitFuncColumns, 6}));
    EXPECT_EQ(pattern.result.size(), 2u) << "blank intarsia and jacquard take no part";
}

// Each of the two rows needs two inserted rows, four in all, so the top of the content goes from
// row 5 to row 1.
TEST(KeepColourSplit, NeighboursOfTwoColoursOrBeforeALoneCellTakeThreeRows) {
    Pattern pattern({"000000",    //
                     "000000",    //
                     "000000",    //
                     "000000",    //
                     "000000",    //
                     "1kv111",    // two narrowing colours side by side
                     "kk11k1"});  // a pair, then a cell on its own
    ASSERT_EQ(pattern.Split({0, 5, 6, 7}, KeepingColours({kColour20, kColour31}, true)),
              SplitOutcome::Split);
    EXPECT_EQ(pattern.Record(u"VIEW_TYPE_KNIT").rcPlace, (platform::Rect{0, 1, 6, 7}))
        << "two rows above each of the two";
}

// With separately off, the neighbours in "kk0k1" go up together into one row instead of being
// spread over two. Two rows are split and exactly two empty rows are available, so the piece
// starts at row 0.
TEST(KeepColourSplit, WithoutSeparatelyEveryNarrowingRowBecomesTwoRows) {
    Pattern pattern({"00000",  //
                     "00000",  //
                     "kk0k1",  //
                     "1k111"});
    // Set on canvas row 3 and expected at index 2, the row inserted directly above it.
    pattern.SetItem(3, 20, 1, 5);
    ASSERT_EQ(pattern.Split({0, 2, 5, 4}, KeepingColours({kColour20}, false)), SplitOutcome::Split);
    EXPECT_EQ(pattern.Knit(), (TextRows{"kk0k0",  //
                                        "11011",  //
                                        "0k000",  //
                                        "11111"}));
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 0, 5, 0}));
}

TEST(KeepColourSplit, EachNarrowingColourLeavesItsBaseStitch) {
    Pattern pattern({"000000", "000000"});
    // Front, back and both beds; a chosen colour that does not move and an
    // unchosen one stay as drawn; a user micro counts as front.
    const std::uint8_t cells[] = {20, 40, 68, 1, 30, 125};
    for (int x = 0; x < 6; ++x) {
        pattern.knit.setPixel(x, 1, cells[x]);
    }
    ASSERT_EQ(pattern.Split({0, 1, 6, 2}, KeepingColours({20, 40, 68, 1, 125}, false)),
              SplitOutcome::Split);
    const QImage& knit = *pattern.Record(u"VIEW_TYPE_KNIT").pBitmap;
    // Read both arrays by column: at x = 1 the 40 goes up unchanged and leaves 2 below, while the
    // chosen 1 at x = 3 stays below and leaves 0 above.
    const int lower[] = {1, 2, 3, 1, 30, 1};
    const int upper[] = {20, 40, 68, 0, 0, 125};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(knit.pixelIndex(x, 1), lower[x]) << x;
        EXPECT_EQ(knit.pixelIndex(x, 0), upper[x]) << x;
    }
}

// As one piece, the outer cells 0 and 4 go to the middle row and the inner cells 1 and 3 to the
// top row. With 91 in item (14, 1) the right pair starts at its own left edge, so 3 goes to the
// middle row and 4 to the top.
TEST(KeepColourSplit, ATwoPieceRowWalksFromTheEdgesOfBothPieces) {
    for (const bool twoPieces : {false, true}) {
        SCOPED_TRACE(twoPieces);
        Pattern pattern({"00000", "00000", "kk0kk"});
        pattern.SetItem(2, 14, 1, twoPieces ? 91 : 0);
        ASSERT_EQ(pattern.Split({0, 2, 5, 3}, KeepingColours({kColour20}, true)),
                  SplitOutcome::Split);
        EXPECT_EQ(pattern.Knit(), (TextRows{twoPieces ? "0k00k" : "0k0k0",
                                            twoPieces ? "k00k0" : "k000k", "11011"}));
    }
}

// Row 3 contains chosen cells, but its mark in item (3, 1) keeps it from being split again. Only
// row 2 gains a row, and the piece begins at canvas row 1. The intarsia cell in row 0 neither
// blocks that move nor yields a piece.
TEST(KeepColourSplit, MarkedRowsAndIntarsiaOutsideTheSelectedRowsStayOut) {
    Pattern pattern({"000",  //
                     "000",  //
                     "1k1",  //
                     "kk1"});
    pattern.SetItem(3, 3, 1, 1);         // inserted by an earlier split
    pattern.intarsia.setPixel(0, 0, 9);  // above the selection
    ASSERT_EQ(pattern.Split({0, 2, 3, 4}, KeepingColours({kColour20}, false)), SplitOutcome::Split);
    EXPECT_EQ(pattern.Knit(), (TextRows{"0k0", "111", "kk1"}));
    EXPECT_FALSE(pattern.HasRecord(u"VIEW_TYPE_INTARSIA"));
}

// Too little room and nothing to split share one outcome here, so the selections are chosen to
// bring about each cause by itself. Leaving out row 2 lowers the need from three rows to two,
// which just fits.
TEST(KeepColourSplit, RefusesWithoutRoomAboveThePatternOrAnythingToSplit) {
    Pattern pattern({"000",  //
                     "000",  //
                     "k11",  //
                     "1k1",  //
                     "11k"});
    EXPECT_EQ(pattern.Split({0, 2, 3, 5}, KeepingColours({kColour20}, false)),
              SplitOutcome::NoSplitOrTooManyRows)
        << "three rows to insert, two empty rows above";
    EXPECT_TRUE(pattern.result.empty());
    EXPECT_EQ(pattern.Split({0, 3, 3, 5}, KeepingColours({kColour31}, false)),
              SplitOutcome::NoSplitOrTooManyRows)
        << "no chosen colour in the selection";
    EXPECT_EQ(pattern.Split({0, 3, 3, 5}, KeepingColours({kColour20}, false)), SplitOutcome::Split)
        << "two rows fit";
    // The pattern ends at row 1 and the selection is the empty row 3, so there is nothing to split
    // even though the colour occurs further up.
    Pattern below({"000",  //
                   "k11",  //
                   "000",  //
                   "000"});
    EXPECT_EQ(below.Split({0, 3, 3, 4}, KeepingColours({kColour20}, false)),
              SplitOutcome::NoSplitOrTooManyRows)
        << "only empty rows below the pattern selected";
}

// All three neighbours fit in one inserted row, since separately is off. The drawn content covers
// columns 4 to 7; four more columns on either side are cut off at the canvas edges 0 and 8.
TEST(TableSplit, OneRowOfTheTablesColourGoesAboveTheRun) {
    Pattern pattern({"00000000",  //
                     "00000000",  //
                     "00000000",  //
                     "0000kkk1"});
    ASSERT_EQ(pattern.Split({4, 3, 8, 4}, FromTable({kColour20}, false)), SplitOutcome::Split);
    const stitchbed::BitmapInfoTag& knit = pattern.Record(u"VIEW_TYPE_KNIT");
    EXPECT_EQ(knit.rcPlace, (platform::Rect{0, 2, 8, 4})) << "widened by four columns, up to 0";
    const QImage& cells = *knit.pBitmap;
    // Piece row 1 is the original row, where each 20 has become 1, and row 0 is the inserted one
    // with 100 from the table.
    for (int x = 4; x < 7; ++x) {
        EXPECT_EQ(cells.pixelIndex(x, 1), 1);
        EXPECT_EQ(cells.pixelIndex(x, 0), 100);
    }
    EXPECT_EQ(cells.pixelIndex(7, 1), 1);
    EXPECT_EQ(cells.pixelIndex(3, 0), 0);
    EXPECT_EQ(pattern.Item(3, 1), (std::vector<int>{0, 0})) << "kind 1 carries no racking";
}

// The left cell goes to the lower inserted row and the right one to the row above. Colour 31 keeps
// its own colour there, and item (3, 1) holds 1 in both inserted rows. The 4 of item (20, 1) moves
// to the topmost row, while item (22, 1) stays at the bottom.
TEST(TableSplit, SeparatelyATwoCellRunTakesTwoRows) {
    Pattern pattern({"0000",  //
                     "0000",  //
                     "0000",  //
                     "0vv1"});
    pattern.SetItem(3, 20, 1, 4);
    pattern.SetItem(3, 22, 1, 1);
    ASSERT_EQ(pattern.Split({1, 3, 4, 4}, FromTable({kColour31}, true)), SplitOutcome::Split);
    EXPECT_EQ(pattern.Record(u"VIEW_TYPE_KNIT").rcPlace, (platform::Rect{0, 1, 4, 4}));
    EXPECT_EQ(pattern.Knit(), (TextRows{"00v0",  //
                                        "0v00",  //
                                        "0111"}));
    EXPECT_EQ(pattern.Item(3, 1), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{4, 0, 0}));
    EXPECT_EQ(pattern.Item(22, 1), (std::vector<int>{0, 0, 1}));
}

// The touching 20 and 31 cannot share a row even with separately off: 100 goes directly above and
// 31 one row higher. Two inserted rows carry the 'a' of canvas row 3 up to row 1.
TEST(TableSplit, RunsOfTouchingColoursNeedTheRowsOfEach) {
    Pattern pattern({"000000",  //
                     "000000",  //
                     "000000",  //
                     "0a0000",  //
                     "0kv0a0"});
    // 'a' (10) is chosen but not in the table: copied and adds no rows.
    ASSERT_EQ(pattern.Split({1, 4, 5, 5}, FromTable({kColour20, kColour31, 10}, false)),
              SplitOutcome::Split);
    EXPECT_EQ(pattern.Knit(), (TextRows{"0a0000",  //
                                        "00v000",  //
                                        "0?0000",  // 100 above the 20
                                        "0110a0"}))
        << "content above the selection moves up with the rows";
}

// Rows 4 and 6 each gain one row, and the bottom stays in place. Old row 5 therefore moves up by
// one, to row 4, and old row 3 by two, to row 1. The two separate runs in row 6 share a single
// inserted row.
TEST(TableSplit, RowsBetweenAndBelowSplitRowsKeepTheirOrder) {
    Pattern pattern({"000000",  //
                     "000000",  //
                     "000000",  //
                     "0a0000",  //
                     "1kk000",  //
                     "111111",  //
                     "0k0k00",  //
                     "222222"});
    pattern.SetItem(6, 20, 1, 4);
    ASSERT_EQ(pattern.Split({0, 4, 6, 8}, FromTable({kColour20}, false)), SplitOutcome::Split);
    EXPECT_EQ(pattern.Record(u"VIEW_TYPE_KNIT").rcPlace, (platform::Rect{0, 1, 6, 8}));
    EXPECT_EQ(pattern.Knit(), (TextRows{"0a0000",  //
                                        "0??000",  //
                                        "111000",  //
                                        "111111",  //
                                        "0?0?00",  //
                                        "010100",  //
                                        "222222"}));
    EXPECT_EQ(pattern.Item(20, 1), (std::vector<int>{0, 0, 0, 0, 4, 0, 0}))
        << "the end mark goes to the row inserted above its own row";
}

// Unlike the colour-keeping way, the table way reports nothing to split and missing room as
// different outcomes.
TEST(TableSplit, NothingToSplitAndNoRoomAboveTheContent) {
    Pattern pattern({"0001",  //
                     "0000",  //
                     "0kk1"});
    EXPECT_EQ(pattern.Split({1, 2, 4, 3}, FromTable({10}, false)), SplitOutcome::NothingToSplit);
    // The canvas has three rows and one has to be inserted, so four are needed.
    const velmar::narrowing::SplitResult refused =
        pattern.SplitFully({1, 2, 4, 3}, FromTable({kColour20}, false));
    EXPECT_EQ(std::pair(refused.outcome, refused.rowsNeeded),
              std::pair(SplitOutcome::RowsOutOfRange, 3 + 1))
        << "the knit content reaches the top row";
    // Empties the top row of the knit canvas, leaving the function line as the only possible
    // reason for the next refusal.
    pattern.knit.setPixel(3, 0, 0);
    pattern.SetItem(0, 15, 1, 2);
    EXPECT_EQ(pattern.Split({1, 2, 4, 3}, FromTable({kColour20}, false)),
              SplitOutcome::RowsOutOfRange)
        << "so does the function line's";
    pattern.SetItem(0, 15, 1, 205);
    EXPECT_EQ(pattern.Split({1, 2, 4, 3}, FromTable({kColour20}, false)), SplitOutcome::Split)
        << "values above 200 are no content";
    EXPECT_EQ(pattern.result.size(), 2u);
}

// One row is inserted above row 2, so the area covers canvas rows 1 and 2. The intarsia cell in
// row 3 lies below it and yields no piece. The one at column 6 is outside the selected columns but
// inside the widened area, and that is enough.
TEST(TableSplit, TheIntarsiaTakesPartWithCellsInsideTheArea) {
    Pattern pattern({"000000000000",  //
                     "000000000000",  //
                     "000000000kk1",  //
                     "111111111111"});
    pattern.intarsia.setPixel(0, 3, 3);  // below the selection
    ASSERT_EQ(pattern.Split({9, 2, 12, 3}, FromTable({kColour20}, false)), SplitOutcome::Split);
    EXPECT_EQ(pattern.Record(u"VIEW_TYPE_KNIT").rcPlace, (platform::Rect{0, 1, 12, 3}))
        << "as wide as the content of every canvas; nothing below the selection";
    EXPECT_FALSE(pattern.HasRecord(u"VIEW_TYPE_INTARSIA"));
    pattern.intarsia.setPixel(6, 2, 3);
    ASSERT_EQ(pattern.Split({9, 2, 12, 3}, FromTable({kColour20}, false)), SplitOutcome::Split);
    ASSERT_TRUE(pattern.HasRecord(u"VIEW_TYPE_INTARSIA"));
    // Piece row 1 is canvas row 2, so the intarsia cell has stayed on its original row.
    EXPECT_EQ(pattern.Record(u"VIEW_TYPE_INTARSIA").pBitmap->pixelIndex(6, 1), 3);
}

// The first jacquard has the right format but the wrong size, the second the right size but the
// wrong format. One is tried with the table and the other with kept colours, and neither may leave
// pieces behind.
TEST(NarrowingSplit, CanvasesOfAnotherFormatOrSizeAreRefused) {
    Pattern pattern({"000", "kk1"});
    pattern.jacquard = NarrowingSplitBlank(2, 2);
    EXPECT_EQ(pattern.Split({0, 1, 3, 2}, FromTable({kColour20}, false)), SplitOutcome::Unreadable);
    pattern.jacquard = QImage(3, 2, QImage::Format_ARGB32);
    EXPECT_EQ(pattern.Split({0, 1, 3, 2}, KeepingColours({kColour20}, false)),
              SplitOutcome::Unreadable);
    EXPECT_TRUE(pattern.result.empty());
}

}  // namespace
