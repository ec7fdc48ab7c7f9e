// The clip convension: the block heights of the techniques, the codes each
// technique draws on its side, and the blocks inserted into a finished piece
// for clips on one or both sides.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxClipConvension.h"
#include "flatmachine/craft/generator/CraftCxConvensionPattern.h"
#include "flatmachine/craft/generator/CraftCxGenerator.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/CraftCxStageCanvases.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using velmar::tagCraftCxSideState;

constexpr int kClipConvensionColumns = 40;
constexpr int kClipConvensionRows = 200;
constexpr int kSectionColumn = velmartest::CraftCxStageCanvases::kSectionColumn;
constexpr int kTurnColumn = velmartest::CraftCxStageCanvases::kTurnColumn;
constexpr int kClipConvensionCarrierColumn = velmartest::CraftCxStageCanvases::kCarrierColumn;
// 20 start needles from column 1: the centre line lies left of column 11.
constexpr int kClipConvensionCentre = 11;

// A test sets fields and technique first, then calls Run, and either draws one block with
// CraftCxConvension or lets CraftCxClipConvension insert blocks into the drawn rows. The results
// are read back from the shared canvases: stitch codes with Cell or Level, a row's section, turn
// and carrier with Value.
class CraftCxClipConvensionTest : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 20;
    }

    // A run over the test's canvases, `rows` rows drawn.
    std::unique_ptr<velmar::CraftCxRun> Run(int rows = 40) {
        auto run = std::make_unique<velmar::CraftCxRun>(
            m_fields, m_settings, m_parts, m_canvases.Canvases(), velmar::CraftCxMachine{}, true);
        run->SetRows(rows);
        return run;
    }
    // The second number is the needle count from which a technique may add fall lines; 9 is more
    // than the clips drawn here have, so it keeps them out.
    void Technique(int mode, int convensionNeedle) {
        m_settings[CraftCxConvensionMode] = mode;
        m_settings[CraftCxConvensionNeedle] = convensionNeedle;
    }
    // Only the clip's own values are filled in. With the default width of 8 the left clip starts
    // at column 11 - 8 = 3 and the right one at 11 + 8 - 1 = 18.
    static tagCraftCxSideState Clip(int row, int needles, int width = 8, int dir = 0) {
        tagCraftCxSideState side;
        side.ClipRow = row;
        side.ClipNeedles = needles;
        side.ClipWidth = width;
        side.ClipDir = dir;
        side.ClipYarn = 3;
        return side;
    }

    // The knit cell of level `level` above base row `base`.
    int Level(int base, int level, int column) const {
        return m_knit.pixelIndex(column, kClipConvensionRows - base - level);
    }
    int Cell(int row, int column) const { return m_canvases.Cell(row, column); }
    int Value(int row, int column) const { return m_canvases.Value(row, column); }
    // A column of knitting rows from `first` up, `count` rows.
    std::vector<int> Column(int column, int first, int count) const {
        std::vector<int> cells;
        for (int row = first; row < first + count; ++row) {
            cells.push_back(Cell(row, column));
        }
        return cells;
    }
    void Put(int row, int column, int code) { m_canvases.Put(row, column, code); }

    velmar::tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
    velmartest::CraftCxStageCanvases m_canvases{kClipConvensionColumns, kClipConvensionRows};
    // This refers to an image inside m_canvases, so it has to be declared after it: members are
    // initialized in the order of declaration.
    QImage& m_knit = m_canvases.knit;
};

TEST_F(CraftCxClipConvensionTest, EachTechniqueTakesItsBlockHeight) {
    // The two heights belong to the second argument of GetConvensionRows, true for rows and false
    // for rowsWithoutFall. They differ where the clip reaches convensionNeedle in a technique that
    // uses it, and equality is enough: single needle 2 with 4 needles and a limit of 4 takes 9
    // rows instead of 8.
    struct Case {
        const char* name;
        int mode;
        int needles;
        int convensionNeedle;
        int rows;
        int rowsWithoutFall;
    };
    const Case cases[] = {
        {.name = "single needle 1, odd",
         .mode = 0,
         .needles = 5,
         .convensionNeedle = 9,
         .rows = 6,
         .rowsWithoutFall = 6},
        {.name = "single needle 1 reaching",
         .mode = 0,
         .needles = 6,
         .convensionNeedle = 4,
         .rows = 8,
         .rowsWithoutFall = 6},
        {.name = "single needle 2",
         .mode = 1,
         .needles = 4,
         .convensionNeedle = 4,
         .rows = 9,
         .rowsWithoutFall = 8},
        {.name = "single needle 3",
         .mode = 2,
         .needles = 4,
         .convensionNeedle = 4,
         .rows = 10,
         .rowsWithoutFall = 8},
        {.name = "double needles 1 ignores the needle",
         .mode = 3,
         .needles = 4,
         .convensionNeedle = 2,
         .rows = 8,
         .rowsWithoutFall = 8},
        {.name = "double needles 2",
         .mode = 4,
         .needles = 3,
         .convensionNeedle = 9,
         .rows = 6,
         .rowsWithoutFall = 6},
        {.name = "skip needle",
         .mode = 5,
         .needles = 3,
         .convensionNeedle = 3,
         .rows = 6,
         .rowsWithoutFall = 4},
        {.name = "main fall",
         .mode = 6,
         .needles = 2,
         .convensionNeedle = 1,
         .rows = 12,
         .rowsWithoutFall = 12},
        {.name = "unknown technique",
         .mode = 7,
         .needles = 4,
         .convensionNeedle = 1,
         .rows = 0,
         .rowsWithoutFall = 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Technique(test.mode, test.convensionNeedle);
        const auto run = Run();
        const velmar::CraftCxConvension convension(*run);
        EXPECT_EQ(convension.GetConvensionRows(Clip(10, test.needles), true), test.rows);
        EXPECT_EQ(convension.GetConvensionRows(Clip(10, test.needles), false),
                  test.rowsWithoutFall);
        // The needle count is still set here, so it is the clip row 0 alone that makes the height
        // 0.
        EXPECT_EQ(convension.GetConvensionRows(Clip(0, test.needles), true), 0)
            << "a side without a clip row";
    }
}

TEST_F(CraftCxClipConvensionTest, SingleNeedleTransfersRiseNeedleByNeedle) {
    constexpr int kBase = 10;
    constexpr int b = 3;
    Technique(0, 9);
    {
        // The braces end this run before the canvas is cleared and another run is built for the
        // second technique setting.
        const auto run = Run();
        velmar::CraftCxConvension(*run).DrawConvensionPattern(
            Clip(kBase, 5), {.baseRow = kBase, .baseColumn = b, .carrier = 5});
    }
    std::vector<int> diagonal;
    for (int i = 0; i < 5; ++i) {
        diagonal.push_back(Level(kBase, i, b + i));
    }
    // The codes alternate from needle to needle, 31 then 51, and the last needle takes 71 in place
    // of its turn. Needle i lies at level i in column 3 + i.
    EXPECT_EQ(diagonal, (std::vector<int>{31, 51, 31, 51, 71}));
    std::vector<int> below;
    for (int i = 0; i < 5; ++i) {
        below.push_back(Level(kBase, -1, b + i));
    }
    // The row beneath the block gets a 20 only under the second and fourth needles, columns 4 and
    // 6, where the transfer is 51.
    EXPECT_EQ(below, (std::vector<int>{0, 20, 0, 20, 0}));
    // Level 5 closes the block on the last needle and its neighbour. Levels 0 to 5 make the 6 rows
    // that the height table gives for 5 needles.
    EXPECT_EQ(Level(kBase, 5, b + 4), 16);
    EXPECT_EQ(Level(kBase, 5, b + 5), 16);
    // Level 0 is the knitting row below the base row.
    EXPECT_EQ(Value(kBase - 1, kSectionColumn), m_settings[CraftCxSectionClip]);
    EXPECT_EQ(Value(kBase - 1, kClipConvensionCarrierColumn), 5);
    // Row 14 is level 5, the last of the block, and there the section is already back to the
    // body's.
    EXPECT_EQ(Value(kBase + 4, kSectionColumn), m_settings[CraftCxSectionBody]);
    EXPECT_EQ(Value(kBase + 4, kTurnColumn), m_settings[CraftCxSectionTurnNeedle]);

    // Reaching ConvensionNeedle: the sixth needle jumps over the two fall
    // lines beside the first needle.
    m_knit.fill(0);
    // Six needles now pass the limit of 4, so two fall lines come in: 6 + 2 = 8 rows, levels 0 to
    // 7.
    Technique(0, 4);
    {
        const auto run = Run();
        velmar::CraftCxConvension(*run).DrawConvensionPattern(
            Clip(kBase, 6), {.baseRow = kBase, .baseColumn = b, .carrier = 5});
    }
    EXPECT_EQ(Level(kBase, 7, b + 5), 51);
    EXPECT_EQ(Level(kBase, 5, b - 1), 15);
    EXPECT_EQ(Level(kBase, 6, b - 1), 15);
    // The same row 14 that closed the shorter block is now the first fall line.
    EXPECT_EQ(Value(kBase + 4, kSectionColumn), m_settings[CraftCxSectionFall]);
}

TEST_F(CraftCxClipConvensionTest, TheRightSideMirrorsColumnsAndTransfers) {
    constexpr int kBase = 10;
    // The base column is one past the side's first needle, 11 + 8 = 19, so needles count down from
    // 18. On the left the base column is the first needle itself.
    constexpr int b = 19;
    Technique(0, 9);
    {
        const auto run = Run();
        velmar::CraftCxConvension(*run).DrawConvensionPattern(
            Clip(kBase, 3), {.baseRow = kBase, .baseColumn = b, .right = true, .carrier = 5});
    }
    // The right side's codes are the left side's less 10: 21, 41 and 61 for 31, 51 and 71. The 20
    // again lies under the second needle, here column 17.
    EXPECT_EQ(Level(kBase, 0, b - 1), 21);
    EXPECT_EQ(Level(kBase, 1, b - 2), 41);
    EXPECT_EQ(Level(kBase, 2, b - 3), 61);
    EXPECT_EQ(Level(kBase, -1, b - 2), 20);

    // Main fall alternates from the leftmost bound-off needle on both sides.
    m_knit.fill(0);
    Technique(6, 1);
    tagCraftCxSideState back = Clip(kBase, 3);
    // The bed of the clip decides which ribbing code the main fall draws.
    back.ClipKnit = velmar::kBackBed;
    {
        const auto run = Run();
        velmar::CraftCxConvension(*run).DrawConvensionPattern(
            back, {.baseRow = kBase, .baseColumn = b, .right = true, .carrier = 5});
    }
    // The leftmost of the three needles is column 16, the last one counted from the right. Level 3
    // knits it and skips column 17, and level 4 does the opposite, so the pattern is not mirrored
    // as the transfers are.
    EXPECT_EQ(Level(kBase, 3, b - 3), 9) << "the back bed's ribbing code";
    EXPECT_EQ(Level(kBase, 3, b - 2), 0);
    EXPECT_EQ(Level(kBase, 4, b - 2), 9);
}

TEST_F(CraftCxClipConvensionTest, ANeckBelowTheClipClearsTheSplitAboveTheBlock) {
    constexpr int kBase = 10;
    constexpr int b = 3;
    Technique(3, 9);
    // With a value of 4, five rows are cleared above the block.
    m_fields.VNeckSplitValue = 4;
    // The column is filled from bottom to top, so that a cleared cell stands out and the rows at
    // both ends of the gap can be checked.
    for (int row = 0; row < kClipConvensionRows; ++row) {
        Put(row, b, 1);
    }
    const auto run = Run();
    // The mark has to be on the run before the block is drawn; the test sets it together with the
    // clear option of the call.
    run->Values().NeckBelowClip = 1;
    velmar::CraftCxConvension(*run).DrawConvensionPattern(
        Clip(kBase, 2), {.baseRow = kBase, .baseColumn = b, .carrier = 5, .clear = true});
    // A block of 4 rows from row 9: the five rows from 13 empty, row 18 kept.
    EXPECT_EQ(Column(b, kBase + 2, 7), (std::vector<int>{1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(CraftCxClipConvensionTest, OneSystemStacksBothBlocksAroundTheClipLine) {
    SetVelmarParameters(VelmarSystem, 1);
    Technique(3, 9);
    constexpr int kClip = 10;
    // Both clips share row 10 and direction 1; with two needles and one needle their blocks take 4
    // and 2 rows.
    tagCraftCxSideState left = Clip(kClip, 2, 8, 1);
    tagCraftCxSideState right = Clip(kClip, 1, 8, 1);
    // The clip line and the row above it, marked left of the piece.
    Put(kClip - 1, 0, 7);
    Put(kClip, 0, 8);
    const auto run = Run(20);
    const velmar::CraftCxClipConvension convension(*run, 0);
    // 2 x 2 rows for the left and 2 x 1 for the right make 6. A wrong estimate stops the test
    // before anything is inserted.
    ASSERT_EQ(convension.Estimate(left, right), 6);
    EXPECT_EQ(convension.Draw(left, right, run->Rows()), 6);
    // Left block (rows 9 to 12), the old clip line, the right block above.
    EXPECT_EQ(Column(0, kClip - 1, 8), (std::vector<int>{0, 0, 0, 0, 7, 0, 0, 8}));
    // Row 9, column 3 is the left block's first needle; the right block starts at row 14, column
    // 18, just above the old clip line.
    EXPECT_EQ(Cell(kClip - 1, kClipConvensionCentre - 8), 71);
    EXPECT_EQ(Cell(kClip + 4, kClipConvensionCentre + 8 - 1), 61);
    // Both clips name yarn 3, yet the right block's first row is knitted with the Yarn5 carrier.
    EXPECT_EQ(Value(kClip + 4, kClipConvensionCarrierColumn), m_settings[CraftCxYarn5]);
}

TEST_F(CraftCxClipConvensionTest, TheLowerClipGoesFirstAndLiftsTheHigherOne) {
    SetVelmarParameters(VelmarSystem, 1);
    Technique(3, 9);
    // The left clip is the higher one, so a draw that simply took left before right would give
    // other rows. Direction is 0 on both sides.
    tagCraftCxSideState left = Clip(14, 2);
    tagCraftCxSideState right = Clip(8, 1);
    const auto run = Run(20);
    const velmar::CraftCxClipConvension convension(*run, 0);
    // The right block adds 2 rows and the left 4, each at its own height.
    EXPECT_EQ(convension.Draw(left, right, run->Rows()), 6);
    EXPECT_EQ(right.ClipRow, 8);
    // The caller's state is changed, so later steps find the clip at its new row 16. The lower
    // clip keeps its row 8.
    EXPECT_EQ(left.ClipRow, 14 + 2) << "moved up by the right block";
    EXPECT_EQ(Cell(7, kClipConvensionCentre + 8 - 1), 61)
        << "right block from its lifted clip line";
    EXPECT_EQ(Cell(16, kClipConvensionCentre - 8), 71) << "left block above the moved row";
}

TEST_F(CraftCxClipConvensionTest, NothingMovesWithoutABlock) {
    Technique(9, 1);
    // The stitch lies above both clip rows, so even one inserted row would lift it away from row
    // 12.
    Put(12, 4, 1);
    tagCraftCxSideState left = Clip(10, 3);
    tagCraftCxSideState right = Clip(10, 3);
    const auto run = Run(20);
    const velmar::CraftCxClipConvension convension(*run, 0);
    // Both sides do have a clip here; the block height of 0 is what keeps the piece as it is.
    EXPECT_EQ(convension.Draw(left, right, run->Rows()), 0) << "unknown technique";
    tagCraftCxSideState none;
    EXPECT_EQ(convension.Draw(none, none, run->Rows()), 0) << "no clip row";
    EXPECT_EQ(Cell(12, 4), 1);
}

TEST_F(CraftCxClipConvensionTest, ASidePieceBindsOffItsMiddleNeedles) {
    m_fields.Side = velmar::tagCraftCxFields::LeftSide;
    // Up to 3 needles may be narrowed; more than that are bound off as a clip.
    m_settings[CraftCxAvailNeedles] = 3;
    tagCraftCxSideState left;
    // Row, yarn and direction of the neck are what the new clip on the right has to take over.
    left.NeckRow = 12;
    left.NeckYarn = 5;
    left.NeckDir = 1;
    {
        // (9 + 1) / 2 = 5 needles: more than may narrow, so a clip of the
        // right side at the neck row, which the estimate counts.
        m_fields.MiddleNeedles = 9;
        Technique(3, 9);
        tagCraftCxSideState right;
        const auto run = Run();
        const velmar::CraftCxClipConvension convension(*run, 0);
        convension.TakeMiddleNeedles(left, right);
        EXPECT_EQ(right.ClipRow, 12);
        EXPECT_EQ(right.ClipYarn, 5);
        EXPECT_EQ(right.ClipDir, 1);
        EXPECT_EQ(right.ClipNeedles, 5);
        // Width 0 puts the clip at the centre line, where the missing half would begin.
        EXPECT_EQ(right.ClipWidth, 0);
        // 5 needles at 2 rows each give 10. The left side has no clip row and adds nothing.
        EXPECT_EQ(convension.Estimate(left, right), 10);
    }
    // (3 + 1) / 2 = 2 needles are within the limit of 3, so they are narrowed at once and the
    // right side gets no clip.
    m_fields.MiddleNeedles = 3;
    tagCraftCxSideState right;
    const auto run = Run();
    velmar::CraftCxClipConvension(*run, 0).TakeMiddleNeedles(left, right);
    EXPECT_EQ(right.ClipRow, 0);
    const int code = run->Colors().GetNarrowingColor(0, 3, true, false, 2);
    // The narrowing lies in row 11, just below neck row 12, on the two needles left of the centre
    // line, columns 9 and 10. Column 11 stays empty.
    EXPECT_EQ(Cell(11, kClipConvensionCentre - 2), code);
    EXPECT_EQ(Cell(11, kClipConvensionCentre - 1), code);
    EXPECT_EQ(Cell(11, kClipConvensionCentre), 0);
}

TEST_F(CraftCxClipConvensionTest, TheFinalPieceInsertsEachClipsBlock) {
    // A body of some revolutions, a clip binding off 5 needles, 4 more.
    const auto body = [&](velmar::CraftCxPart part, double below) {
        velmar::CraftCxRows& rows = m_parts.Rows(part);
        velmar::tagCraftCx10DataRow row = rows.NewRow();
        row.Times = 1;
        row.revolutions = below;
        rows.SetRowData(row, 0);
        row.revolutions = 1;
        row.Needle = -5;
        row.Other = velmar::OtherClip;
        rows.SetRowData(row, 1);
        row.revolutions = 4;
        // The same row object is used for all three entries, so the needle change and the clip
        // kind are set back here; otherwise the last entry would bind off 5 needles again.
        row.Needle = 0;
        row.Other = velmar::OtherNone;
        rows.SetRowData(row, 2);
    };
    // No bottom: the body starts on the canvas's first row.
    m_settings[CraftCxSectionBuildBase] = 0;
    m_fields.PullBoard = 0;
    m_fields.RibbingKind = 0;
    m_fields.KnitKind = 0;
    m_fields.NeckKind = velmar::tagCraftCxFields::Sleeve;
    Technique(3, 9);  // 2 x 5 rows a side
    // The right body gets 6 revolutions below its clip against 8 here. That matters only without
    // symmetry; with it both clips lie at one row.
    body(velmar::PartLeftBody, 8);
    struct Case {
        const char* name;
        int symmetry;
        int inserted;
    };
    // Both at one row share the two inserted clip lines; apart, each
    // block goes in on its own.
    const Case cases[] = {{.name = "same row", .symmetry = 1, .inserted = 22},
                          {.name = "different rows", .symmetry = 0, .inserted = 20}};
    body(velmar::PartRightBody, 6);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // One block is 2 x 5 = 10 rows. At different rows the two give 10 + 10 = 20; at the same
        // row the two clip lines are added, 20 + 2 = 22.
        m_fields.SymmetryBody = test.symmetry;
        // The run starts with no rows drawn, because the generator knits the whole piece itself.
        const auto run = Run(0);
        velmar::CraftCxGenerator generator(*run);
        ASSERT_EQ(generator.Generate(), velmar::CraftCxGenerateResult::Drawn);
        EXPECT_EQ(generator.RowMarks()[velmar::tagCraftCxRowMarks::ConvensionRows], test.inserted);
        // A clip row of 0 would mean that the body's clip entry never reached the side state.
        ASSERT_GT(generator.LeftState().ClipRow, 0);
        // The needle change of -5 in the body's second entry arrives as a count of 5.
        EXPECT_EQ(generator.LeftState().ClipNeedles, 5);
    }
}

}  // namespace
