// The neck parts of a v-neck split: the top block and the cotton rows moved
// up, the two shoulders cut into bands stacked a left one below each right
// one, and the clip rows that follow their bands.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxNeckParts.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/CraftCxStageCanvases.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Stage = velmartest::CraftCxStageCanvases;

constexpr int kNeckPartsColumns = 30;
constexpr int kNeckPartsRows = 160;
// The top stage's row count and the neck's rows: the neck base is row 20.
constexpr int kTop = 50;
constexpr int kNeckRows = 30;
constexpr int kNeckPartsNeckBase = kTop - kNeckRows;
// Columns of the left and the right shoulder (the centre column is 11).
constexpr int kLeftColumn = 5;
constexpr int kRightColumn = 15;

class CraftCxNeckPartsTest : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 20;
        m_fields.NeckKind = velmar::tagCraftCxFields::VNeck;
        m_fields.SymmetryNeck = 1;
        m_fields.PullBoard = 0;
        m_fields.MiddleNeedles = 0;
        m_fields.VNeckSplit = 1;
        m_settings[CraftCxVNeckMark] = 1;  // keeps the first neck row in the neck
        velmar::tagCraftCx10DataRow row = m_parts.Rows(velmar::PartLeftNeck).NewRow();
        row.revolutions = kNeckRows / 2;
        row.Times = 1;
        m_parts.Rows(velmar::PartLeftNeck).SetRowData(row, 0);
        m_left.EndRow = kTop;
        m_right.EndRow = kTop;
    }

    std::unique_ptr<velmar::CraftCxRun> Run() {
        auto run = std::make_unique<velmar::CraftCxRun>(
            m_fields, m_settings, m_parts, m_stage.Canvases(), velmar::CraftCxMachine{}, true);
        m_hc = run->Totals().GetCottonRows() + 4;
        run->SetRows(kTop + run->Totals().GetRubbishHeight() + 1);
        return run;
    }
    // The neck region's top row: under the cotton block, under T's one row
    // of the top block.
    int RegionTop() const { return kTop - 1 - m_hc - 1; }

    velmar::tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
    Stage m_stage{kNeckPartsColumns, kNeckPartsRows};
    velmar::tagCraftCxSideState m_left;
    velmar::tagCraftCxSideState m_right;
    velmar::tagCraftCxRowMarks m_marks;
    int m_hc = 0;
};

TEST_F(CraftCxNeckPartsTest, WithoutARearrangementNothingChanges) {
    m_fields.VNeckSplit = 0;
    m_stage.Put(kTop - 1, kLeftColumn, 1);
    const auto run = Run();
    const velmar::CraftCxNeckParts parts(*run, kTop);
    EXPECT_EQ(parts.Estimate(m_left, m_right), 0);
    EXPECT_EQ(parts.Draw(m_left, m_right, m_marks, run->Rows()), 0);
    EXPECT_EQ(m_stage.Cell(kTop - 1, kLeftColumn), 1);
    EXPECT_EQ(m_marks.words, velmar::tagCraftCxRowMarks{}.words);
}

TEST_F(CraftCxNeckPartsTest, BandsStackARightBandAboveEachLeftBand) {
    m_fields.VNeckSplitValue = 4;
    const auto run = Run();
    const int s = kTop - kNeckPartsNeckBase - 1 + 1;  // 29 rounded up to even
    const int region = s - m_hc;
    ASSERT_EQ(region % 4, 0) << "the cotton rows of the default settings";
    const int top = RegionTop();
    for (int row = top - 7; row <= top; ++row) {
        m_stage.Put(row, kLeftColumn, row);
        m_stage.Put(row, kRightColumn, row);
    }
    const velmar::CraftCxNeckParts parts(*run, kTop);
    ASSERT_EQ(parts.Estimate(m_left, m_right), s);
    EXPECT_EQ(parts.Draw(m_left, m_right, m_marks, run->Rows()), s);
    EXPECT_EQ(m_marks[velmar::tagCraftCxRowMarks::NeckPartRows], s);
    // Right band 0 on top, left band 0 under it, then right band 1.
    EXPECT_EQ(m_stage.Cell(top + region, kRightColumn), top);
    EXPECT_EQ(m_stage.Cell(top + region - 4, kLeftColumn), top);
    EXPECT_EQ(m_stage.Cell(top + region - 8, kRightColumn), top - 4);
    EXPECT_EQ(m_stage.Value(top + region, Stage::kCarrierColumn), m_settings[CraftCxYarn3]);
    // The top cotton pair's right half above its left half, with Yarn7.
    EXPECT_EQ(m_stage.Value(kTop - 2 + s, Stage::kCarrierColumn), m_settings[CraftCxYarn7]);
}

TEST_F(CraftCxNeckPartsTest, ASplitLargerThanTheRegionMakesOneBandPair) {
    m_fields.VNeckSplitValue = 40;
    const auto run = Run();
    const int region = kTop - kNeckPartsNeckBase - m_hc;
    const int top = RegionTop();
    m_stage.Put(top, kLeftColumn, 3);
    m_stage.Put(top, kRightColumn, 4);
    velmar::CraftCxNeckParts(*run, kTop).Draw(m_left, m_right, m_marks, run->Rows());
    EXPECT_EQ(run->Fields().VNeckSplitValue, region);
    EXPECT_EQ(m_stage.Cell(top, kLeftColumn), 3) << "the left band stays";
    EXPECT_EQ(m_stage.Cell(top + region, kRightColumn), 4);
}

TEST_F(CraftCxNeckPartsTest, AClipOnABandEdgeFollowsItsBands) {
    m_fields.VNeckSplitValue = 4;
    const int d = 8;  // two bands above the neck base
    m_left.ClipRow = kNeckPartsNeckBase + d;
    m_right.ClipRow = kNeckPartsNeckBase + d;
    const auto run = Run();
    velmar::CraftCxNeckParts(*run, kTop).Draw(m_left, m_right, m_marks, run->Rows());
    EXPECT_EQ(m_left.ClipRow, kNeckPartsNeckBase + d + d - 4 - 1);
    EXPECT_EQ(m_right.ClipRow, kNeckPartsNeckBase + d + d - 1);
}

TEST_F(CraftCxNeckPartsTest, AnIntarsiaNeckGetsTwoAreasWithCarriersOfTheirOwn) {
    m_fields.VNeckSplit = 0;
    m_fields.VNeckIntarsia = 1;
    const auto run = Run();
    const int m2 = run->Totals().GetCottonRows() + 6;
    const int block = kTop - 1 - m2;  // the first row above the neck region
    m_stage.Put(block - 5, kLeftColumn, 1);
    m_stage.Put(block - 5, kRightColumn, 2);
    const velmar::CraftCxNeckParts parts(*run, kTop);
    ASSERT_EQ(parts.Estimate(m_left, m_right), 4);
    EXPECT_EQ(parts.Draw(m_left, m_right, m_marks, run->Rows()), 4);
    // The left part two rows higher, the right one row: each knitted cell
    // takes its area's carrier in the intarsia canvas.
    EXPECT_EQ(m_stage.Cell(block - 3, kLeftColumn), 1);
    EXPECT_EQ(m_stage.Cell(block - 4, kRightColumn), 2);
    const auto intarsia = [&](int row, int column) {
        return m_stage.intarsia.pixelIndex(column, kNeckPartsRows - 1 - row);
    };
    EXPECT_EQ(intarsia(block - 3, kLeftColumn), m_settings[CraftCxYarn5]);
    EXPECT_EQ(intarsia(block - 4, kRightColumn), m_settings[CraftCxYarn3]);
    EXPECT_EQ(intarsia(block - 3, kLeftColumn + 1), 0) << "an empty cell stays empty";

    // Too few rows in the neck region: nothing is opened.
    m_stage.knit.fill(0);
    m_stage.Put(kNeckPartsNeckBase + 1, kLeftColumn, 1);
    const velmar::CraftCxNeckParts low(*run, kNeckPartsNeckBase + 3);
    EXPECT_EQ(low.Estimate(m_left, m_right), 0);
    EXPECT_EQ(low.Draw(m_left, m_right, m_marks, run->Rows()), 0);
    EXPECT_EQ(m_stage.Cell(kNeckPartsNeckBase + 1, kLeftColumn), 1);
}

TEST_F(CraftCxNeckPartsTest, OneVLiftsTheRightShoulderAboveTheLeft) {
    m_settings[CraftCxOneV] = 1;
    m_fields.MiddleNeedles = 4;
    const auto run = Run();
    const int top = RegionTop();
    m_stage.Put(top - 3, kLeftColumn, 3);
    m_stage.Put(top - 3, kRightColumn, 4);
    m_stage.Put(top, kLeftColumn, 5);
    const velmar::CraftCxNeckParts parts(*run, kTop);
    const int s = parts.Estimate(m_left, m_right);
    // The split's 30 rows less the cotton rows and four joining rows.
    EXPECT_EQ(s, 30 - run->Totals().GetCottonRows() - 4);
    EXPECT_EQ(parts.Draw(m_left, m_right, m_marks, run->Rows()), s);
    // The right part and the left part's top row go up by s and the row of
    // the top block below T.
    EXPECT_EQ(m_stage.Cell(top - 3, kLeftColumn), 3);
    EXPECT_EQ(m_stage.Cell(top - 3 + s + 1, kRightColumn), 4);
    EXPECT_EQ(m_stage.Cell(top + s + 1, kLeftColumn), 5);
    EXPECT_EQ(m_marks[velmar::tagCraftCxRowMarks::NeckPartRows], s);
}

}  // namespace
