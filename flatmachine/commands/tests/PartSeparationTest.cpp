/*
 * Checks splitting a knit band into pieces stacked above one another, and the reverse, where
 * stacked pieces fall back beside each other. Text rows become a pattern's canvases, Split or
 * Revert runs on a selected rectangle, and the records in the pattern's result are compared with
 * the expected rows; the bottom of the band stays put, so growth goes upwards into empty rows. The
 * last tests take a split through the menu command, where a window answers the request for the
 * selection, a prepared handler presses the dialog's button and the result arrives as a message.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/PartSeparation.h"
#include "flatmachine/commands/PartSplitDlg.h"
#include "flatmachine/tests/CommandPattern.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolBar>

namespace {

using vektest::TextRows;
using velmar::PartOutcome;
using namespace velmartest;

// Cells of colour 5 divide the pieces; in the text rows it is the digit 5.
const std::vector<std::uint8_t> kSeparation{5};

// Rows of empty cells above `band`, so that the band lies low in its canvas.
TextRows Below(int emptyRows, const TextRows& band) {
    // The empty rows are the room a split may grow into: with too few of them it ends as
    // RowsOutOfRange.
    TextRows rows(static_cast<std::size_t>(emptyRows), std::string(band.front().size(), '0'));
    rows.insert(rows.end(), band.begin(), band.end());
    return rows;
}

platform::Rect Whole(const CommandPattern& pattern) {
    return {0, 0, pattern.knit.width(), pattern.knit.height()};
}

PartOutcome Split(CommandPattern& pattern, platform::Rect selection) {
    return velmar::DoPartSplit(pattern.Canvases(), selection, kSeparation, pattern.result).outcome;
}

PartOutcome Revert(CommandPattern& pattern, platform::Rect selection) {
    return velmar::DoPartConvert(pattern.Canvases(), selection, kSeparation, pattern.result)
        .outcome;
}

// Piece L in columns 0-3, the separation colour in column 4, piece R in
// columns 5-8, in the four bottom rows of ten; each function-line row
// carries its row number.
TEST(PartSplit, TheWorkedExampleStacksTheTwoPiecesWithASeparatorRow) {
    CommandPattern pattern(Below(6, TextRows(4, "111152222")));
    for (int y = 0; y < 10; ++y) {
        pattern.SetItem(y, 15, 1, y);
    }
    pattern.intarsia.setPixel(0, 6, 3);
    ASSERT_EQ(Split(pattern, {0, 6, 9, 10}), PartOutcome::Separated);

    EXPECT_EQ(pattern.ViewTypes(),
              (std::vector<QString>{kKnit.toString(), kIntarsia.toString(), kFuncLine.toString()}))
        << "no jacquard result without jacquard cells";
    // Four rows of R, one separator and four rows of L make nine, five more than the band had, so
    // the top moves from row 6 to row 1.
    EXPECT_EQ(pattern.Text(kKnit),
              (TextRows{"000002222", "000002222", "000002222", "000002222", "000000000",
                        "111100000", "111100000", "111100000", "111100000"}));
    EXPECT_EQ(pattern.Record(kKnit).rcPlace, (platform::Rect{0, 1, 9, 10}))
        << "the rectangle starts five rows above the band";
    EXPECT_EQ(pattern.Record(kKnit).nKind, 2);
    EXPECT_EQ(pattern.Record(kIntarsia).pBitmap->pixelIndex(0, 5), 3);
    EXPECT_EQ(pattern.Record(kFuncLine).rcPlace, (platform::Rect{0, 1, 106, 10}));
    // Both pieces came from rows 6 to 9, so those numbers appear twice, with 0 for the separator.
    EXPECT_EQ(pattern.Item(15, 1), (std::vector<int>{6, 7, 8, 9, 0, 6, 7, 8, 9}))
        << "each piece's rows take their function-line rows along";
}

struct SplitCase {
    const char* name;
    TextRows band;
    TextRows split;
};

TEST(PartSplit, MarginAndSeparatorRowsComeFromTheBand) {
    // In the second case a 5 breaks column 0 of the left piece. The column's lowest run is its
    // bottom cell and the cell above that run is the 5, so the separator row reads 50000 while the
    // piece has an empty cell there; the total is 3 + 1 + 3 = 7 rows. In the third case the 2s
    // reach one row lower than the 1s and are therefore placed at the bottom.
    const SplitCase cases[] = {
        {.name = "no piece reaches the bottom: a margin row repeats the band's last",
         .band = {"11522", "11522", "55555"},
         .split = {"00022", "00022", "00000", "11000", "11000", "55555"}},
        {.name = "a column with a gap: the separator takes the cell above its lowest run",
         .band = {"11522", "51522", "11522"},
         .split = {"00022", "00022", "00022", "50000", "11000", "01000", "11000"}},
        {.name = "the lower piece first, whatever its column",
         .band = {"11522", "55522", "55555"},
         .split = {"11000", "00000", "00022", "00022", "55555"}},
    };
    for (const SplitCase& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(Below(5, test.band));
        ASSERT_EQ(Split(pattern, Whole(pattern)), PartOutcome::Separated);
        EXPECT_EQ(pattern.Text(kKnit), test.split);
        EXPECT_EQ(pattern.Record(kKnit).rcPlace.bottom, pattern.knit.height());
    }
}

TEST(PartSplit, ABandThatShrinksKeepsItsRectangleAndBlanksItsTopRows) {
    CommandPattern pattern({"55555", "11522", "55555", "55555", "55555", "55555"});
    ASSERT_EQ(Split(pattern, Whole(pattern)), PartOutcome::Separated);
    // One row each for the 1s, the 2s, the separator, the margin and the row above the pieces
    // makes five of the old six. The sixth is written as blank, since a shorter record would leave
    // the old top row standing.
    EXPECT_EQ(pattern.Text(kKnit),
              (TextRows{"00000", "55555", "00022", "55000", "11000", "55555"}));
    EXPECT_EQ(pattern.Record(kKnit).rcPlace, Whole(pattern)) << "no stale rows left above";
}

TEST(PartSplit, CellsBesideTheBandKeepToTheBottom) {
    CommandPattern pattern(Below(6, {"3115220", "3115227"}));
    pattern.knit.setPixel(6, 4, 8);  // the pattern above the band
    // The selection leaves out columns 0 and 6. The band grows from two rows to 2 + 1 + 2 = 5, so
    // the 8 above it rises three rows, from 4 to 1, while the 3s and the 7 stay on the rows they
    // had.
    ASSERT_EQ(Split(pattern, {1, 6, 6, 8}), PartOutcome::Separated);
    EXPECT_EQ(pattern.Text(kKnit), (TextRows{"0000008", "0000000", "0000220", "0000220", "0000000",
                                             "3110000", "3110007"}));
    EXPECT_EQ(pattern.Record(kKnit).rcPlace, (platform::Rect{0, 1, 7, 8}))
        << "the pattern box, three rows higher";
}

struct UnchangedCase {
    const char* name;
    TextRows knit;
    platform::Rect selection;
};

TEST(PartSeparation, NothingChangesWithoutTwoPiecesApart) {
    const UnchangedCase cases[] = {
        {.name = "no knit cells selected", .knit = {"00000", "11522"}, .selection = {0, 0, 5, 1}},
        {.name = "nothing selected", .knit = {"00000", "11522"}, .selection = {}},
        {.name = "one piece", .knit = {"00000", "11111"}, .selection = {0, 0, 5, 2}},
        {.name = "A B A in a row", .knit = {"00000", "15251", "11111"}, .selection = {0, 0, 5, 3}},
        {.name = "A B A in a column",
         .knit = {"00", "00", "00", "11", "51", "21", "51", "11"},
         .selection = {0, 0, 2, 8}},
    };
    for (const UnchangedCase& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(test.knit);
        // In the row case the bottom 11111 joins the outer 1s into one piece that lies on both
        // sides of the 2, so neither can be stacked above the other. A revert finds no cells with
        // room to fall in these selections.
        EXPECT_EQ(Split(pattern, test.selection), PartOutcome::Unchanged);
        EXPECT_EQ(Revert(pattern, test.selection), PartOutcome::Unchanged);
        EXPECT_TRUE(pattern.result.empty());
    }
}

TEST(PartSplit, ABandGrowingAboveTheCanvasIsRefused) {
    CommandPattern pattern(Below(4, TextRows(4, "111152222")));
    const velmar::PartResult split =
        velmar::DoPartSplit(pattern.Canvases(), Whole(pattern), kSeparation, pattern.result);
    EXPECT_EQ(split.outcome, PartOutcome::RowsOutOfRange) << "five rows more, four empty above";
    EXPECT_EQ(split.rowsNeeded, 4 + 5) << "the band's rows and the five it grows";
    EXPECT_TRUE(pattern.result.empty());
}

struct RevertCase {
    const char* name;
    TextRows knit;
    TextRows reverted;
};

TEST(PartRevert, RegionsFallLowestFirst) {
    // The order matters because a region stops on whatever already lies below it: with the lowest
    // settled first, the 2s of the second case fall from row 0 to row 2 and rest on the 1s.
    const RevertCase cases[] = {
        {.name = "split pieces fall back beside each other",
         .knit = {"000002222", "000002222", "000000000", "111100000", "111100000"},
         .reverted = {"000000000", "000000000", "000000000", "111102222", "111102222"}},
        {.name = "a piece comes to rest on the one below",
         .knit = {"0220", "0000", "0000", "1111"},
         .reverted = {"0000", "0000", "0220", "1111"}},
        {.name = "loose cells land on their column's top cell",
         .knit = {"50", "00", "00", "11"},
         .reverted = {"00", "00", "50", "11"}},
    };
    for (const RevertCase& test : cases) {
        SCOPED_TRACE(test.name);
        CommandPattern pattern(test.knit);
        ASSERT_EQ(Revert(pattern, Whole(pattern)), PartOutcome::Separated);
        EXPECT_EQ(pattern.Text(kKnit), test.reverted);
        EXPECT_EQ(pattern.Record(kKnit).rcPlace, Whole(pattern));
    }
}

TEST(PartRevert, OnlyCanvasesWithCellsGetResultsAndTheFunctionLineNone) {
    CommandPattern pattern({"0220", "0000", "1111"});
    pattern.jacquard.setPixel(1, 0, 4);
    pattern.SetItem(0, 15, 1, 3);
    ASSERT_EQ(Revert(pattern, Whole(pattern)), PartOutcome::Separated);
    EXPECT_EQ(pattern.ViewTypes(), (std::vector<QString>{kKnit.toString(), kJacquard.toString()}));
    EXPECT_EQ(pattern.Record(kJacquard).pBitmap->pixelIndex(1, 1), 4) << "falls with its piece";
}

// A shaped pattern (12 x 10) whose knit canvas holds two pieces side by
// side in its bottom rows.
class PartSplitCommand : public ShapedMachine {
protected:
    void DrawPieces(int top) {
        for (int y = top; y < top + 2; ++y) {
            for (int x = 0; x < 5; ++x) {
                Knit().setPixel(x, y, static_cast<uint>(vektest::codeOfCell("11522"[x])));
            }
        }
    }
    // Runs the menu command against a window that answers the request for the selection by writing
    // through the address in lParam. replaced takes the number of bitmaps handed over and keeps
    // its old value if no result is sent.
    bool Run(platform::Rect range, std::size_t& replaced) {
        MessageLog window;
        window.inspect = [&](const platform::WindowMessage& message) {
            if (message.number() == stitchbed::WM_GET_RANGE_RECT) {
                *reinterpret_cast<platform::Rect*>(message.lParam()) = range;
            } else if (message.number() == stitchbed::WM_EXPAND_KNIT) {
                replaced = reinterpret_cast<velmar::BitmapList*>(message.wParam())->size();
            }
        };
        QToolBar bar;
        constexpr std::uint32_t kPartialSeparation = 43058;
        return m_machine->ExecMachineMenu(kPartialSeparation, &window, {}, bar);
    }
    static void PressSplit(velmar::CPartSplitDlg& dialog) { dialog.SplitButton().click(); }
};

TEST_F(PartSplitCommand, TheMenuCommandSplitsTheKnitSelection) {
    SetPartSplitStringParameters(0, u"5"_qs);
    DrawPieces(8);
    // Has to be arranged before Run, which does not return until the modal dialog is closed.
    vektest::whenModal<velmar::CPartSplitDlg>(PressSplit);
    std::size_t replaced = 0;
    EXPECT_TRUE(Run({0, 8, 5, 10}, replaced));
    EXPECT_EQ(replaced, 2u) << "knit and function line";
    EXPECT_TRUE(vektest::boxTexts().empty()) << "the command is there";
}

TEST_F(PartSplitCommand, ARefusedSplitIsToldAndNothingIsApplied) {
    SetPartSplitStringParameters(0, u"5"_qs);
    // At the top there is no empty row to grow into. The canvas has ten rows from the band's top
    // down, and growing from two rows to 2 + 1 + 2 = 5 takes three more, hence the 13 in the
    // message.
    DrawPieces(0);
    vektest::whenModal<velmar::CPartSplitDlg>(PressSplit);
    std::size_t replaced = 0;
    EXPECT_FALSE(Run({0, 0, 5, 2}, replaced));
    EXPECT_EQ(replaced, 0u);
    EXPECT_EQ(vektest::boxTexts(),
              std::vector{u"total rows out of range\n"
                          u"At least 13 rows are needed; the canvas is 12 columns × 10 rows."_qs});

    SetPartSplitStringParameters(0, u""_qs);
    vektest::whenModal<velmar::CPartSplitDlg>(PressSplit);
    EXPECT_FALSE(Run({0, 0, 5, 2}, replaced)) << "no colours";
    // Still the one box of the first refusal: without colours the command ends silently.
    EXPECT_EQ(vektest::boxTexts().size(), 1u);
}

}  // namespace
