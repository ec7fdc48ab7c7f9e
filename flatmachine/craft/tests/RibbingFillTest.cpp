// The start ribbing that a new pattern is given: its rows from the bottom up,
// their function-line values, and where the fill stops.
#include "flatmachine/VelmarType.h"
#include "flatmachine/craft/RibbingFill.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace funcline = velmar::funcline;
using funcline::ItemId;

// Section numbers and carriers apart from each other, so that a value names
// the setting it came from.
constexpr int kBirdEyes = 11;
constexpr int kFullNeedle = 12;
constexpr int kSplitYarn = 13;
constexpr int kMainYarn = 14;
constexpr int kMainRacing = 15;
constexpr int kRibbingKnit = 16;
constexpr int kTransition = 17;
constexpr int kRibbingFillBody = 18;
constexpr int kTurnNeedle = 23;

// One character a cell: codes as the test canvases write them ('a' is 10,
// 'g' 16, 'h' 17), 'T' the transfer 100.
char CellText(int code) {
    // A code above 35 other than 100 gives '?', which no expected row contains, so a stray code
    // fails the comparison instead of passing as another stitch.
    if (code == 100) {
        return 'T';
    }
    if (code < 10) {
        return static_cast<char>('0' + code);
    }
    return code <= 35 ? static_cast<char>('a' + code - 10) : '?';
}

// Fixture that paints a start ribbing through CVelmarType and reads the canvases back, bottom row
// first. SetUp gives a base configuration; a test changes single settings and then calls
// NewPattern, since a pattern reflects the settings that stand when it is made. Eight needles on
// ten columns leave columns 0 and 9 outside the garment.
class RibbingFill : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        SetVelmarParameters(VelmarCreateRibbing, 1);
        SetVelmarParameters(VelmarRibbing, 2);
        SetVelmarParameters(VelmarPackage, 0);
        SetVelmarParameters(VelmarNeedles, 8);
        SetVelmarParameters(VelmarRevolutions, 1);
        SetVelmarParameters(VelmarBodyRevolutions, 1);
        SetVelmarParameters(VelmarBodyType, 0);
        SetVelmarParameters(VelmarSystem, 2);
        SetVelmarParameters(VelmarPullBoard, 0);
        SetCraftCxParameters(CraftCxRibbingMode, 1);
        SetCraftCxParameters(CraftCxDoubleRibbing, 0);
        SetCraftCxParameters(CraftCxRaceHeight, 0);
        SetCraftCxParameters(CraftCxSectionBuildFuncLine, 1);
        // The first pair is spelled out because the element type of the list is deduced from it;
        // the plain braces after it are then converted to that type.
        for (const auto& [key, value] : {std::pair{CraftCxSectionBirdEyes, kBirdEyes},
                                         {CraftCxSectionFullNeedle, kFullNeedle},
                                         {CraftCxSectionSplitYarn, kSplitYarn},
                                         {CraftCxSectionMainYarn, kMainYarn},
                                         {CraftCxSectionMainRacing, kMainRacing},
                                         {CraftCxSectionRibbingKnit, kRibbingKnit},
                                         {CraftCxSectionTransitionYarn, kTransition},
                                         {CraftCxSectionBody, kRibbingFillBody},
                                         {CraftCxSectionTurnNeedle, kTurnNeedle},
                                         {CraftCxYarn1, 1},
                                         {CraftCxYarn3, 3},
                                         {CraftCxYarn5, 5},
                                         {CraftCxYarn8, 8}}) {
            SetCraftCxParameters(key, value);
        }
    }

    // The canvas size is set and the recorded messages are cleared before the machine is made, so
    // boxTextList holds only what this pattern raised. A test may call this again, which replaces
    // the former machine. A failed ASSERT_TRUE leaves only this function, which is why callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE.
    void NewPattern(int width = 10, int height = 30) {
        velmartest::UseShapedCanvases(width, height);
        vektest::presenter().clear();
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
    }

    // Looks the canvas up in the current machine, so fetch it again after another NewPattern
    // instead of keeping the reference.
    stitchbed::CanvasInfoTag& Canvas(const QString& viewType) {
        return velmartest::canvasInfoOf(*m_machine, viewType);
    }
    const QImage& Knit() { return *Canvas(u"VIEW_TYPE_KNIT"_qs).pBitmap; }

    // The knit rows from the bottom, `count` of them, each as text.
    std::vector<std::string> KnitRows(int count) {
        const QImage& knit = Knit();
        std::vector<std::string> rows;
        for (int row = 0; row < count; ++row) {
            std::string& text = rows.emplace_back();
            for (int x = 0; x < knit.width(); ++x) {
                // Image row 0 is at the top, so row 0 from the bottom is height - 1. pixelIndex
                // gives the stored stitch code rather than a colour. The count asked for must not
                // exceed the canvas height.
                text += CellText(knit.pixelIndex(x, knit.height() - 1 - row));
            }
        }
        return rows;
    }
    bool KnitIsEmpty() {
        const QImage& knit = Knit();
        for (int y = 0; y < knit.height(); ++y) {
            for (int x = 0; x < knit.width(); ++x) {
                if (knit.pixelIndex(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }
    // The values of a function-line item on the rows from the bottom.
    std::vector<int> Values(ItemId item, int count) {
        // Finds the item's column in the function-line canvas and reads its leftmost pixel on each
        // row. An item that is not found records a failure and gives an empty vector, so a caller
        // that indexes the result relies on the item being there.
        stitchbed::CanvasInfoTag& funcLine = Canvas(u"VIEW_TYPE_FUNC_LINE"_qs);
        const stitchbed::FuncLineItem* found = velmar::funcline::FindItem(funcLine, item);
        EXPECT_NE(found, nullptr) << int{item.typeId} << "," << int{item.subIndex};
        std::vector<int> values;
        for (int row = 0; found != nullptr && row < count; ++row) {
            values.push_back(funcLine.pBitmap->pixelIndex(found->rcColumn.left,
                                                          funcLine.pBitmap->height() - 1 - row));
        }
        return values;
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
};

// Ribbing 2x1 (8 10 9) on front 1: left edge 10 9, right edge 8.
TEST_F(RibbingFill, ARibbingOfTwoByOneStartsTheGarmentFromTheCastOnUp) {
    // Row 15 shows the ribbing over columns 1 to 8: left edge 10 9, the cycle 8 10 9, then 8 10
    // with the right edge 8 in place of the 9, which reads a98a98a8. Other rows follow from it.
    // Transfers stand where it has 9, in columns 2 and 5; the racking rows of 8 cover its 8 and
    // 10, and the one of 9 covers its 9 and 10. The top ribbing row turns 8, 9 and 10 into 1, 2
    // and 3.
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    const std::vector<std::string> expected{
        "0898989890", "0919191910",                // start rows
        "0898989890", "0919191910",                // second cast-on
        "0898989890", "g919191910",                // with the start mark
        "0898989890", "0919191910",                // cast-on
        "0aaaaaaaa0",                              // full needle
        "00T00T0000",                              // transfer of the back needles
        "0999999990", "0999999990", "0808808880",  // onto the back, then the front
        "0hhhhhhhh0", "0hhhhhhhh0",                // fall
        "0a98a98a80",                              // first ribbing row
        "0808808880", "0990990900", "0808808880",  // racking
        "0a98a98a80", "0321321310",                // ribbing, its top row turned to knit
        "0111111110", "0111111110",                // body
        "0000000000"};
    EXPECT_EQ(KnitRows(24), expected);
    EXPECT_TRUE(vektest::boxTextList().isEmpty())
        << vektest::boxTextList().join(u'\n').toStdString();

    // Sections go by the rows listed above, counted from 0: eight rows up to the cast-on, two for
    // full needle and transfer, and so on. One revolution gives two rows, here 19 and 20 for the
    // ribbing and 21 and 22 for the body. The transition section takes the upper ribbing row.
    const int b = kBirdEyes;
    EXPECT_EQ(Values(funcline::kDensity, 24), (std::vector<int>{b,
                                                                b,
                                                                b,
                                                                b,
                                                                b,
                                                                b,
                                                                b,
                                                                b,
                                                                kFullNeedle,
                                                                kFullNeedle,
                                                                kSplitYarn,
                                                                kSplitYarn,
                                                                kSplitYarn,
                                                                kSplitYarn,
                                                                kMainYarn,
                                                                kMainYarn,
                                                                kMainRacing,
                                                                kMainRacing,
                                                                kMainRacing,
                                                                kRibbingKnit,
                                                                kTransition,
                                                                kRibbingFillBody,
                                                                kRibbingFillBody,
                                                                0}));
    // Rows 9, 13 and 14 have carrier 0, as the transfer and the fall take no yarn. The body begins
    // on carrier 5 and changes to 3 on its top row.
    EXPECT_EQ(
        Values(funcline::kCarrier, 24),
        (std::vector<int>{1, 8, 8, 1, 8, 8, 1, 1, 1, 0, 1, 1, 1, 0, 0, 5, 5, 5, 5, 5, 5, 5, 3, 0}));
    // Row 9 is the transfer row, which has the turn-needle section as its second density; row 23
    // lies above the painted rows and stays 0.
    EXPECT_EQ(Values(funcline::kSecondDensity, 24)[9], kTurnNeedle);
    EXPECT_EQ(Values(funcline::kSecondDensity, 24)[23], 0);
    EXPECT_EQ(Values({13, 1}, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(Values({19, 1}, 2), (std::vector<int>{1, 0}));
    EXPECT_EQ(Values(funcline::kRackingNeedles, 20),
              (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
    // Row 20 is the transition row and row 22 the top row of the body.
    EXPECT_EQ(Values({22, 1}, 24)[20], 1);
    EXPECT_EQ(Values({20, 1}, 24)[22], 1);
}

TEST_F(RibbingFill, WithoutCreateRibbingOrWithoutFunctionLineSectionsNothingIsWritten) {
    SetVelmarParameters(VelmarCreateRibbing, 0);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    EXPECT_TRUE(KnitIsEmpty());
    EXPECT_EQ(Values(funcline::kDensity, 30), std::vector<int>(30, 0));
    EXPECT_EQ(Values(funcline::kCarrier, 30), std::vector<int>(30, 0));

    // Stitches and function lines are written independently: with the section switch off the
    // ribbing is still painted, while the listed items, the carrier among them, stay 0 over the
    // full height of 30.
    SetVelmarParameters(VelmarCreateRibbing, 1);
    SetCraftCxParameters(CraftCxSectionBuildFuncLine, 0);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    EXPECT_FALSE(KnitIsEmpty());
    for (const ItemId item : {funcline::kDensity, funcline::kSecondDensity, funcline::kCarrier,
                              funcline::kRackingNeedles, ItemId{13, 1}, ItemId{20, 1}}) {
        EXPECT_EQ(Values(item, 30), std::vector<int>(30, 0)) << int{item.typeId};
    }
}

TEST_F(RibbingFill, ARibbingAsWideAsThePatternIsRefusedOneNeedleLessIsPainted) {
    // Column 0 stays outside the garment, so n needles need n + 1 columns. Ten need 11 and are
    // refused before a single stitch is painted, while nine fill columns 1 to 9.
    SetVelmarParameters(VelmarNeedles, 10);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"total cols out of range\n"
                          u"At least 11 columns are needed; the canvas is 10 columns × "
                          u"30 rows."_qs});
    EXPECT_TRUE(KnitIsEmpty());

    SetVelmarParameters(VelmarNeedles, 9);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    EXPECT_TRUE(vektest::boxTextList().isEmpty())
        << vektest::boxTextList().join(u'\n').toStdString();
    const std::vector<std::string> rows = KnitRows(30);
    for (int row = 0; row < 30; ++row) {
        // Row 5 is the upper row of the step with the start mark, whose code 16 stands in the free
        // column 0.
        EXPECT_EQ(rows[static_cast<std::size_t>(row)][0], row == 5 ? 'g' : '0') << row;
    }
    EXPECT_EQ(rows[8], "0aaaaaaaaa");
}

// Height runs out step by step, unlike the width, which is refused at the start. The two rows of 9
// fill rows 10 and 11, the row of 8 would be the 13th, and what was painted before the message
// stays.
TEST_F(RibbingFill, APatternTooLowStopsAfterTheLastStepThatFits) {
    ASSERT_NO_FATAL_FAILURE(NewPattern(10, 12));
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"total rows out of range\n"
                          u"At least 13 rows are needed; the canvas is 10 columns × 12 "
                          u"rows."_qs});
    const std::vector<std::string> rows = KnitRows(12);
    EXPECT_EQ(rows[9], "00T00T0000");
    EXPECT_EQ(rows[10], "0999999990");
    EXPECT_EQ(rows[11], "0999999990") << "the row of 8 did not fit";
}

TEST_F(RibbingFill, ThePullBoardIsThreeNeedlesAStepWideAndAtMost22) {
    struct Case {
        int needles;
        int width;
    };
    // The widths follow 3 * (needles / 3) - 2 in whole numbers, cut to 22: 8 gives 4, 23 gives 19,
    // and 40 would give 37 but is held at 22.
    for (const Case c :
         {Case{3, 1}, {5, 1}, {6, 4}, {8, 4}, {9, 7}, {23, 19}, {24, 22}, {40, 22}}) {
        EXPECT_EQ(velmar::PullBoardWidth(c.needles), c.width) << c.needles;
    }

    SetVelmarParameters(VelmarPullBoard, 1);
    SetCraftCxParameters(CraftCxPullYarn8, 0);
    SetVelmarParameters(VelmarNeedles, 8);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    // Start rows and second cast-on, then the six board rows over 4 needles.
    const std::vector<std::string> rows = KnitRows(12);
    EXPECT_EQ(rows[4], "0gggg00000");
    EXPECT_EQ(rows[5], "0gggg00000");
    EXPECT_EQ(rows[6], "0898900000");
    // Two stitches stand three needles apart, in columns 1 and 4; a board width of one more than a
    // multiple of three puts them on both edges. The next row uses the same columns with 8 and 9
    // exchanged.
    EXPECT_EQ(rows[7], "0900800000");
    EXPECT_EQ(rows[8], "0800900000");
    EXPECT_EQ(rows[9], "0919100000");
    // Above the six board rows the painting is back to the full eight needles.
    EXPECT_EQ(rows[10], "0898989890");
    // The first four carriers are the same as without the board; the six board rows then run
    // through 5, 3, 1 twice.
    EXPECT_EQ(Values(funcline::kCarrier, 10), (std::vector<int>{1, 8, 8, 1, 5, 3, 1, 5, 3, 1}));
}

// The row above the full-needle row: the transfer row, or the first row of 9.
TEST_F(RibbingFill, RibbingAllHasATransferRowOnlyOnTheBack) {
    SetVelmarParameters(VelmarRibbing, 7);
    // Only variant 3 has a transfer row, with a single transfer in column 1. In the others the
    // first row of 9 follows the full-needle row directly, at row 9 instead of row 10 as in the
    // two by one ribbing.
    for (const int variant : {0, 1, 2, 3}) {
        SetVelmarParameters(VelmarPackage, variant);
        ASSERT_NO_FATAL_FAILURE(NewPattern());
        const std::vector<std::string> rows = KnitRows(12);
        EXPECT_EQ(rows[8], "0aaaaaaaa0");
        EXPECT_EQ(rows[9], variant == 3 ? "0T00000000" : "0999999990") << variant;
    }
}

TEST_F(RibbingFill, OneByOneVertSwapsItsCycleHalvesThroughTheWholeBody) {
    SetVelmarParameters(VelmarRibbing, 6);
    SetVelmarParameters(VelmarPackage, 0);
    SetVelmarParameters(VelmarRevolutions, 2);
    SetVelmarParameters(VelmarBodyRevolutions, 0);
    SetCraftCxParameters(CraftCxRibbingMode, 0);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    // Start 2, cast-on 2, mark 2, cast-on 2, full needle, transfer, 9, 9, 8,
    // fall 2, first ribbing row, 3 racking rows: the body starts at row 19.
    const std::vector<std::string> rows = KnitRows(24);
    // The cycle is 8 9 0 0 over four needles, and each following row swaps its halves to 0 0 8 9
    // or back, which moves the pairs by two columns. Two revolutions give the four rows 19 to 22;
    // with no body revolutions, row 23 is blank.
    EXPECT_EQ(rows[19], "0890089000");
    EXPECT_EQ(rows[20], "0008900890");
    EXPECT_EQ(rows[21], "0890089000");
    EXPECT_EQ(rows[22], "0008900890");
    EXPECT_EQ(rows[23], "0000000000");
    // The mark runs from the first ribbing row, 15, up to row 21 and is absent on the top painted
    // row, 22.
    EXPECT_EQ(
        Values(funcline::kRackingFraction, 23),
        (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(RibbingFill, TwoByTwoGetsItsRackingMarksByRaceHeight) {
    SetVelmarParameters(VelmarRibbing, 3);
    SetVelmarParameters(VelmarRevolutions, 0);
    struct Case {
        int raceHeight;
        std::vector<int> turn;  // (8, 2) from the first ribbing row up
        std::vector<int> odd;   // (8, 3)
    };
    // Both lists of a case must have the same length, since the length of turn sets how many rows
    // are read for either. With race height 0 they cover rows 15 to 19: the needle values go 2, 2,
    // 1, 0, and the fraction mark stands on row 18, where they first reach 0.
    const Case cases[] = {
        {.raceHeight = 0, .turn = {2, 2, 1, 0, 0}, .odd = {0, 0, 0, 1, 0}},
        {.raceHeight = 3, .turn = {2, 0, 0}, .odd = {0, 1, 0}},
        {.raceHeight = 4, .turn = {2, 2, 1, 0, 0, 0, 0}, .odd = {0, 0, 0, 1, 1, 1, 0}},
        {.raceHeight = 7, .turn = {2, 2, 1, 0}, .odd = {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetCraftCxParameters(CraftCxRaceHeight, c.raceHeight);
        ASSERT_NO_FATAL_FAILURE(NewPattern(10, 40));
        // Race height 7 adds a start row below the cast-on.
        const int first = c.raceHeight == 7 ? 16 : 15;
        const auto from = [&](ItemId item) {
            const std::vector<int> values = Values(item, 40);
            return std::vector<int>(values.begin() + first,
                                    values.begin() + first + std::ssize(c.turn));
        };
        EXPECT_EQ(from(funcline::kRackingNeedles), c.turn) << c.raceHeight;
        EXPECT_EQ(from(funcline::kRackingFraction), c.odd) << c.raceHeight;
    }
}

TEST_F(RibbingFill, NoRevolutionsWriteTheTransitionOnNoRow) {
    SetVelmarParameters(VelmarRevolutions, 0);
    SetVelmarParameters(VelmarBodyRevolutions, 0);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    // The transition section otherwise takes the top ribbing row. With no ribbing rows it must not
    // fall on the racking row below, 18, and with no body rows either the sections end there.
    const std::vector<int> sections = Values(funcline::kDensity, 30);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), kTransition), 0);
    EXPECT_EQ(sections[18], kMainRacing) << "the top racking row";
    EXPECT_EQ(sections[19], 0);
}

TEST_F(RibbingFill, SettingsOutsideTheirListsPaintWithinTheCanvas) {
    SetVelmarParameters(VelmarRibbing, 12);
    SetVelmarParameters(VelmarPackage, 9);
    // A negative count must add no rows: more ribbing rows of this cycle would also read as code
    // 10 and raise the count of 2 checked below.
    SetVelmarParameters(VelmarRevolutions, -3);
    SetVelmarParameters(VelmarBodyRevolutions, 2);
    SetVelmarParameters(VelmarBodyType, 5);
    SetVelmarParameters(VelmarPullBoard, 1);
    SetCraftCxParameters(CraftCxExpandHeight, -7);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    const std::vector<std::string> rows = KnitRows(30);
    // The full-needle row and the first ribbing row, of a cycle of code 10;
    // the top racking row turned to knit.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "0aaaaaaaa0"), 2);
    // Code 10 turned to knit is 3, the same change as in the top ribbing row of the two by one
    // pattern.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "0333333330"), 1);
    for (const std::string& row : rows) {
        // Eight needles end in column 8, so the last column must stay 0 whatever the other
        // settings ask for.
        EXPECT_EQ(row.back(), '0') << row;
    }

    // At two rows a revolution this asks for 1 << 31 rows, one more than a 32-bit int can hold,
    // and it must still end in the ordinary message about rows. The list size is asserted first
    // because front() needs a list that is not empty.
    SetVelmarParameters(VelmarRevolutions, 1 << 30);
    ASSERT_NO_FATAL_FAILURE(NewPattern());
    ASSERT_EQ(vektest::boxTextList().size(), 1);
    EXPECT_TRUE(vektest::boxTextList().front().startsWith(u"total rows out of range\n"_qs));
}

}  // namespace
