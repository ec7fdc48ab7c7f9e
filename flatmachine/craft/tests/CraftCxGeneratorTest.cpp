// The generator drawing a piece: the waste base with its carriers, the
// ribbing start, the ribbing rows with economy and the transition, the
// final marks and the knit-kind rows, drawn through the pattern on a copied
// machine database.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxPattern.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxGenerator.h"
#include "flatmachine/craft/generator/CraftCxKeepKnit.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxNeckFinish.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxWasteBase.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/BoxTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using velmar::CraftCxGenerateResult;
using velmar::CraftCxPattern;
using velmar::tagCraftCxFields;
using velmar::tagCraftCxSettings;

constexpr int kGeneratorColumns = 160;
constexpr int kGeneratorRows = 140;
// The rows of the base with two systems, no pull board and no widening:
// two pairs of start rows and two rows of waste yarn.
constexpr int kBaseRows = 6;

class CraftCxGeneratorTest : public velmartest::ShapedMachine {
protected:
    CraftCxGeneratorTest() : ShapedMachine({kGeneratorColumns, kGeneratorRows}) {}

    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 20;
        m_fields.RibbingKind = 0;
        m_fields.Ribbings = 3;
        m_fields.PullBoard = 0;
        m_settings[CraftCxYarn8] = 8;
    }

    CraftCxGenerateResult Generate(bool final = true) {
        m_pattern = std::make_unique<CraftCxPattern>(*m_machine);
        return m_pattern->Generate(
            {.fields = m_fields, .settings = m_settings, .parts = m_parts, .machine = {}}, final);
    }
    // A left body of a few plain rows.
    void AddBody() {
        velmar::tagCraftCx10DataRow row = m_parts.Rows(velmar::PartLeftBody).NewRow();
        row.revolutions = 5;
        row.Times = 1;
        m_parts.Rows(velmar::PartLeftBody).SetRowData(row, 0);
    }

    int Cell(int row, int column) const {
        return m_pattern->Bitmap(CraftCxPattern::Knit)
            ->pixelIndex(column, kGeneratorRows - 1 - row);
    }
    // The cells of a row from the first start needle (column 1 here).
    std::vector<int> Cells(int row, int count) const {
        std::vector<int> cells;
        for (int column = 1; column <= count; ++column) {
            cells.push_back(Cell(row, column));
        }
        return cells;
    }
    // The function-line value of an item on a row.
    int Value(int row, velmar::funcline::ItemId item) {
        stitchbed::CanvasInfoTag* record = nullptr;
        EXPECT_TRUE(m_machine->GetCanvasInfo(record, u"VIEW_TYPE_FUNC_LINE"_qs));
        const stitchbed::FuncLineItem* found = velmar::funcline::FindItem(*record, item);
        EXPECT_NE(found, nullptr) << int{item.typeId} << "," << int{item.subIndex};
        if (found == nullptr) {
            return -1;
        }
        return m_pattern->Bitmap(CraftCxPattern::FuncLine)
            ->pixelIndex(found->rcColumn.left, kGeneratorRows - 1 - row);
    }
    int Carrier(int row) { return Value(row, {15, 1}); }
    int Section(int row) { return Value(row, {7, 1}); }
    // The rows up to the end mark (20, 1) on the last row; 0 without it.
    int EndRows() {
        for (int row = kGeneratorRows - 1; row >= 0; --row) {
            if (Value(row, velmar::funcline::kEndMark) == 1) {
                return row + 1;
            }
        }
        return 0;
    }
    // The highest row holding a stitch, -1 for none.
    int TopRow() const {
        for (int row = kGeneratorRows - 1; row >= 0; --row) {
            for (int column = 0; column < kGeneratorColumns; ++column) {
                if (Cell(row, column) != 0) {
                    return row;
                }
            }
        }
        return -1;
    }

    // A run's canvases without the machine: the knit canvas also stands for
    // the intarsia and jacquard, and the function line has no items.
    velmar::CraftCxCanvases OwnCanvases(QImage& knit, QImage& funcLine) const {
        return {.funcLineRecord = m_noItems,
                .knit = velmar::LockedCanvas::Of(knit),
                .funcLine = velmar::LockedCanvas::Of(funcLine),
                .intarsia = velmar::LockedCanvas::Of(knit),
                .jacquard = velmar::LockedCanvas::Of(knit)};
    }

    tagCraftCxFields m_fields;
    tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
    std::unique_ptr<CraftCxPattern> m_pattern;
    const stitchbed::CanvasInfoTag m_noItems;
};

TEST_F(CraftCxGeneratorTest, TheStartRowsBringTheWasteYarnsInByMachine) {
    struct Case {
        const char* name;
        int system;
        int pullBoard;
        // Carriers of the lowest four rows and the ribbing start's first row.
        std::vector<int> carriers;
        int startRow;
    };
    const Case cases[] = {
        {.name = "two systems: two pairs",
         .system = 0,
         .pullBoard = 0,
         .carriers = {1, 8, 8, 1},
         .startRow = kBaseRows},
        {.name = "one system: one pair of the first waste yarn",
         .system = 1,
         .pullBoard = 0,
         .carriers = {1, 1, 1, 1},
         .startRow = 4},
        // The pull board brings the main yarn in right above the first pair.
        {.name = "pull board with PullYarn8",
         .system = 0,
         .pullBoard = 1,
         .carriers = {1, 1, 5, 3},
         .startRow = 12},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetVelmarParameters(VelmarSystem, test.system);
        m_fields.PullBoard = test.pullBoard;
        ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(Carrier(row), test.carriers[static_cast<std::size_t>(row)]) << row;
        }
        EXPECT_EQ(Value(0, {13, 1}), 1);
        EXPECT_EQ(Value(0, {19, 1}), 1);
        EXPECT_EQ(Value(1, {13, 1}), 0);
        EXPECT_EQ(Cell(test.startRow, 5), 10) << "the full-needle row";
        EXPECT_NE(Cell(test.startRow - 1, 5), 10);
    }
}

// The bottom of the reference craft bill (Start Needles 120, "ribbing 1x1"
// "front 1", 10 revolutions, no pull board) on two systems, row by row as
// the rules lay it: the repeated codes of the row's 120 start needles, its
// section (7, 1), its turn section (7, 2), its carrier (15, 1) and its
// needle set (8, 3).
TEST_F(CraftCxGeneratorTest, TheReferenceBillsBottomFollowsTheRules) {
    struct BillRow {
        std::vector<int> codes;
        int section;
        int turn;
        int carrier;
        int needleSet;
    };
    const int yarn8 = m_settings[CraftCxYarn8];
    const std::vector<int> waste0{9, 1};  // DoubleRibbing 0: plain knit for 8
    const std::vector<int> waste1{8, 9};
    const std::vector<int> rib{8, 9};
    std::vector<BillRow> expected{
        {waste0, 1, 23, 1, 0},     {waste1, 1, 23, yarn8, 0},
        {waste0, 1, 23, yarn8, 0}, {waste1, 1, 23, 1, 0},
        {waste0, 1, 23, 1, 0},     {waste1, 1, 23, 1, 0},
        {{10}, 2, 23, 1, 0},      // full needle
        {{0, 100}, 2, 23, 0, 0},  // the back bed's mask
        {{9}, 3, 23, 1, 0},        {{9}, 3, 23, 1, 0},
        {{8, 0}, 3, 23, 1, 0},                           // 8 wherever the mask leaves a needle
        {{17}, 3, 23, 0, 0},       {{17}, 4, 23, 0, 0},  // the fall
        {rib, 4, 23, 5, 1},                              // the first ribbing row
        {{8, 0}, 5, 23, 5, 1},     {{0, 9}, 5, 23, 5, 1},
        {{8, 0}, 5, 23, 5, 1},  // race
    };
    for (int k = 0; k < 19; ++k) {
        expected.push_back({rib, 6, 23, 5, 1});
    }
    expected.push_back({{1, 2}, 7, 7, 5, 0});  // the transition into plain knit
    m_fields = tagCraftCxFields{};
    m_fields.RibbingKind = 1;
    m_fields.RibbingSide = 0;
    m_fields.PullBoard = 0;
    m_fields.Rubbishs = 2;  // 40 waste revolutions would not fit the canvas
    AddBody();
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    constexpr int kNeedles = 120;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const int row = static_cast<int>(k);
        SCOPED_TRACE(row);
        const BillRow& want = expected[k];
        std::vector<int> codes;
        for (int n = 0; n < kNeedles; ++n) {
            codes.push_back(want.codes[static_cast<std::size_t>(n) % want.codes.size()]);
        }
        EXPECT_EQ(Cells(row, kNeedles), codes);
        EXPECT_EQ(Cell(row, 0), 0);
        EXPECT_EQ(Cell(row, kNeedles + 1), 0);
        EXPECT_EQ(Section(row), want.section);
        EXPECT_EQ(Value(row, {7, 2}), want.turn);
        EXPECT_EQ(Carrier(row), want.carrier);
        EXPECT_EQ(Value(row, {8, 3}), want.needleSet);
    }
    EXPECT_EQ(Value(0, {13, 1}), 1);
    EXPECT_EQ(Value(0, {19, 1}), 1);
    EXPECT_EQ(Value(static_cast<int>(expected.size()) - 1, {22, 1}), 0) << "not for 1x1";
}

TEST_F(CraftCxGeneratorTest, TheNarrowWidthFollowsTheStartNeedlesUpTo22) {
    EXPECT_EQ(velmar::CraftCxWasteBase::NarrowWidth(100), 22);
    EXPECT_EQ(velmar::CraftCxWasteBase::NarrowWidth(10), 7);
    EXPECT_EQ(velmar::CraftCxWasteBase::NarrowWidth(4), 1);
}

TEST_F(CraftCxGeneratorTest, OtherCarriersComeInTwoAPassBesideThoseInUse) {
    m_fields.PullBoard = 1;
    m_settings[CraftCxOtherYarns] = 0x0B;
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    // Above the start pair, the main yarns' rows and two waste rows: carrier
    // 1 is in use, so 2 and 4 come in one pass.
    const std::vector<int> carriers{2, 4, 1, 2, 4, 1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Carrier(10 + k), carriers[static_cast<std::size_t>(k)]) << 10 + k;
    }
    const int width = velmar::CraftCxWasteBase::NarrowWidth(m_fields.StartNeedles);
    EXPECT_EQ(Cells(10, width + 1), [&] {
        std::vector<int> cells(static_cast<std::size_t>(width), 16);
        cells.push_back(0);
        return cells;
    }());
    EXPECT_EQ(Cells(13, 6), (std::vector<int>{8, 0, 0, 9, 0, 0}));
    EXPECT_EQ(Cell(18, 5), 10) << "no further pass";
}

TEST_F(CraftCxGeneratorTest, APreviewLeavesOutTheFinalCarrierRows) {
    m_fields.PullBoard = 1;
    m_settings[CraftCxPullYarn8] = 0;
    ASSERT_EQ(Generate(false), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Cell(kBaseRows, 5), 10) << "start rows and waste rows only";
    ASSERT_EQ(Generate(true), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Cell(kBaseRows + 8, 5), 10);
}

TEST_F(CraftCxGeneratorTest, TheRibbingStartWaysDrawTheirRows) {
    struct Case {
        const char* name;
        int system;
        int way;
        std::vector<std::vector<int>> rows;  // the first four cells of each
    };
    const Case cases[] = {
        {.name = "fore/back knit",
         .system = 0,
         .way = 0,
         .rows = {{10, 10, 10, 10},
                  {9, 9, 9, 9},
                  {9, 9, 9, 9},
                  {8, 8, 8, 8},
                  {17, 17, 17, 17},
                  {17, 17, 17, 17}}},
        {.name = "fore/back knit on one system",
         .system = 1,
         .way = 0,
         .rows = {{10, 10, 10, 10},
                  {9, 9, 9, 9},
                  {9, 9, 9, 9},
                  {8, 8, 8, 8},
                  {17, 17, 17, 17},
                  {10, 10, 10, 10}}},
        {.name = "common knit",
         .system = 0,
         .way = 1,
         .rows = {{9, 20, 9, 20}, {20, 9, 20, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}},
        {.name = "common knit(2)",
         .system = 0,
         .way = 4,
         .rows = {{40, 8, 40, 8}, {8, 40, 8, 40}, {8, 8, 8, 8}, {8, 8, 8, 8}}},
        {.name = "wide needle knit",
         .system = 0,
         .way = 3,
         .rows = {{8, 40, 8, 40},
                  {40, 8, 40, 8},
                  {8, 8, 8, 8},
                  {8, 8, 8, 8},
                  {17, 17, 17, 17},
                  {17, 17, 17, 17}}},
        {.name = "no way of the list", .system = 0, .way = 5, .rows = {{10, 10, 10, 10}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetVelmarParameters(VelmarSystem, test.system);
        m_settings[CraftCxRubbishStart] = test.way;
        ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
        const int start = test.system == 1 ? 4 : kBaseRows;
        for (std::size_t k = 0; k < test.rows.size(); ++k) {
            EXPECT_EQ(Cells(start + static_cast<int>(k), 4), test.rows[k]) << k;
        }
    }
    m_settings[CraftCxRubbishStart] = 0;
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Section(kBaseRows), 2) << "SectionFullNeedle";
    EXPECT_EQ(Carrier(kBaseRows), 1);
    EXPECT_EQ(Section(kBaseRows + 1), 3) << "SectionSplitYarn";
    EXPECT_EQ(Carrier(kBaseRows + 4), 0) << "the fall takes no carrier";
    EXPECT_EQ(Section(kBaseRows + 5), 4) << "SectionMainYarn";
}

TEST_F(CraftCxGeneratorTest, EveryRibbingStartStaysOnItsNeedles) {
    AddBody();
    for (const int way : {0, 1, 2, 3, 4}) {
        for (int kind = 1; kind <= 9; ++kind) {
            for (const int side : {0, 1, 2, 3, 4, 5}) {
                for (const int frontFall : {0, 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << way << " " << kind << " " << side << " " << frontFall);
                    m_settings[CraftCxRubbishStart] = way;
                    m_fields.RibbingKind = kind;
                    m_fields.RibbingSide = side;
                    m_fields.FrontFall = frontFall;
                    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
                    for (int row = 0; row < kGeneratorRows; ++row) {
                        ASSERT_EQ(Cell(row, 0), 0) << row;
                        ASSERT_EQ(Cell(row, m_fields.StartNeedles + 1), 0) << row;
                    }
                }
            }
        }
    }
}

TEST_F(CraftCxGeneratorTest, A3x3RibbingMarksItsCycleByTheRestOfTheNeedles) {
    m_fields.RibbingKind = 5;
    m_fields.RibbingSide = 0;  // left edge of 4 codes
    for (const auto& [way, start, rest2, other] :
         {std::tuple{1, 41, 102, 51}, std::tuple{4, 21, 102, 31}}) {
        SCOPED_TRACE(way);
        m_settings[CraftCxRubbishStart] = way;
        for (const int needles : {rest2, rest2 + 1}) {
            m_fields.StartNeedles = needles;
            ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
            // The cycle's second code on the first start row with the working
            // codes, right of the 4 edge codes.
            EXPECT_EQ(Cell(kBaseRows + 1, 1 + 4 + 1), needles == rest2 ? start : other) << needles;
        }
    }
}

TEST_F(CraftCxGeneratorTest, EconomyKnitsFewerRibbingRowsWithACounter) {
    struct Case {
        const char* name;
        int ribbings;
        int ribbing2;
        int pullBoard;
        int rows;
        int counter;
        int counted;
    };
    const Case cases[] = {
        {.name = "short",
         .ribbings = 3,
         .ribbing2 = 0,
         .pullBoard = 0,
         .rows = 4,
         .counter = 2,
         .counted = 2},
        {.name = "long, odd",
         .ribbings = 7,
         .ribbing2 = 4,
         .pullBoard = 0,
         .rows = 10,
         .counter = 2,
         .counted = 4},
        {.name = "long, even",
         .ribbings = 8,
         .ribbing2 = 4,
         .pullBoard = 0,
         .rows = 12,
         .counter = 2,
         .counted = 4},
        {.name = "short with a second yarn below 5",
         .ribbings = 4,
         .ribbing2 = 4,
         .pullBoard = 0,
         .rows = 4,
         .counter = 3,
         .counted = 2},
        {.name = "not with a pull board",
         .ribbings = 7,
         .ribbing2 = 0,
         .pullBoard = 1,
         .rows = 14,
         .counter = 0,
         .counted = 0},
    };
    m_settings[CraftCxRibbingEconomy] = 1;
    // No race rows, which knit the ribbing section too.
    m_settings[CraftCxRaceHeight] = 2;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_fields.Ribbings = test.ribbings;
        m_settings[CraftCxYarnRibbing2] = test.ribbing2;
        m_fields.PullBoard = test.pullBoard;
        ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
        const int top = TopRow();
        // Every ribbing row knits the ribbing section or the transition.
        int first = top;
        while (Section(first - 1) == 6 || Section(first - 1) == 7) {
            --first;
        }
        EXPECT_EQ(top - first + 1, test.rows);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Value(first + k, {1, 1}), k < test.counted ? test.counter : 0) << k;
        }
    }
}

TEST_F(CraftCxGeneratorTest, APieceWithoutBodyEndsSilentlyAfterTheRibbing) {
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_TRUE(vektest::boxTexts().empty());
    const int top = TopRow();
    EXPECT_EQ(Cells(top, 2), (std::vector<int>{8, 8})) << "the last ribbing row, not redrawn";
    EXPECT_EQ(Value(top, velmar::funcline::kEndMark), 0);

    AddBody();
    m_fields.KnitKind = 0;
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Cells(top, 2), (std::vector<int>{30, 30})) << "the transition into plain knit";
}

TEST_F(CraftCxGeneratorTest, OneSystemMarksEveryRowOfTheFinalPattern) {
    SetVelmarParameters(VelmarSystem, 1);
    AddBody();
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    const int top = TopRow();
    for (int row = 0; row <= top; ++row) {
        EXPECT_EQ(Value(row, {15, 7}), 1) << row;
    }
    ASSERT_EQ(Generate(false), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Value(0, {15, 7}), 0) << "not in a preview";
}

TEST_F(CraftCxGeneratorTest, APieceOneRowTooTallStopsOnceWithItsMessage) {
    SetVelmarParameters(VelmarSystem, 1);
    // 4 base rows, 5 start rows, 1 first ribbing row and 3 race rows.
    m_fields.Ribbings = (kGeneratorRows - 13) / 2;
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(TopRow(), kGeneratorRows - 2);
    m_fields.Ribbings += 1;  // two rows more: one too many
    EXPECT_EQ(Generate(), CraftCxGenerateResult::Stopped);
    EXPECT_EQ(vektest::boxTexts(),
              std::vector{u"total rows out of range\nAt least %1 rows are needed; the "
                          u"canvas is 160 columns × %2 rows."_qs.arg(kGeneratorRows + 1)
                              .arg(kGeneratorRows)});
    EXPECT_EQ(Cell(kGeneratorRows - 3, 5), 0) << "no ribbing drawn";
}

TEST_F(CraftCxGeneratorTest, AMeshKnitPutsItsRowUnderTheBody) {
    AddBody();
    // 6 base rows, 6 start rows, the first ribbing row, 3 race rows, 6
    // ribbing rows.
    constexpr int kBodyRow = 22;
    m_fields.KnitKind = 3;  // "1x2 mesh"
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Cells(kBodyRow - 1, 3), (std::vector<int>{8, 8, 8})) << "the transition";
    EXPECT_EQ(Cells(kBodyRow, 6), (std::vector<int>{110, 110, 0, 110, 110, 0}));
    EXPECT_EQ(Section(kBodyRow), 7) << "SectionTransitionYarn";
    EXPECT_EQ(Value(kBodyRow, {7, 2}), 23) << "SectionTurnNeedle";

    m_fields.KnitKind = 7;  // "Common Knit(2)": a diagonal over four rows
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Cells(kBodyRow, 5), (std::vector<int>{110, 0, 0, 0, 110}));
    EXPECT_EQ(Cells(kBodyRow + 3, 5), (std::vector<int>{0, 0, 0, 110, 0}));

    ASSERT_EQ(Generate(false), CraftCxGenerateResult::Drawn);
    EXPECT_NE(Cell(kBodyRow, 1), 110) << "only in the final pattern";
}

TEST_F(CraftCxGeneratorTest, TheDisplayCentreMarksTheBodysFirstRowsOfTheFinalPattern) {
    AddBody();
    constexpr int kBodyRow = 22;
    m_fields.DisplayCenter = 1;
    m_settings[CraftCxCenterColor] = 120;
    ASSERT_EQ(Generate(false), CraftCxGenerateResult::Drawn);
    EXPECT_NE(Cell(kBodyRow, 10), 120) << "not in a preview";
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    // 20 start needles from column 1: the two middle ones are 10 and 11.
    for (int row = kBodyRow - 1; row <= kBodyRow + 4; ++row) {
        const bool marked = row >= kBodyRow && row < kBodyRow + 4;
        EXPECT_EQ(Cell(row, 10) == 120 && Cell(row, 11) == 120, marked) << row;
        EXPECT_NE(Cell(row, 9), 120) << row;
        EXPECT_NE(Cell(row, 12), 120) << row;
    }
}

TEST_F(CraftCxGeneratorTest, ThePullBoardMarksWhereTheCarriersLeave) {
    AddBody();
    m_fields.PullBoard = 1;
    SetVelmarParameters(VelmarBrevane, 0);
    ASSERT_EQ(GetVelmarParameters(VelmarBrevane), 0);
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    // 12 base rows with the carriers, 6 start rows, the first ribbing row and
    // 3 race rows below the ribbing's first row B; its 6 rows end at F.
    constexpr int kRibbingRow = 22;
    constexpr int kRibbingEnd = 28;
    // K = 8 and 10 cotton rows: the main yarn leaves 22 rows below the top,
    // the waste yarn 10 rows below the last row (the top, with nothing above).
    const int end = EndRows();
    EXPECT_EQ(Value(end - 22, {17, 3}), 5);
    EXPECT_EQ(Value(end - 10, {17, 3}), 1);
    EXPECT_EQ(Value(end - 10, {17, 1}), 2);
    EXPECT_EQ(Value(end - 10, {17, 6}), 2);
    // No clip height: the clip mark right below the ribbing.
    EXPECT_EQ(Value(kRibbingRow - 1, {17, 1}), 1);
    // The expansion marks of a 3-revolution ribbing.
    EXPECT_EQ(Value(kRibbingEnd - 7, {17, 2}), 1);
    EXPECT_EQ(Value(kRibbingEnd - 6, {17, 2}), 2);

    // The main yarn's mark follows the cotton rows of the top: K + 40 + 4
    // rows below it, right below the body's top.
    m_settings[CraftCxCottons] = 40;
    ASSERT_EQ(Generate(), CraftCxGenerateResult::Drawn);
    EXPECT_EQ(Value(EndRows() - 52, {17, 3}), 5);
}

TEST_F(CraftCxGeneratorTest, TheWorkingValuesFollowTheBodyAndTheSide) {
    struct Case {
        const char* name;
        std::vector<int> needles;  // the left body's rows, one revolution each
        int side;
        int offset;
        int baseColumn;
        int startNeedles;
        int leftHalf;
        int rightHalf;
        int rightMargin;
    };
    // The right body is the left one (Symmetry Body).
    const Case cases[] = {
        {.name = "whole piece",
         .needles = {3, 3, -4},
         .side = 0,
         .offset = 0,
         .baseColumn = 7,
         .startNeedles = 21,
         .leftHalf = 11,
         .rightHalf = 10,
         .rightMargin = 6},
        {.name = "narrowing only",
         .needles = {-2, -2},
         .side = 0,
         .offset = 1,
         .baseColumn = 1,
         .startNeedles = 21,
         .leftHalf = 12,
         .rightHalf = 9,
         .rightMargin = 0},
        {.name = "left side piece",
         .needles = {3, 3, -4},
         .side = 1,
         .offset = 0,
         .baseColumn = 7,
         .startNeedles = 11,
         .leftHalf = 11,
         .rightHalf = 0,
         .rightMargin = 0},
        {.name = "right side piece",
         .needles = {3, 3, -4},
         .side = 2,
         .offset = 0,
         .baseColumn = 1,
         .startNeedles = 10,
         .leftHalf = 0,
         .rightHalf = 10,
         .rightMargin = 6},
    };
    QImage knit(kGeneratorColumns, kGeneratorRows, QImage::Format_Indexed8);
    QImage funcLine(20, kGeneratorRows, QImage::Format_Indexed8);
    const velmar::CraftCxCanvases canvases = OwnCanvases(knit, funcLine);
    m_fields.StartNeedles = 21;
    m_fields.NeckKind = tagCraftCxFields::VNeck;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        velmar::CraftCxRows& body = m_parts.Rows(velmar::PartLeftBody);
        body.ResetRows(static_cast<int>(test.needles.size()));
        for (std::size_t k = 0; k < test.needles.size(); ++k) {
            velmar::tagCraftCx10DataRow row = body.NewRow();
            row.revolutions = 1;
            row.Times = 1;
            row.Needle = test.needles[k];
            body.SetRowData(row, static_cast<int>(k));
        }
        m_fields.Side = test.side;
        m_fields.NeedlesOffset = test.offset;
        const velmar::CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, true);
        const velmar::CraftCxWorkingValues& v = run.Values();
        EXPECT_EQ(v.BaseColumn, test.baseColumn);
        EXPECT_EQ(run.StartNeedles(), test.startNeedles);
        EXPECT_EQ(v.LeftHalf, test.leftHalf);
        EXPECT_EQ(v.RightHalf, test.rightHalf);
        EXPECT_EQ(v.RightMargin, test.rightMargin);
    }
    EXPECT_EQ(m_fields.StartNeedles, 21) << "the craft bill keeps its own";

    // OneV takes a piece with neck parts out of its splits.
    m_fields.Side = 0;
    m_fields.VNeckSplit = m_fields.CNeckSplit = m_fields.VNeckIntarsia = 1;
    m_settings[CraftCxOneV] = 1;
    const velmar::CraftCxRun oneV(m_fields, m_settings, m_parts, canvases, {}, true);
    EXPECT_EQ(oneV.Fields().VNeckSplit + oneV.Fields().CNeckSplit + oneV.Fields().VNeckIntarsia, 0);
}

TEST_F(CraftCxGeneratorTest, TheBodyRibbingCycleMeetsTheCentreLine) {
    AddBody();
    m_fields.RibbingKind = 1;  // "8 9" with no left edge on side 0
    m_fields.RibbingSide = 0;
    QImage knit(kGeneratorColumns, kGeneratorRows, QImage::Format_Indexed8);
    QImage funcLine(20, kGeneratorRows, QImage::Format_Indexed8);
    knit.fill(0);
    funcLine.fill(0);
    const velmar::CraftCxCanvases canvases = OwnCanvases(knit, funcLine);
    for (const auto& [offset, cycle] :
         {std::pair{0, std::vector<int>{1, 2}}, std::pair{1, std::vector<int>{2, 1}}}) {
        SCOPED_TRACE(offset);
        m_fields.NeedlesOffset = offset;  // left half 10 or 11
        velmar::CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, false);
        ASSERT_EQ(velmar::CraftCxGenerator(run).Generate(), CraftCxGenerateResult::Drawn);
        const velmar::CraftCxWorkingValues& v = run.Values();
        ASSERT_EQ(v.BodyRibbingWidth, 2);
        EXPECT_EQ((std::vector<int>{v.BodyRibbing[0], v.BodyRibbing[1]}), cycle);
    }
}

// The canvases of a Keep Knit test: a cleared piece of kKeepWidth by
// kKeepHeight and its function line of 8 columns, over a design of code 7
// whose function line is 6 throughout.
constexpr int kKeepWidth = 20;
constexpr int kKeepHeight = 10;
struct KeepKnitCanvases {
    static QImage Canvas(int width, std::uint8_t fill) {
        QImage image(width, kKeepHeight, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(256, 0xFF000000));
        image.fill(fill);
        return image;
    }

    velmar::CraftCxCanvases Canvases(const stitchbed::CanvasInfoTag& noItems) {
        return {.funcLineRecord = noItems,
                .knit = velmar::LockedCanvas::Of(knit),
                .funcLine = velmar::LockedCanvas::Of(funcLine),
                .intarsia = velmar::LockedCanvas::Of(other),
                .jacquard = velmar::LockedCanvas::Of(other),
                .current = {.knit = &sourceKnit,
                            .intarsia = &other,
                            .jacquard = &other,
                            .funcLine = &sourceFunc}};
    }

    QImage sourceKnit = Canvas(kKeepWidth, 7);
    QImage sourceFunc = Canvas(8, 6);
    QImage other = Canvas(kKeepWidth, 0);
    QImage knit = Canvas(kKeepWidth, 0);
    QImage funcLine = Canvas(8, 0);
};

TEST_F(CraftCxGeneratorTest, KeepKnitCopiesTheDesignOntoPlainKnitInsideTheMargins) {
    // The centre column of the piece (1 + 10) takes the source's column 11:
    // no shift; the first source row is the body's.
    m_fields.KnitCenterCol = 11;
    m_fields.KnitCenterRow = 0;  // counts as 1
    struct Case {
        const char* name;
        int margin;
        std::vector<int> row;  // columns 0 to 9 of the lowest row
    };
    const Case cases[] = {
        {.name = "no margins", .margin = 0, .row = {0, 0, 7, 7, 7, 7, 7, 7, 4, 0}},
        {.name = "two needles in from either edge",
         .margin = 2,
         .row = {0, 0, 1, 1, 7, 7, 1, 1, 4, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KeepKnitCanvases keep;
        QImage& knit = keep.knit;
        for (int line = kKeepHeight - 4; line < kKeepHeight; ++line) {
            for (int column = 2; column < 8; ++column) {
                knit.setPixel(column, line, 1);
            }
            knit.setPixel(8, line, 4);  // a tuck is no plain knit
        }
        m_fields.MarginHorzUp = m_fields.MarginHorzDown = test.margin;
        m_fields.MarginVert = 0;
        const velmar::CraftCxCanvases canvases = keep.Canvases(m_noItems);
        const velmar::CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, true);
        velmar::CraftCxKeepKnit(run).KeepKnitRegion(0, 4, 0, 0, 0);
        std::vector<int> row;
        for (int column = 0; column < 10; ++column) {
            row.push_back(knit.pixelIndex(column, kKeepHeight - 1));
        }
        EXPECT_EQ(row, test.row);
        EXPECT_EQ(knit.pixelIndex(3, kKeepHeight - 5), 0) << "above the region";
        EXPECT_EQ(keep.funcLine.pixelIndex(3, kKeepHeight - 1), 6) << "the source's function line";
        EXPECT_EQ(keep.funcLine.pixelIndex(7, kKeepHeight - 1), 0) << "only columns 3 to 6";
    }
}

TEST_F(CraftCxGeneratorTest, KeepKnitTakesTheUpperMarginAboveTheClipRows) {
    KeepKnitCanvases keep;
    QImage& knit = keep.knit;
    // Plain knit on columns 2 to 13 of rows 0 to 3, a tuck right of it.
    for (int line = kKeepHeight - 4; line < kKeepHeight; ++line) {
        for (int column = 2; column < 14; ++column) {
            knit.setPixel(column, line, 1);
        }
        knit.setPixel(14, line, 4);
    }
    m_fields.KnitCenterCol = 11;
    m_fields.KnitCenterRow = 1;
    m_fields.MarginHorzUp = 4;
    m_fields.MarginHorzDown = 0;
    m_fields.MarginVert = 0;
    const velmar::CraftCxCanvases canvases = keep.Canvases(m_noItems);
    const velmar::CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, true);
    // Both clip rows at 3: the lines of rows 0 and 1 lie below them.
    velmar::CraftCxKeepKnit(run).KeepKnitRegion(0, 4, 0, 3, 3);
    const auto row = [&](int r) {
        std::string cells;
        for (int column = 0; column < 16; ++column) {
            cells += static_cast<char>('0' + knit.pixelIndex(column, kKeepHeight - 1 - r));
        }
        return cells;
    };
    EXPECT_EQ(row(0), "0077777777777740") << "MarginHorzDown 0 below the clip rows";
    EXPECT_EQ(row(1), "0077777777777740");
    EXPECT_EQ(row(2), "0011117777111140") << "4 knitted needles each side above them";
    EXPECT_EQ(row(3), "0011117777111140");
}

TEST_F(CraftCxGeneratorTest, ACutNeckMarksItsMiddleNeedlesAndClosesASidePiece) {
    QImage knit(kGeneratorColumns, kGeneratorRows, QImage::Format_Indexed8);
    knit.setColorTable(QList<QRgb>(256, 0xFF000000));
    QImage funcLine(20, kGeneratorRows, QImage::Format_Indexed8);
    const velmar::CraftCxCanvases canvases = OwnCanvases(knit, funcLine);
    const auto rowCells = [&](int row, int first, int count) {
        std::vector<int> cells;
        for (int column = first; column < first + count; ++column) {
            cells.push_back(knit.pixelIndex(column, kGeneratorRows - 1 - row));
        }
        return cells;
    };
    m_fields.NeckKind = tagCraftCxFields::VNeck;
    m_fields.MiddleNeedles = 2;
    velmar::tagCraftCxSideState left;
    left.EndRow = 5;  // no neck rows: the mark row is the side's last
    // The centre line falls between columns 10 and 11 (base column 1, half 10).
    knit.fill(0);
    knit.setPixel(10, kGeneratorRows - 5, 1);
    knit.setPixel(11, kGeneratorRows - 5, 2);
    {
        const velmar::CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, true);
        velmar::CraftCxNeckFinish(run).Finish(left, {});
    }
    EXPECT_EQ(rowCells(4, 10, 2), (std::vector<int>{m_settings[CraftCxForeLeftNeck1],
                                                    m_settings[CraftCxBackRightNeck1]}));

    // A right side piece closes its last row from the base column to its knitting.
    m_fields.Side = tagCraftCxFields::RightSide;
    m_fields.MiddleNeedles = 0;
    velmar::tagCraftCxSideState right;
    right.EndRow = 3;
    knit.fill(0);
    for (int column = 5; column < 10; ++column) {
        knit.setPixel(column, kGeneratorRows - 3, 1);
    }
    {
        const velmar::CraftCxRun run(m_fields, m_settings, m_parts, canvases, {}, true);
        velmar::CraftCxNeckFinish(run).Finish({}, right);
    }
    EXPECT_EQ(rowCells(2, 0, 6), (std::vector<int>{0, 16, 16, 16, 16, 1}));
}

TEST(CraftCxMoveRect, MovesInPlaceAndClearsWhatItLeaves) {
    constexpr int kLines = 6;
    struct Case {
        const char* name;
        int up;
        bool keepHigh;
        std::vector<int> column;  // column 1 from the top after the move
    };
    // Lines 2 to 4 of column 1 hold 1, 2, 3 from the top; line 4 holds a
    // high code in column 2.
    const Case cases[] = {
        {.name = "no offset", .up = 0, .keepHigh = false, .column = {0, 0, 1, 2, 3, 0}},
        {.name = "one line up", .up = 1, .keepHigh = false, .column = {0, 1, 2, 3, 0, 0}},
        {.name = "beyond its height", .up = 4, .keepHigh = false, .column = {3, 0, 0, 0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QImage image(3, kLines, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(256, 0xFF000000));
        image.fill(0);
        for (int line = 2; line <= 4; ++line) {
            image.setPixel(1, line, static_cast<uint>(line - 1));
        }
        const velmar::LockedCanvas canvas = velmar::LockedCanvas::Of(image);
        velmar::MoveRect(canvas, {1, 2, 2, 5}, QPoint(1, 2 - test.up), true, test.keepHigh);
        std::vector<int> column;
        for (int line = 0; line < kLines; ++line) {
            column.push_back(image.pixelIndex(1, line));
        }
        EXPECT_EQ(column, test.column);
    }
    QImage funcLine(2, kLines, QImage::Format_Indexed8);
    funcLine.setColorTable(QList<QRgb>(256, 0xFF000000));
    funcLine.fill(0);
    funcLine.setPixel(0, 4, 5);
    funcLine.setPixel(1, 4, 230);
    velmar::MoveRect(velmar::LockedCanvas::Of(funcLine), {0, 4, 2, 5}, QPoint(0, 3), true, true);
    EXPECT_EQ(funcLine.pixelIndex(0, 3), 5);
    EXPECT_EQ(funcLine.pixelIndex(0, 4), 0);
    EXPECT_EQ(funcLine.pixelIndex(1, 4), 230) << "a high code stays on the freed line";
}

// Whole lines moved up or down: each lands whole where it goes, those that
// would leave the canvas are dropped, and the lines they leave are cleared.
TEST(CraftCxMoveRect, MovesWholeLinesAndClearsTheLinesTheyLeave) {
    constexpr int kWidth = 5;  // lines padded to 8 bytes
    constexpr int kLines = 6;
    struct Case {
        const char* name;
        int top;                 // the lines top .. kLines - 1 move
        int offset;              // negative: up
        std::vector<int> lines;  // each line's code after the move, from the top
    };
    // Line n holds code 10 + n in every cell.
    const Case cases[] = {
        {.name = "up by one", .top = 2, .offset = -1, .lines = {10, 12, 13, 14, 15, 0}},
        {.name = "up past the top", .top = 1, .offset = -3, .lines = {13, 14, 15, 0, 0, 0}},
        {.name = "down by two", .top = 1, .offset = 2, .lines = {10, 0, 0, 11, 12, 13}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QImage image(kWidth, kLines, QImage::Format_Indexed8);
        image.setColorTable(QList<QRgb>(256, 0xFF000000));
        for (int line = 0; line < kLines; ++line) {
            std::fill_n(image.scanLine(line), kWidth, static_cast<uchar>(10 + line));
        }
        velmar::MoveRect(velmar::LockedCanvas::Of(image), {0, test.top, kWidth, kLines},
                         QPoint(0, test.top + test.offset), true, false);
        for (int line = 0; line < kLines; ++line) {
            const std::vector<uchar> cells(image.scanLine(line), image.scanLine(line) + kWidth);
            EXPECT_EQ(cells,
                      std::vector<uchar>(
                          kWidth, static_cast<uchar>(test.lines[static_cast<std::size_t>(line)])))
                << "line " << line;
        }
    }
}

}  // namespace
