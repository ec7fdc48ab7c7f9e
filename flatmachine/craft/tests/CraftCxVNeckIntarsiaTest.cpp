// The two rows a v-neck intarsia puts in under the top block: the ribbing
// band under the right part, the left side outside the piece or in a 1x1
// band, and their carriers.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/generator/CraftCxVNeckIntarsia.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/CraftCxStageCanvases.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using VNeckIntarsiaStage = velmartest::CraftCxStageCanvases;

constexpr int kVNeckIntarsiaColumns = 30;
constexpr int kVNeckIntarsiaRows = 60;
constexpr int kVNeckIntarsiaDrawn = 40;
// Two systems with the pull board: the top 9 rows move up.
constexpr int kLower = kVNeckIntarsiaDrawn - 9;

class CraftCxVNeckIntarsiaTest : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 20;
        m_fields.RightNeedles = 3;
        m_right.Width = 6;
        m_right.CottonWidth = 8;
    }

    int Draw() {
        const velmar::CraftCxRun run(m_fields, m_settings, m_parts, m_stage.Canvases(), {}, true);
        return velmar::CraftCxVNeckIntarsia(run, 0).Draw(m_right, m_marks, kVNeckIntarsiaDrawn);
    }
    std::vector<int> Cells(int row, int first, int count) const {
        std::vector<int> cells;
        for (int column = first; column < first + count; ++column) {
            cells.push_back(m_stage.Cell(row, column));
        }
        return cells;
    }

    velmar::tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
    velmartest::CraftCxStageCanvases m_stage{kVNeckIntarsiaColumns, kVNeckIntarsiaRows};
    velmar::tagCraftCxSideState m_right;
    velmar::tagCraftCxRowMarks m_marks;
};

TEST_F(CraftCxVNeckIntarsiaTest, ThePullBoardPutsTheRightPartOnItsOwnBand) {
    m_fields.PullBoard = 1;
    m_stage.Put(kLower, 5, 1);
    m_stage.funcLine.setPixel(3, kVNeckIntarsiaRows - 1 - kLower, 230);
    EXPECT_EQ(Draw(), 2);
    EXPECT_EQ(m_marks[velmar::tagCraftCxRowMarks::VNeckIntarsiaRows], 2);
    EXPECT_EQ(m_stage.Cell(kLower + 2, 5), 1) << "the top block two rows higher";
    // The band from the middle column 11 + 6 - 3 to 11 + 8; outside the piece
    // from the base column up to it; nothing right of it.
    for (const int row : {kLower, kLower + 1}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cells(row, 0, 22), (std::vector<int>{0,  16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                                       16, 16, 16, 8,  8,  8,  8,  8,  0,  0,  0}));
    }
    EXPECT_EQ(m_stage.Value(kLower + 1, VNeckIntarsiaStage::kCarrierColumn),
              m_settings[CraftCxYarn3]);
    EXPECT_EQ(m_stage.Value(kLower, VNeckIntarsiaStage::kCarrierColumn), m_settings[CraftCxYarn7]);
    EXPECT_EQ(m_stage.Value(kLower, VNeckIntarsiaStage::kSectionColumn),
              m_settings[CraftCxSectionSplitYarn]);
    EXPECT_EQ(m_stage.funcLine.pixelIndex(3, kVNeckIntarsiaRows - 1 - kLower), 230)
        << "a high function-line value stays on its row";
}

TEST_F(CraftCxVNeckIntarsiaTest, WithoutThePullBoardTheLeftKnitsA1x1Band) {
    m_fields.PullBoard = 0;
    m_right.LastKnit = velmar::kBackBed;
    Draw();
    // The waste height plus one row moves; the back bed's ribbing code 9.
    const velmar::CraftCxRun run(m_fields, m_settings, m_parts, m_stage.Canvases(), {}, true);
    const int lower = kVNeckIntarsiaDrawn - run.Totals().GetRubbishHeight() - 1;
    EXPECT_EQ(Cells(lower, 1, 4), (std::vector<int>{16, 9, 16, 9}));
    EXPECT_EQ(Cells(lower + 1, 1, 4), (std::vector<int>{9, 16, 9, 16}));
    EXPECT_EQ(m_stage.Value(lower, VNeckIntarsiaStage::kCarrierColumn), m_settings[CraftCxYarn3]);
    EXPECT_EQ(m_stage.Value(lower + 1, VNeckIntarsiaStage::kCarrierColumn),
              m_settings[CraftCxYarn7]);
}

}  // namespace
