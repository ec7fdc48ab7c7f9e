// The c-neck split: the rows each technique inserts above the neck base, the
// closing codes across the neck columns on either bed, and the clip rows it
// moves.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxCNeckSplit.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using velmar::tagCraftCxSideState;

// The base at row 20 and 30 drawn rows leave 60 free rows above the piece. The tallest split tried
// here inserts 16, so lifted rows stay on the canvas.
constexpr int kCNeckSplitColumns = 40;
constexpr int kCNeckSplitRows = 90;
constexpr int kCNeckSplitNeckBase = 20;
constexpr int kCNeckSplitDrawn = 30;
// 20 start needles from column 1: the neck's centre column is 11.
constexpr int kCNeckSplitCentre = 11;

// Split builds a new run from the fields and settings, so a test has to change those before
// calling it. The side states, the row marks and the knit image belong to the fixture and carry
// over from one split to the next.
class CraftCxCNeckSplitTest : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        SetVelmarParameters(VelmarSystem, 0);
        m_fields.StartNeedles = 20;
        m_fields.NeckKind = velmar::tagCraftCxFields::CircleNeck;
        m_fields.CNeckSplit = 1;
        m_fields.MiddleNeedles = 4;
        // An Indexed8 image rejects a pixel index beyond its colour table, so all 256 entries are
        // set before Put writes codes. The fill is needed too, because a new QImage holds
        // undefined pixels.
        for (QImage* image : {&m_knit, &m_other, &m_funcLine}) {
            image->setColorTable(QList<QRgb>(256, 0xFF000000));
            image->fill(0);
        }
        // Without neck rows each part's top row is its neck base.
        m_left.EndRow = kCNeckSplitNeckBase;
        // The two bases must be equal for a split to happen; PartsOnDifferentBasesAreNotSplit
        // moves this one to show it.
        m_right.EndRow = kCNeckSplitNeckBase;
    }

    std::unique_ptr<velmar::CraftCxRun> Run() {
        auto run = std::make_unique<velmar::CraftCxRun>(
            m_fields, m_settings, m_parts,
            velmar::CraftCxCanvases{.funcLineRecord = m_noItems,
                                    .knit = velmar::LockedCanvas::Of(m_knit),
                                    .funcLine = velmar::LockedCanvas::Of(m_funcLine),
                                    .intarsia = velmar::LockedCanvas::Of(m_other),
                                    .jacquard = velmar::LockedCanvas::Of(m_other)},
            velmar::CraftCxMachine{}, true);
        run->SetRows(kCNeckSplitDrawn);
        return run;
    }
    // The estimate, then the rows inserted.
    std::pair<int, int> Split() {
        // The estimate comes before the draw, because the draw inserts rows and may move the clip
        // rows of both sides.
        const auto run = Run();
        const velmar::CraftCxCNeckSplit split(*run, 0);
        const int estimate = split.GetCNeckSplitRows(m_left, m_right);
        return {estimate, split.DrawCNeckSplit(m_left, m_right, m_marks, run->Rows())};
    }
    int Cell(int row, int column) const {
        return m_knit.pixelIndex(column, kCNeckSplitRows - 1 - row);
    }
    void Put(int row, int column, int code) {
        m_knit.setPixel(column, kCNeckSplitRows - 1 - row, static_cast<uint>(code));
    }

    velmar::tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
    const stitchbed::CanvasInfoTag m_noItems{};
    tagCraftCxSideState m_left;
    tagCraftCxSideState m_right;
    velmar::tagCraftCxRowMarks m_marks;
    QImage m_knit{kCNeckSplitColumns, kCNeckSplitRows, QImage::Format_Indexed8};
    QImage m_other{kCNeckSplitColumns, kCNeckSplitRows, QImage::Format_Indexed8};
    QImage m_funcLine{2, kCNeckSplitRows, QImage::Format_Indexed8};
};

TEST_F(CraftCxCNeckSplitTest, EveryTechniqueLiftsThePieceByItsEstimate) {
    // Middle Needles 4: the rows of each mode 0 to 9.
    const int rows[] = {6, 16, 14, 7, 11, 10, 10, 11, 6, 6};
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        // Canvas and marks still hold the previous mode's result and would mix with this one.
        m_knit.fill(0);
        m_marks.Clear();
        m_settings[CraftCxCNeckMode] = mode;
        // The marker stands at row 25 in column 0, left of the piece and clear of the neck
        // columns. In mode 0, with 6 rows inserted, it must turn up at row 31.
        Put(kCNeckSplitNeckBase + 5, 0, 7);
        const auto [estimate, inserted] = Split();
        EXPECT_EQ(estimate, rows[mode]);
        EXPECT_EQ(inserted, estimate);
        EXPECT_EQ(Cell(kCNeckSplitNeckBase + 5 + inserted, 0), 7)
            << "the piece above the base lifted";
        EXPECT_EQ(m_marks[velmar::tagCraftCxRowMarks::SplitRows], inserted);
    }
}

TEST_F(CraftCxCNeckSplitTest, TheDefaultModeClosesTheNeckWithANarrowingDiagonal) {
    m_settings[CraftCxCNeckMode] = 0;
    const auto run = Run();
    // The expected code is looked up with the same settings as the split, so the test fixes the
    // place of the diagonal and not the number of its colour.
    const int code = run->Colors().GetNarrowingColor(0, 0, true, false, 1);
    // Neck columns 9 to 12: each row one step left, two cells a step.
    EXPECT_EQ(Split().second, 6);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Step 0 fills columns 11 and 12 of row 20, step 3 columns 8 and 9 of row 23.
        EXPECT_EQ(Cell(kCNeckSplitNeckBase + i, kCNeckSplitCentre - 2 + 2 - i), code);
        EXPECT_EQ(Cell(kCNeckSplitNeckBase + i, kCNeckSplitCentre - 2 + 3 - i), code);
    }
    // Row 24 closes the two cells of the last step, columns 8 and 9.
    EXPECT_EQ(Cell(kCNeckSplitNeckBase + 4, kCNeckSplitCentre - 3), 16)
        << "an even middle closes its edge";
    EXPECT_EQ(Cell(kCNeckSplitNeckBase + 4, kCNeckSplitCentre - 2), 16);

    // An odd middle needs no closing row: Mid + F + 1.
    m_fields.MiddleNeedles = 5;
    // Five needles give 5 + 0 + 1 = 6, the same as four needles with their closing row, 4 + 0 + 1
    // + 1.
    EXPECT_EQ(Split().first, 6);
}

TEST_F(CraftCxCNeckSplitTest, ABackBedNeckTakesTheBackCodes) {
    m_settings[CraftCxCNeckMode] = 5;  // "Single Needle(3)": K61 a step
    // Nothing else in this test names a bed: the 2 just below the base, in the neck's first column
    // 9, is what turns the codes to the back.
    Put(kCNeckSplitNeckBase - 1, kCNeckSplitCentre - 2, 2);
    Split();
    // The neck's last column is 12; 61 turns to 81 on the back bed.
    EXPECT_EQ(Cell(kCNeckSplitNeckBase + 1, 12), 81);
    // A step takes two rows, the transfer and then a 16 in the same column, so the next 81 comes
    // at row 23, one column further left.
    EXPECT_EQ(Cell(kCNeckSplitNeckBase + 2, 12), 16);
    EXPECT_EQ(Cell(kCNeckSplitNeckBase + 3, 11), 81);
}

TEST_F(CraftCxCNeckSplitTest, OnlyClipsAboveTheNeckBaseMove) {
    m_settings[CraftCxCNeckMode] = 0;
    // The comparison is strict: a clip at row 20, on the base itself, stays, while one at row 21
    // moves to 27.
    m_left.ClipRow = kCNeckSplitNeckBase;
    m_right.ClipRow = kCNeckSplitNeckBase + 1;
    const int inserted = Split().second;
    EXPECT_EQ(m_left.ClipRow, kCNeckSplitNeckBase);
    EXPECT_EQ(m_right.ClipRow, kCNeckSplitNeckBase + 1 + inserted);
}

TEST_F(CraftCxCNeckSplitTest, PartsOnDifferentBasesAreNotSplit) {
    m_right.EndRow = kCNeckSplitNeckBase + 2;
    Put(kCNeckSplitNeckBase + 5, 0, 7);
    // The estimate has to be 0 as well, so that it agrees with a draw that inserts nothing.
    EXPECT_EQ(Split(), std::make_pair(0, 0));
    EXPECT_EQ(Cell(kCNeckSplitNeckBase + 5, 0), 7);
    EXPECT_EQ(m_marks[velmar::tagCraftCxRowMarks::SplitRows], 0);
}

}  // namespace
