// The top of a piece and the waste above it, drawn over the side records a
// body would leave: cotton rows, marks, the three top ends and the waste
// patterns. Canvases are shown top line first.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/generator/CraftCxTop.h"
#include "flatmachine/craft/generator/CraftCxWasteRows.h"
#include "flatmachine/tests/CraftCxStageTest.h"
#include "machinebase/MachineRecords.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace velmar;

// The fourteen needles cover columns 3 to 16, which leaves three free columns on each side for
// tests that draw beyond the start needles.
constexpr int kTopWidth = 20;
// The tallest drawing, the long sequence of the wide top, ends at 6 + 10 + 28 = 44 and still fits.
constexpr int kTopHeight = 48;
// Fourteen start needles from column 3 (a widening of 2 on the left): the
// centre line is left of column 10; the body ends below row 6.
constexpr int kBase = 3;
constexpr int kTopStart = 14;
constexpr int kBodyTop = 6;

// A test first changes fields, settings and side records, then draws through Tops() or Run(), and
// reads the result back by row. Both sides start alike, seven needles wide and ending at the same
// row, so each test has to state only what differs.
class CraftCxTopTest : public velmartest::CraftCxStageTest {
protected:
    CraftCxTopTest() : CraftCxStageTest(kTopWidth, kTopHeight, 2) {
        m_fields.StartNeedles = kTopStart;
        m_fields.PullBoard = 0;
        m_settings[CraftCxCottons] = 10;
        m_settings[CraftCxForeLeftMark] = 34;   // 'y'
        m_settings[CraftCxForeRightMark] = 35;  // 'z'
        ClearParts();
        for (tagCraftCxSideState* side : {&m_left, &m_right}) {
            side->EndRow = kBodyTop;
            side->Width = 7;
            side->CottonWidth = 7;
        }
    }

    // A run over the canvases with the piece's columns, as the driver has it.
    std::unique_ptr<CraftCxRun> Run(bool final) {
        const CraftCxCanvases canvases = Canvases();
        auto run = std::make_unique<CraftCxRun>(m_fields, m_settings, m_parts, canvases,
                                                CraftCxMachine{}, final);
        // The base column and the left half are put into the run after its construction and before
        // any drawing. A test that changes m_leftHalf must do so before it calls Run(), since the
        // value is copied here.
        run->Values().BaseColumn = kBase;
        run->Values().LeftHalf = m_leftHalf;
        return run;
    }
    // The two tops' results.
    std::pair<int, int> Tops(bool final) {
        // The run is held in a local variable because the top works on it through both calls. Left
        // is drawn before right, and each call returns its own end row.
        const auto run = Run(final);
        const CraftCxTop top(*run, m_left, m_right);
        const int left = top.GetLeftTopBitmap();
        return {left, top.GetRightTopBitmap()};
    }

    // The first and last drawn columns of a row.
    std::pair<int, int> Extent(int row) const {
        const std::string cells = KnitRow(row);
        return {static_cast<int>(cells.find_first_not_of('0')),
                static_cast<int>(cells.find_last_not_of('0'))};
    }

    int m_leftHalf = kTopStart / 2;
};

TEST_F(CraftCxTopTest, CottonRowsThenFullNeedleSplitAndFall) {
    m_right.LastKnit = kBackBed;  // the right half knits on the back bed
    // The 13 rows are ten cotton rows and three rows that take the piece off. The returned row is
    // the first free one, which the blank row 19 confirms at the end.
    EXPECT_EQ(Tops(false), std::make_pair(kBodyTop + 13, kBodyTop + 13));
    for (int row = kBodyTop; row < kBodyTop + 10; ++row) {
        EXPECT_EQ(KnitRow(row), "00088888889999999000") << row;
    }
    EXPECT_EQ(KnitRow(kBodyTop + 10), "000aaaaaaaaaaaaaa000");
    EXPECT_EQ(KnitRow(kBodyTop + 11), "00088888889999999000");
    EXPECT_EQ(KnitRow(kBodyTop + 12), "000hhhhhhhfffffff000") << "17 front, 15 back";
    EXPECT_EQ(KnitRow(kBodyTop + 13), std::string(kTopWidth, '0'));
}

TEST_F(CraftCxTopTest, TheFinalPatternPutsTransitionRowsBelowTheCottons) {
    // Two rows more than in the run that is not final: the transition rows take rows 6 and 7, and
    // the first cotton row moves up to 8. They are drawn on the left only.
    EXPECT_EQ(Tops(true), std::make_pair(kBodyTop + 15, kBodyTop + 15));
    // Outside the piece left of the cotton edge, a tuck just inside it.
    EXPECT_EQ(KnitRow(kBodyTop), "0ggg4000000000000000");
    EXPECT_EQ(KnitRow(kBodyTop + 1), "00g40000000000000000");
    EXPECT_EQ(KnitRow(kBodyTop + 2), "00088888888888888000");
}

TEST_F(CraftCxTopTest, APullBoardTopFallsAboveAGap) {
    m_fields.PullBoard = 1;
    // The system has to be set before the run is made, as the assertion below relies on it.
    SetVelmarParameters(VelmarSystem, 1);
    const auto run = Run(false);
    ASSERT_TRUE(run->IsOneSystem());
    const CraftCxTop top(*run, m_left, m_right);
    // Ten cotton rows, one empty row and six rows of falling stitches make 17. Only the left top
    // is drawn here, so the right half stays empty.
    EXPECT_EQ(top.GetLeftTopBitmap(), kBodyTop + 10 + 7);
    EXPECT_EQ(KnitRow(kBodyTop + 10), "00000000000000000000") << "the gap";
    for (int row = kBodyTop + 11; row < kBodyTop + 17; ++row) {
        EXPECT_EQ(KnitRow(row), "000fffffff0000000000") << row;
    }
    EXPECT_EQ(CraftCxWasteRows(*run, m_left, m_right).Height(), 0) << "no waste";
}

TEST_F(CraftCxTopTest, SizeMarksEveryFourthNeedleOfTheThirdCottonRow) {
    // A left half of 13 cotton needles from column 3: marks at 6, 10, 14.
    m_leftHalf = 13;
    m_left.CottonWidth = 13;
    m_fields.MarkSize = 3;
    const std::string cotton = "00088888888888888888";
    const struct {
        const char* name;
        int kind;
        char mark;
        bool secondRow;
    } cases[] = {{"hole", 1, '?' /* 61 */, false}, {"tuck", 0, '4', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases draw on the same canvas, and marks left over from the hole would show up in
        // the tuck case.
        m_knit.fill(0);
        m_fields.MarkKind = c.kind;
        Tops(false);
        std::string marked = cotton;
        for (const std::size_t column : {6U, 10U, 14U}) {
            marked[column] = c.mark;
        }
        EXPECT_EQ(KnitRow(kBodyTop + 2), marked);
        EXPECT_EQ(KnitRow(kBodyTop + 1), c.secondRow ? marked : cotton);
        EXPECT_EQ(KnitRow(kBodyTop + 3), cotton);
    }
    EXPECT_EQ(m_knit.pixelIndex(6, kTopHeight - 1 - kBodyTop - 2), 4);
}

TEST_F(CraftCxTopTest, ATopWiderThanTheStartTakesTheLongSequence) {
    // The cotton now reaches from column 1 to 9, while the start needles begin at column 3. Only
    // the left side needs the long sequence, with 28 rows above the cottons; the right side ends
    // after the usual three.
    m_left.CottonWidth = 9;  // two needles left of the start needles
    EXPECT_EQ(Tops(false), std::make_pair(kBodyTop + 10 + 28, kBodyTop + 10 + 3));
    const int a = kBodyTop + 10;
    EXPECT_EQ(KnitRow(a), "08yz888888aaaaaaa000") << "the marks at the start's edge";
    EXPECT_EQ(KnitRow(a + 12), std::string(kTopWidth, '0'));
    // From here the two extra needles in columns 1 and 2 are worked on their own. The last row of
    // the sequence is back on the start needles 3 to 9.
    EXPECT_EQ(KnitRow(a + 13), "08800000000000000000");
    EXPECT_EQ(KnitRow(a + 22), "0ff00000000000000000");
    EXPECT_EQ(KnitRow(a + 24), "00gg0000000000000000");
    EXPECT_EQ(KnitRow(a + 27), "00088888880000000000");
}

TEST_F(CraftCxTopTest, WasteRowsByRubbishMode) {
    m_fields.Rubbishs = 6;
    {
        SCOPED_TRACE("direction knit over the start needles");
        m_settings[CraftCxRubbishMode] = 0;
        const auto run = Run(false);
        const CraftCxWasteRows waste(*run, m_left, m_right);
        EXPECT_EQ(waste.Height(), 12);
        // The start row goes in as the first row to draw and comes back as the first free one, so
        // the next stage can go on from it.
        int start = kBodyTop;
        waste.GetRubbishBitmap(start);
        EXPECT_EQ(start, kBodyTop + 12);
        for (int row = kBodyTop; row < start; ++row) {
            EXPECT_EQ(Extent(row), std::make_pair(row == kBodyTop + 1 ? 1 : kBase, 16)) << row;
        }
    }
    {
        SCOPED_TRACE("add needle knit from the top's width");
        // The first block drew wider rows in the same place, which would hide the narrow extents
        // expected here.
        m_knit.fill(0);
        m_settings[CraftCxRubbishMode] = 1;
        m_left.Width = 5;
        m_right.Width = 5;
        m_left.CottonWidth = 5;
        m_right.CottonWidth = 5;
        const auto run = Run(false);
        int start = kBodyTop;
        CraftCxWasteRows(*run, m_left, m_right).GetRubbishBitmap(start);
        EXPECT_EQ(start, kBodyTop + 12);
        // Five needles on each side of column 10 cover columns 5 to 14. The lower six rows keep
        // that width, and then the edges move out a needle at a time, not always both in one row,
        // until they reach the start needles at 3 and 16.
        const std::pair<int, int> extents[] = {{5, 14}, {5, 14}, {5, 14}, {5, 14},
                                               {5, 14}, {5, 14}, {4, 14}, {4, 15},
                                               {3, 15}, {3, 16}, {3, 16}, {3, 16}};
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(Extent(kBodyTop + k), extents[k]) << k;
        }
    }
}

TEST_F(CraftCxTopTest, AddNeedleKnit2OfOneRevolutionIsARibbingPairAndItsMaskRow) {
    // On two systems the single revolution would be rounded up to two. Here it gives two ribbing
    // rows and one mask row, so a height of 3.
    SetVelmarParameters(VelmarSystem, 1);  // one revolution stays one
    m_settings[CraftCxRubbishMode] = 2;
    m_fields.Rubbishs = 1;
    for (tagCraftCxSideState* side : {&m_left, &m_right}) {
        side->Width = 5;
        side->CottonWidth = 5;
    }
    const auto run = Run(false);
    const CraftCxWasteRows waste(*run, m_left, m_right);
    EXPECT_EQ(waste.Height(), 3);
    int start = kBodyTop;
    waste.GetRubbishBitmap(start);
    EXPECT_EQ(start, kBodyTop + 3);
    EXPECT_EQ(KnitRow(kBodyTop), "00000888888888800000");
    EXPECT_EQ(KnitRow(kBodyTop + 1), "00000888888888800000");
    std::vector<int> masks;
    for (int column = 5; column < 15; ++column) {
        masks.push_back(m_knit.pixelIndex(column, kTopHeight - 1 - kBodyTop - 2));
    }
    // The mask goes in pairs, two needles set and two free, starting at the left edge in column 5.
    // Ten needles end on a set pair.
    EXPECT_EQ(masks, (std::vector<int>{110, 110, 0, 0, 110, 110, 0, 0, 110, 110}));
    EXPECT_EQ(KnitRow(kBodyTop + 3), std::string(kTopWidth, '0'));
}

TEST_F(CraftCxTopTest, TheMainYarnLeavesThroughTwoClearedCottonRows) {
    // Tie, Yarn Out on a pull board: 12 cotton rows, of which rows 6 and 7
    // (counted from 1) are cleared and the left half marks them.
    m_settings[CraftCxYarn5Out] = 1;
    m_fields.PullBoard = 1;
    Tops(false);
    EXPECT_EQ(KnitRow(kBodyTop + 4), "00088888888888888000");
    EXPECT_EQ(KnitRow(kBodyTop + 5), "00080800000000000000");
    EXPECT_EQ(KnitRow(kBodyTop + 6), "000ggg00000000000000");
    EXPECT_EQ(KnitRow(kBodyTop + 7), "00088888888888888000");
    EXPECT_EQ(KnitRow(kBodyTop + 11), "00088888888888888000");
    EXPECT_EQ(KnitRow(kBodyTop + 12), std::string(kTopWidth, '0')) << "the pull board's gap";
}

}  // namespace
