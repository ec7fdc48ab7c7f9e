// The body halves of a generated piece: blocks and width changes, the
// narrowing forms, bind-offs, marks, the carriers in the function line and
// the side-state records. Canvases are shown top line first.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxBodySides.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/tests/CraftCxStageTest.h"
#include "machinebase/MachineRecords.h"
#include "settings/groups/CraftBillSettings.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

namespace {

using namespace velmar;
using vektest::TextRows;

constexpr int kBodySidesWidth = 20;
constexpr int kBodySidesHeight = 12;

struct BodySidesRow {
    double revolutions;
    int needle = 0;
    int times = 1;
    int other = OtherNone;
    int margin = 0;
    // Stitch 1 and 2, speed 1 and 2, roll 1 and 2.
    std::array<int, 6> machine{};
};

// Function-line columns of the items the body writes.
const funcline::ItemId kBodySidesItems[] = {
    funcline::kDensity,        funcline::kSecondDensity,
    funcline::kSystem1Density, funcline::kSystem1SecondDensity,
    funcline::kSystem2Density, funcline::kSystem2SecondDensity,
    funcline::kSystem3Density, funcline::kSystem3SecondDensity,
    funcline::kSystem4Density, funcline::kSystem4SecondDensity,
    funcline::kCarrier,        funcline::kCarrierMark};
constexpr int kBodySidesFuncColumns = static_cast<int>(std::size(kBodySidesItems)) + 1;

// Narrowing codes 'k' (20) to 'q' on the left, 'r' (27) to 'x' on the right;
// mark codes 'y' (left) and 'z' (right).
constexpr int kBodySidesLeftNarrowing = 20;
constexpr int kBodySidesRightNarrowing = 27;

class CraftCxBodySidesTest : public velmartest::CraftCxStageTest {
protected:
    CraftCxBodySidesTest()
        : CraftCxStageTest(kBodySidesWidth, kBodySidesHeight, kBodySidesFuncColumns) {
        m_record.nFuncCount = static_cast<int>(std::size(kBodySidesItems));
        for (std::size_t k = 0; k < std::size(kBodySidesItems); ++k) {
            stitchbed::FuncLineItem& item = m_record.funcItems[k];
            item.byTypeId = kBodySidesItems[k].typeId;
            item.byTypeIndex = kBodySidesItems[k].subIndex;
            const int column = static_cast<int>(k) + 1;
            item.rcColumn = {column, 0, column + 1, kBodySidesHeight};
        }
        m_fields.StartNeedles = 8;
        for (int step = 0; step < 7; ++step) {
            m_settings[CraftCxForeLeftBody1 + step] = kBodySidesLeftNarrowing + step;
            m_settings[CraftCxForeRightBody1 + step] = kBodySidesRightNarrowing + step;
        }
        m_settings[CraftCxForeLeftMark] = 34;
        m_settings[CraftCxForeRightMark] = 35;
        ClearParts();
    }

    void Fill(CraftCxPart part, std::initializer_list<BodySidesRow> rows) {
        for (const BodySidesRow& r : rows) {
            tagCraftCx10DataRow record;
            record.revolutions = r.revolutions;
            record.Needle = r.needle;
            record.Times = r.times;
            record.Other = r.other;
            record.Margin = r.margin;
            record.machine = r.machine;
            m_parts.Rows(part).SetRowData(record, -1);
        }
    }
    void Body(std::initializer_list<BodySidesRow> rows) { Fill(PartLeftBody, rows); }

    struct Options {
        int system = 2;
        int startRow = 0;
        bool left = true;
        bool right = true;
        // The right half's left end row; the left half's when not given.
        std::optional<int> leftEndRow = std::nullopt;
    };

    // Both halves as the driver draws them.
    void Draw(const Options& options) {
        const CraftCxCanvases canvases = Canvases();
        CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, false);
        run.Values().System = options.system;
        CraftCxBodySides body(run);
        if (options.left) {
            body.GetLeftBodyBitmap(options.startRow, PartLeftBody, PartLeftNeck, m_left);
        }
        if (options.right) {
            const CraftCxPart grid = m_fields.SymmetryBody != 0 ? PartLeftBody : PartRightBody;
            body.GetRightBodyBitmap(options.startRow, grid, PartLeftNeck,
                                    options.leftEndRow.value_or(m_left.EndRow), m_right);
        }
    }
    void Draw() { Draw(Options{}); }

    // The lowest `count` lines of the knit canvas, top line first.
    TextRows Bottom(int count) const {
        const TextRows rows = vektest::textOfCanvas(m_knit);
        return TextRows(rows.end() - count, rows.end());
    }
    int FuncAt(int row, funcline::ItemId item) const {
        for (std::size_t k = 0; k < std::size(kBodySidesItems); ++k) {
            if (kBodySidesItems[k].typeId == item.typeId &&
                kBodySidesItems[k].subIndex == item.subIndex) {
                return m_funcLine.pixelIndex(static_cast<int>(k) + 1, kBodySidesHeight - 1 - row);
            }
        }
        ADD_FAILURE() << "no such item";
        return -1;
    }
    // The carriers of rows 0 up to `count` - 1 as digits.
    std::string Carriers(int count) const {
        std::string carriers;
        for (int row = 0; row < count; ++row) {
            carriers += static_cast<char>('0' + FuncAt(row, funcline::kCarrier));
        }
        return carriers;
    }
};

TEST_F(CraftCxBodySidesTest, RowsWithoutRevolutionsOnlyChangeTheWidth) {
    Body({{0, 2}, {0, -1}});
    Draw();
    EXPECT_EQ(Bottom(kBodySidesHeight),
              TextRows(kBodySidesHeight, std::string(kBodySidesWidth, '0')));
    for (const tagCraftCxSideState* state : {&m_left, &m_right}) {
        EXPECT_EQ(state->EndRow, 0);
        EXPECT_EQ(state->Width, 5);
    }
}

TEST_F(CraftCxBodySidesTest, HalfARevolutionKnitsOneLineAndAQuarterOnlyWidens) {
    // The quarter revolution widens by one needle; the yarn runs outward on
    // both halves after the one line, so the new needles are knitted on it.
    Body({{0.5, 0}, {0.25, 1}});
    Draw();
    EXPECT_EQ(Bottom(2), (TextRows{"00000000000000000000",  //
                                   "01111111111000000000"}));
    EXPECT_EQ(m_left.EndRow, 1);
    EXPECT_EQ(m_left.Width, 5);
    EXPECT_EQ(m_right.Width, 5);
}

TEST_F(CraftCxBodySidesTest, AddedNeedlesAreHiddenAsTheAddNeedleModeSays) {
    // Two needles more after two lines; the centre is column 7, so the new
    // outer needles are columns 1 and 12 on rows 2 and 3.
    const int h = 16;
    const struct {
        const char* name;
        int mode;
        int oneYarn;
        // Rows 2 and 3 at columns 1, 2, 11, 12.
        std::array<int, 4> row2;
        std::array<int, 4> row3;
    } cases[] = {
        {"second line", 1, 0, {1, 1, 1, 1}, {h, 1, 1, h}},
        {"and the next needle", 2, 0, {1, h, h, 1}, {h, 1, 1, h}},
        {"fourth line only from six lines", 3, 0, {1, 1, 1, 1}, {h, 1, 1, h}},
        {"none while two yarns knit", 0, 0, {1, 1, 1, 1}, {1, 1, 1, 1}},
        // With one yarn only the half whose yarn runs outward: the right.
        {"the whole first line", 0, 1, {1, 1, h, h}, {1, 1, 1, 1}},
    };
    Body({{1, 2}, {1, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_knit.fill(0);
        m_settings[CraftCxAddNeedleMode] = c.mode;
        m_settings[CraftCxOneYarn] = c.oneYarn;
        Draw();
        const std::array<int, 4> columns{1, 2, 11, 12};
        for (std::size_t k = 0; k < columns.size(); ++k) {
            EXPECT_EQ(KnitAt(2, columns[k]), c.row2[k]) << columns[k];
            EXPECT_EQ(KnitAt(3, columns[k]), c.row3[k]) << columns[k];
        }
        // A widening by more than one needle tucks outside the block below.
        EXPECT_EQ(KnitAt(1, 2), 4);
        EXPECT_EQ(KnitAt(1, 11), 4);
    }
}

TEST_F(CraftCxBodySidesTest, ANarrowingOfThreeIsOneRectangleOrALadderOverTwoLines) {
    const struct {
        const char* name;
        int mode3;
        TextRows bottom;
    } cases[] = {
        {"common", 1, {"0mmm11ttt00000000000", "01111111100000000000"}},
        {"ladder", 0, {"00ll11ss000000000000", "0k111111r00000000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_knit.fill(0);
        m_parts.Rows(PartLeftBody).ResetRows(0);
        m_settings[CraftCxBodyNeedleMode3] = c.mode3;
        Body({{1, -3}});
        Draw();
        EXPECT_EQ(Bottom(2), c.bottom);
        EXPECT_EQ(m_left.Width, 1);
    }
}

TEST_F(CraftCxBodySidesTest, NarrowingModeGivesOneHalfTheTwoLineForm) {
    const struct {
        int mode;
        TextRows bottom;
    } cases[] = {
        {0, {"0ll1111ss00000000000", "01111111100000000000"}},
        {1, {"0001111ss00000000000", "0ll11111100000000000"}},
        {2, {"0ll11110000000000000", "0111111ss00000000000"}},
    };
    Body({{1, -2}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        m_knit.fill(0);
        m_settings[CraftCxNarrowingMode] = c.mode;
        Draw();
        EXPECT_EQ(Bottom(2), c.bottom);
    }
}

TEST_F(CraftCxBodySidesTest, CarriersTakeTurnsBelowTheTopZone) {
    // Eight lines; the top zone starts at row 4.
    const struct {
        int yarnCross;
        int system;
        const char* carriers;
    } cases[] = {
        {0, 2, "55335555"},
        {1, 2, "53535555"},
        {0, 1, "55555555"},
    };
    Body({{4, 0}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carriers);
        m_funcLine.fill(0);
        m_settings[CraftCxYarnCross] = c.yarnCross;
        Draw({.system = c.system});
        EXPECT_EQ(Carriers(8), c.carriers);
        EXPECT_EQ(FuncAt(0, funcline::kDensity), m_settings[CraftCxSectionBody]);
        EXPECT_EQ(FuncAt(7, funcline::kSystem1SecondDensity), m_settings[CraftCxSectionTurnNeedle]);
    }
    // Entering the top with the pull board marks the last Yarn3 row.
    EXPECT_EQ(m_left.Yarn3Row, 0);
    m_funcLine.fill(0);
    m_settings[CraftCxYarnCross] = 0;
    Draw();
    EXPECT_EQ(m_left.Yarn3Row, 3);
    EXPECT_EQ(m_left.Yarn3Width, 4);
    EXPECT_EQ(FuncAt(3, funcline::kCarrierMark), m_settings[CraftCxYarn3]);
}

TEST_F(CraftCxBodySidesTest, ABindOffEmptiesItsNeedlesAndTucksOutsideTheNewEdge) {
    // Four needles bound off where three may narrow: no narrowing codes, the
    // next row empties them on the line below (the left half only, whose yarn
    // then runs inward) and both halves put a tuck just outside the new edge.
    m_fields.StartNeedles = 12;
    Body({{1, -4}, {1, 0}});
    Draw({.system = 1});
    EXPECT_EQ(Bottom(4), (TextRows{"00000111140000000000",  //
                                   "00004111100000000000",  //
                                   "00000111111110000000",  //
                                   "01111111111110000000"}));
    EXPECT_EQ(m_left.Width, 2);
    EXPECT_EQ(m_left.ClipRow, 0);
}

TEST_F(CraftCxBodySidesTest, CottonAndClipRowsAreRecordedOnce) {
    m_fields.StartNeedles = 16;
    Body({{1, 0}, {1, -1, 2, OtherCottonYarn}, {1, -5, 1, OtherClip}, {1, -2, 1, OtherClip}});
    Draw({.right = false});
    EXPECT_EQ(m_left.CottonRow, 4);
    EXPECT_EQ(m_left.CottonWidth, 8);
    EXPECT_EQ(m_left.ClipRow, 8);
    EXPECT_EQ(m_left.ClipWidth, 6);
    EXPECT_EQ(m_left.ClipNeedles, 5);
    EXPECT_EQ(m_left.ClipKnit, KnitForeground);
    EXPECT_EQ(m_left.ClipYarn, m_settings[CraftCxYarn5]);
    // The second clip row neither records nor narrows.
    EXPECT_EQ(m_left.Width, -1);
    EXPECT_EQ(m_left.EndRow, 10);

    // Without a cotton row the top of the body stands in for it.
    m_parts.Rows(PartLeftBody).ResetRows(0);
    Body({{1, -2, 1, OtherClip}});
    Draw({.right = false});
    EXPECT_EQ(m_left.ClipRow, 0);
    EXPECT_EQ(m_left.CottonRow, 2);
    EXPECT_EQ(m_left.CottonWidth, 6);
}

TEST_F(CraftCxBodySidesTest, TheMiddlePinHidesTheNeedleLeftOfTheCentreAboveTheFirstLine) {
    m_fields.TakeMiddlePin = 1;
    Body({{2, 0}});
    Draw({.startRow = 1});
    EXPECT_EQ(KnitAt(1, 4), 1);
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(KnitAt(row, 4), m_settings[CraftCxHideColor]) << row;
        EXPECT_EQ(KnitAt(row, 5), 1) << row;
    }
}

TEST_F(CraftCxBodySidesTest, MarksStandInFromTheEdgeAndOffTheCanvasAreLeftOut) {
    Body({{1, 0},
          {1, 2, 1, OtherMark},
          {1, 0},
          {1, 1000, 1, OtherHole},
          {0.5, -100000, 1, OtherCable},
          {0.5, 0}});
    Draw();
    EXPECT_EQ(Bottom(kBodySidesHeight), (TextRows{"00000000000000000000",  //
                                                  "00000000000000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000",  //
                                                  "0yz1111yz00000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000",  //
                                                  "01111111100000000000"}));
}

TEST_F(CraftCxBodySidesTest, NothingIsDrawnOutsideTheCanvas) {
    // Wider than the canvas, and taller: the walk ends where a block would
    // leave it.
    m_fields.StartNeedles = 60;
    Body({{1, 0, 8}});
    Draw();
    EXPECT_EQ(Bottom(kBodySidesHeight),
              TextRows(kBodySidesHeight, "0" + std::string(kBodySidesWidth - 1, '1')));
    EXPECT_EQ(m_left.EndRow, kBodySidesHeight);
}

TEST_F(CraftCxBodySidesTest, TheRightHalfLeavesTheLeftHalfsFunctionLineRows) {
    // Two blocks of two lines. With the left half ending at row 3 the upper
    // block starts within it (no carriers) but ends above it (its roll
    // values); with 2 it starts above it.
    Body({{1, 0, 2, OtherNone, 0, {0, 0, 0, 0, 7, 0}}});
    Draw({.left = false, .leftEndRow = 3});
    EXPECT_EQ(Carriers(4), "0000");
    EXPECT_EQ(FuncAt(1, funcline::kSystem2Density), 0);
    EXPECT_EQ(FuncAt(2, funcline::kSystem2Density), 7);
    EXPECT_EQ(FuncAt(3, funcline::kSystem2Density), 7);

    Draw({.left = false, .leftEndRow = 2});
    EXPECT_EQ(Carriers(4).substr(0, 2), "00");
    EXPECT_NE(FuncAt(2, funcline::kCarrier), 0);
    EXPECT_NE(FuncAt(3, funcline::kCarrier), 0);

    m_funcLine.fill(0);
    m_fields.Side = tagCraftCxFields::RightSide;
    Draw({.left = false, .leftEndRow = 2});
    EXPECT_NE(FuncAt(0, funcline::kCarrier), 0);
    EXPECT_EQ(FuncAt(0, funcline::kSystem2Density), 7);
}

TEST_F(CraftCxBodySidesTest, AWideningMarksItsMarginAndTucksOutsideTheBlock) {
    // Two needles more with a margin of 3; the base column moves to 3, so
    // the centre is column 7.
    Body({{1, 2, 1, OtherNone, 3}});
    Draw();
    const std::array<int, 12> expected{0, 0, 4, 61, 61, 116, 1, 117, 71, 71, 1, 4};
    for (int column = 0; column < static_cast<int>(expected.size()); ++column) {
        EXPECT_EQ(KnitAt(1, column), expected[static_cast<std::size_t>(column)]) << column;
    }
    EXPECT_EQ(m_left.Width, 6);
}

TEST_F(CraftCxBodySidesTest, ASidePieceDrawsOnlyItsHalf) {
    m_fields.Side = tagCraftCxFields::LeftSide;
    Body({{1, 0}});
    m_right.EndRow = 7;
    Draw();
    EXPECT_EQ(m_left.EndRow, 2);
    EXPECT_EQ(m_right.EndRow, 0);
    EXPECT_EQ(Bottom(2), (TextRows{"01111000000000000000",  //
                                   "01111000000000000000"}));
}

}  // namespace
