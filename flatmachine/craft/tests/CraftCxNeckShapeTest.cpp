// The neck shaped into the top rows of a plain body: tucks of a dummy neck,
// the narrowing steps of a cut neck, and the sides a side piece draws.
// Canvases are shown top line first.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxNeckShape.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/tests/CraftCxStageTest.h"
#include "machinebase/MachineRecords.h"
#include "settings/groups/CraftBillSettings.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velmar;
using vektest::TextRows;

constexpr int kNeckShapeWidth = 16;
constexpr int kNeckShapeHeight = 14;
// Fourteen start needles from column 1: the centre line is left of column 8.
constexpr int kNeckShapeStart = 14;
constexpr int kNeckShapeCentre = 8;
// The body: plain knit on rows 0 to 11.
constexpr int kBodyRows = 12;
// Narrowing codes 'k' (20) up on the left, 'r' (27) up on the right.
constexpr int kNeckShapeLeftNarrowing = 20;
constexpr int kNeckShapeRightNarrowing = 27;
constexpr int kTuck = 4;

class CraftCxNeckShapeTest : public velmartest::CraftCxStageTest {
protected:
    CraftCxNeckShapeTest() : CraftCxStageTest(kNeckShapeWidth, kNeckShapeHeight, 2) {
        FillBody();
        m_fields.StartNeedles = kNeckShapeStart;
        m_settings[CraftCxNarrowingColorEnabled] = 1;
        m_settings[CraftCxAvailNeedles] = 7;
        for (int step = 0; step < 7; ++step) {
            m_settings[CraftCxForeLeftNeck1 + step] = kNeckShapeLeftNarrowing + step;
            m_settings[CraftCxForeRightNeck1 + step] = kNeckShapeRightNarrowing + step;
        }
        ClearParts();
        m_left.EndRow = kBodyRows;
        m_right.EndRow = kBodyRows;
    }

    void FillBody() {
        m_knit.fill(0);
        for (int row = 0; row < kBodyRows; ++row) {
            for (int column = 1; column <= kNeckShapeStart; ++column) {
                m_knit.setPixel(column, kNeckShapeHeight - 1 - row, 1);
            }
        }
    }

    void Neck(double revolutions, int needle) {
        tagCraftCx10DataRow record;
        record.revolutions = revolutions;
        record.Needle = needle;
        record.Times = 1;
        m_parts.Rows(PartLeftNeck).SetRowData(record, -1);
    }

    // Both sides as the driver draws them, the right one from the left grid.
    void Draw() {
        const CraftCxCanvases canvases = Canvases();
        CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, false);
        ASSERT_EQ(run.Values().BaseColumn + run.Values().LeftHalf, kNeckShapeCentre);
        EXPECT_TRUE(CraftCxNeckShape(run, m_left, PartLeftNeck, true).Draw());
        EXPECT_TRUE(CraftCxNeckShape(run, m_right, PartLeftNeck, false).Draw());
    }
};

TEST_F(CraftCxNeckShapeTest, ADummyTuckNeckMarksItsEdgeEveryDummyTuckLines) {
    // Two middle needles: one each side of the centre; a block of 10 lines
    // from row 2 with DummyTuck 4 gets marks 4 and 8 lines up (k = 3).
    m_fields.NeckKind = tagCraftCxFields::DummyTuck;
    m_fields.MiddleNeedles = 2;
    m_settings[CraftCxDummyTuck] = 4;
    Neck(5, 0);
    const struct {
        const char* name;
        int side;
        bool rightDrawn;
    } cases[] = {{"whole piece", tagCraftCxFields::WholePiece, true},
                 {"a left side piece runs only the left side", tagCraftCxFields::LeftSide, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_fields.Side = c.side;
        FillBody();
        Draw();
        // The first neck line is the row below the neck (row 1).
        for (const int row : {1, 5, 9}) {
            EXPECT_EQ(KnitAt(row, kNeckShapeCentre - 1), kTuck) << row;
        }
        EXPECT_EQ(KnitAt(3, kNeckShapeCentre - 1), 1);
        // Middle Needles mod 4 = 2 keeps the right one off the first line.
        EXPECT_EQ(KnitAt(1, kNeckShapeCentre), 1);
        for (const int row : {5, 9}) {
            EXPECT_EQ(KnitAt(row, kNeckShapeCentre), c.rightDrawn ? kTuck : 1) << row;
        }
        EXPECT_EQ(KnitAt(12, kNeckShapeCentre - 1), 0) << "nothing above the body";
    }
}

TEST_F(CraftCxNeckShapeTest, ACutNeckNarrowsFiveNeedlesTwoAtATime) {
    // NeckNeedleMode3 "Ladder": 5 new needles over a 3-line block (rows 9
    // to 11) narrow in pairs from the top line down, the last one alone.
    m_fields.NeckKind = tagCraftCxFields::CircleNeck;
    m_settings[CraftCxNeckNeedleMode3] = 0;
    Neck(1.5, 5);
    Draw();
    EXPECT_EQ(KnitRow(11), "011ll000000ss110");
    EXPECT_EQ(KnitRow(10), "01111ll00ss11110");
    EXPECT_EQ(KnitRow(9), "0111111kr1111110");
    EXPECT_EQ(KnitRow(8), "0111111111111110");

    // "Common": one narrowing of the five needles on the top line.
    m_settings[CraftCxNeckNeedleMode3] = 1;
    FillBody();
    Draw();
    EXPECT_EQ(KnitRow(11), "011ooooovvvvv110");
    EXPECT_EQ(KnitRow(10), "0111111111111110");
}

TEST_F(CraftCxNeckShapeTest, AFirstNeckRowWithoutLinesOpensTheNeckAtOnce) {
    // 0 revolutions and Needle 4: the cut neck narrows the 4 needles on the
    // row below the neck, then cuts them out of the neck's 2 lines.
    m_fields.NeckKind = tagCraftCxFields::VNeck;
    Neck(0, 4);
    Neck(1, 0);
    Draw();
    EXPECT_EQ(KnitRow(11), "0111000000001110");
    EXPECT_EQ(KnitRow(10), "0111000000001110");
    EXPECT_EQ(KnitRow(9), "0111nnnnuuuu1110");
}

TEST_F(CraftCxNeckShapeTest, ADummyShiftNeckTransfersAndHidesEveryOtherNeedle) {
    // Four middle needles, two a side: the outer one of each pair is
    // transferred on the row below the neck and hidden on the neck's lines.
    m_fields.NeckKind = tagCraftCxFields::DummyShift;
    m_fields.MiddleNeedles = 4;
    Neck(1, 0);
    Draw();
    EXPECT_EQ(KnitRow(11), "011111g11g111110");
    EXPECT_EQ(KnitRow(10), "011111g11g111110");
    EXPECT_EQ(KnitRow(9), "011111k11r111110");
    EXPECT_EQ(KnitRow(8), "0111111111111110");
}

TEST_F(CraftCxNeckShapeTest, AFirstDummyRowWithoutLinesWidensTheOpening) {
    // 0 revolutions and Needle 4 make the left opening 1 + 4 needles: tucks
    // on every other one of them on the row below the neck.
    m_fields.NeckKind = tagCraftCxFields::DummyTuck;
    m_fields.MiddleNeedles = 2;
    Neck(0, 4);
    Neck(1, 0);
    Draw();
    EXPECT_EQ(KnitRow(9).substr(0, kNeckShapeCentre), "01141414");
}

}  // namespace
