/*
 * Follows the DAT import from the markers in a picture to the finished canvases. Frame draws
 * patterns with their markers, FindPatternAt turns a click into a selection, and DatRowConverter
 * and ImportDatFile turn that selection into a knit canvas and a function-line canvas. The
 * fixtures build on each other: DatImport imports the bare pattern, DatStart adds the start below
 * it or the waste above it. What gets generated depends on the craft and Shima settings, which are
 * shared state and must be set before the import runs. The last tests go through the selection
 * dialog.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/dialogs/SelectPatternDlg.h"
#include "flatmachine/import/DatFile.h"
#include "flatmachine/import/DatPatterns.h"
#include "flatmachine/tests/DatFiles.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include "compiler/assist/CompileAssist.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/sheet/PropertySetting.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

using compile::CCompileAssist;
using stitchbed::BitmapInfoTag;
using velmar::kSelectionMargin;

QImage BlankDat(int width, int height) {
    QImage dat(width, height, QImage::Format_Indexed8);
    // An indexed image takes a pixel value only if its colour table has that entry, so all 256
    // codes need one. A new QImage holds arbitrary bytes, hence the fill.
    dat.setColorCount(256);
    dat.fill(0);
    return dat;
}

// The markers of a pattern with code-2 columns `left` and `right` on rows
// `top` to `bottom` - 1, its cells 1 and its option columns as given.
void Frame(QImage& dat, int left, int right, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int code = 2; code <= 20; ++code) {
            // Codes go outwards two columns apart: 2 at `left`, 3 at `left` - 2, up to 20 at
            // `left` - 36, and mirrored on the right. The columns between them stay 0 and are the
            // option columns that a test may set.
            dat.setPixel(left - 2 * (code - 2), y, static_cast<uint>(code));
            dat.setPixel(right + 2 * (code - 2), y, static_cast<uint>(code));
        }
        // The cells leave two blank columns beside each code 2, so `right` - `left` - 5 of them
        // fit: 55 for a frame from 60 to 120. In a selection they begin at column 40 and end 41
        // columns before its right edge.
        for (int x = left + 3; x <= right - 3; ++x) {
            dat.setPixel(x, y, 1);
        }
    }
}

TEST(DatMarkers, TheLeftMarkerMayLackItsNineteenTheRightOneMayNot) {
    QImage dat = BlankDat(200, 1);
    Frame(dat, 60, 120, 0, 1);
    EXPECT_TRUE(velmar::IsLeftMarker(dat, 60, 0));
    EXPECT_TRUE(velmar::IsRightMarker(dat, 120, 0));
    // Code 19 stands 2 * (19 - 2) = 34 columns out from code 2, so these two lines clear it on
    // both sides.
    dat.setPixel(60 - 34, 0, 0);
    dat.setPixel(120 + 34, 0, 0);
    EXPECT_TRUE(velmar::IsLeftMarker(dat, 60, 0));
    EXPECT_FALSE(velmar::IsRightMarker(dat, 120, 0));
    EXPECT_FALSE(velmar::IsLeftMarker(dat, 61, 0));
}

TEST(DatSelection, AClickWithin37ColumnsOfAFramePicksItsPattern) {
    // Two patterns side by side on rows 2 to 5 of 8; row 0 has none.
    QImage dat = BlankDat(400, 8);
    Frame(dat, 50, 110, 2, 6);
    Frame(dat, 240, 300, 2, 6);
    // The right and bottom edges of a Rect are exclusive, hence the + 1 and the 6 for a last row
    // of 5. The margin of 37 reaches one column beyond code 20.
    const platform::Rect first{50 - kSelectionMargin, 2, 110 + kSelectionMargin + 1, 6};
    const platform::Rect second{240 - kSelectionMargin, 2, 300 + kSelectionMargin + 1, 6};
    struct Case {
        QPoint cell;
        std::optional<platform::Rect> pattern;
    };
    // The first pattern covers columns 13 to 147 and the second 203 to 337, so a click at 148
    // falls between them. Row 0 lies above both frames, and row 8 is already outside the picture
    // of 8 rows.
    const Case cases[] = {
        {{80, 3}, first},        {{50 - 37, 5}, first},   {{110 + 37, 2}, first},
        {{240 - 37, 4}, second}, {{300 + 37, 3}, second}, {{110 + 38, 3}, std::nullopt},
        {{80, 0}, std::nullopt}, {{80, 8}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.x());
        EXPECT_EQ(velmar::FindPatternAt(dat, c.cell), c.pattern);
    }
}

TEST(DatSelection, FramesNarrowerThanSixColumnsHoldNoPattern) {
    QImage dat = BlankDat(200, 1);
    // Columns 60 and 65 leave no cell, since the first would be 63 and the last 62. One column
    // more gives exactly one cell, 63, and that is enough for a pattern.
    Frame(dat, 60, 65, 0, 1);
    EXPECT_FALSE(velmar::FindPatternAt(dat, {62, 0}));
    QImage wide = BlankDat(200, 1);
    Frame(wide, 60, 66, 0, 1);
    EXPECT_TRUE(velmar::FindPatternAt(wide, {62, 0}));
}

TEST(DatColours, FixedPairsThenUserMicroColoursInTheOrderMet) {
    // The pairs remember which colour a code was given, so the calls below depend on their order:
    // 200 comes first and takes 130, and still gets 130 when asked again.
    velmar::DatColourPairs pairs;
    EXPECT_EQ(velmar::ConvertDat2VekColor(0, pairs), 0);
    EXPECT_EQ(velmar::ConvertDat2VekColor(13, pairs), 0);
    EXPECT_EQ(velmar::ConvertDat2VekColor(4, pairs), 28);
    EXPECT_EQ(velmar::ConvertDat2VekColor(176, pairs), 248);
    EXPECT_EQ(velmar::ConvertDat2VekColor(200, pairs), 130);
    std::vector<int> given;
    for (int code = 201; code <= 212; ++code) {
        given.push_back(velmar::ConvertDat2VekColor(static_cast<std::uint8_t>(code), pairs));
    }
    // The user-micro colours run from 130 to 140 and go on at 150, so the twelve codes take ten
    // colours up to 140 and then 150 and 151.
    EXPECT_EQ(given,
              (std::vector<int>{131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 150, 151}));
    EXPECT_EQ(velmar::ConvertDat2VekColor(200, pairs), 130);
    EXPECT_FALSE(pairs.unassigned.any());

    // 45 user-micro colours in all: the 46th code gets none.
    for (int code = 213; code <= 244; ++code) {
        velmar::ConvertDat2VekColor(static_cast<std::uint8_t>(code), pairs);
    }
    EXPECT_EQ(velmar::ConvertDat2VekColor(245, pairs), 0);
    EXPECT_EQ(pairs.unassigned.count(), 1u);
}

// A one-row selection of width `w` whose DAT columns are set by a test.
class DatRow : public ::testing::Test {
protected:
    int Func(std::uint32_t line, std::uint32_t item) const {
        return m_func[CCompileAssist::GetFuncOffset(line, item)];
    }
    void Convert(velmar::DatRowOptions options = {}) {
        // Cleared before each conversion, so that a second Convert in a test shows nothing of the
        // first. The colour pairs are kept.
        m_knit.assign(static_cast<std::size_t>(m_width), 0);
        m_func.fill(0);
        velmar::DatRowConverter rows(m_dat, {0, 0, m_width, 1}, options, m_pairs);
        rows.Convert(0, m_knit, m_func);
    }
    void Set(int column, int value) { m_dat.setPixel(column, 0, static_cast<uint>(value)); }

    // Must match the width of m_dat, as the selection is built from it. Of 100 columns the outer
    // 40 on each side belong to markers and options, which leaves 20 pattern cells from column 40.
    int m_width = 100;
    QImage m_dat = BlankDat(100, 1);
    velmar::DatColourPairs m_pairs;
    std::vector<std::uint8_t> m_knit;
    std::array<std::uint8_t, compile::FuncLineColumns> m_func{};
};

TEST_F(DatRow, RackingComesFromColumn12ElseFromColumns32And36) {
    // A value in column 12 wins over the other two: 250 gives 0 and 50, and the 1 and 7 set here
    // appear only after column 12 is cleared.
    Set(12, 250);
    Set(32, 1);
    Set(36, 7);
    Convert();
    EXPECT_EQ(Func(8, 1), 0);
    EXPECT_EQ(Func(8, 2), 50);
    Set(12, 0);
    Convert();
    EXPECT_EQ(Func(8, 1), 1);
    EXPECT_EQ(Func(8, 2), 7);
}

TEST_F(DatRow, OptionColumnsOnBothSidesFillTheirFunctionLines) {
    Set(18, 105);
    Set(26, 32);
    Set(28, 4);
    Set(39, 7);
    // Right-hand options are counted from the selection's right edge, so they keep their distance
    // whatever the width of the pattern.
    Set(m_width - 17, 30);
    Set(m_width - 21, 31);
    Set(m_width - 29, 66);
    Set(m_width - 35, 5);
    Set(m_width - 39, 10);
    Convert();
    EXPECT_EQ(Func(11, 2), 5);
    EXPECT_EQ(Func(13, 1), 2);
    EXPECT_EQ(Func(9, 2), 5);
    EXPECT_EQ(Func(15, 4), 2);
    EXPECT_EQ(Func(2, 2), 3);
    EXPECT_EQ(Func(17, 6), 1);
    EXPECT_EQ(Func(7, 1), 66);
    // No column set above holds 23; the row gets this value without an option naming it.
    EXPECT_EQ(Func(7, 2), 23);
    EXPECT_EQ(Func(15, 1), 5);
    EXPECT_EQ(Func(1, 1), 10);
    Convert({.brandMode = true});
    EXPECT_EQ(Func(17, 6), 0);
}

TEST_F(DatRow, AFallRowTurnsKnitCodesOnlyWhenColoursAreConverted) {
    Set(40, 1);
    Set(41, 11);  // canvas code 4
    Set(42, 200);
    Set(m_width - 35, 9);
    Convert();
    // The 9 at the right makes a fall row: code 1 becomes 15 and code 11, by way of canvas code 4,
    // becomes 188. The user colour 130 of code 200 is not changed by the fall.
    EXPECT_EQ(Func(3, 1), 1);
    EXPECT_EQ((std::vector<int>{m_knit[0], m_knit[1], m_knit[2]}),
              (std::vector<int>{15, 188, 130}));
    // Without colour conversion the raw DAT codes pass through and the fall is not marked either,
    // although the option column still holds 9.
    Convert({.convertColour = false});
    EXPECT_EQ(Func(3, 1), 0);
    EXPECT_EQ((std::vector<int>{m_knit[0], m_knit[1], m_knit[2]}), (std::vector<int>{1, 11, 200}));

    QImage empty = BlankDat(100, 1);
    // A row whose one cell is 16 and whose option is 99 gives 2 instead of 1, and the cell keeps
    // its code.
    empty.setPixel(40, 0, 16);
    empty.setPixel(m_width - 35, 0, 99);
    m_dat = empty;
    Convert();
    EXPECT_EQ(Func(3, 1), 2);
    EXPECT_EQ(m_knit[0], 16);
}

// The DAT import into a machine of 300 x 100 cells.
class DatImport : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        // The canvas size is set before the machine is made, and the tests below count their rows
        // from the bottom line, 99.
        velmartest::UseShapedCanvases(300, 100);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        vektest::presenter().clear();
        // Both generated sections are off here, so the canvases hold the pattern's own rows and
        // nothing else. Fixtures and tests that want a section switch it on again.
        SetCraftCxParameters(CraftCxSectionBuildBase, 0);
        SetCraftCxParameters(CraftCxSectionBuildRubbish, 0);
    }

    bool Import(const QImage& dat, const platform::Rect& selection) {
        // Emptied first, so that the list shows what this import added; after a refused one it
        // must still be empty.
        m_bitmaps.clear();
        return m_machine->ImportDatFile(m_bitmaps, dat, selection);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    std::list<BitmapInfoTag> m_bitmaps;
};

TEST_F(DatImport, PatternRowsGoFromTheBottomUpWithTheirWidth) {
    QImage dat = BlankDat(300, 3);
    // Columns 60 to 185 with the margin of 37 give a selection from 23 to 222, which is 200 wide.
    // Less the 80 outer columns, 120 cells remain.
    Frame(dat, 60, 60 + 125, 0, 3);  // a selection 200 columns wide
    dat.setPixel(64, 2, 4);          // the bottom row's second needle
    const std::optional<platform::Rect> selection = velmar::FindPatternAt(dat, {100, 1});
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->width(), 200);
    ASSERT_TRUE(Import(dat, *selection));
    ASSERT_EQ(m_bitmaps.size(), 2u);
    const QImage& knit = *m_bitmaps.front().pBitmap;
    EXPECT_EQ(m_bitmaps.front().strViewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(m_bitmaps.back().strViewType, u"VIEW_TYPE_FUNC_LINE"_qs);
    EXPECT_EQ(knit.pixelIndex(1, 99), 28);
    EXPECT_EQ(knit.pixelIndex(119, 97), 1);
    EXPECT_EQ(knit.pixelIndex(120, 97), 0);
    EXPECT_EQ(knit.pixelIndex(0, 96), 0);
    const QImage& funcLine = *m_bitmaps.back().pBitmap;
    EXPECT_EQ(
        funcLine.pixelIndex(
            static_cast<int>(CCompileAssist::GetFuncOffset(compile::funcline::kSecondDensity)), 97),
        23);
    EXPECT_EQ(
        funcLine.pixelIndex(
            static_cast<int>(CCompileAssist::GetFuncOffset(compile::funcline::kSecondDensity)), 96),
        0);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

// The start knit below a pattern whose bottom row holds `n` needles from
// knit column 5: one bottom row and one row above it.
class DatStart : public DatImport {
protected:
    void SetUp() override {
        // The base turns the start off, so its SetUp has to run before the settings below turn it
        // on.
        DatImport::SetUp();
        SetCraftCxParameters(CraftCxSectionBuildBase, 1);
        SetCraftCxParameters(CraftCxSectionBuildFuncLine, 1);
        SetCraftCxParameters(CraftCxRaceHeight, 2);
        SetCraftCxParameters(CraftCxDoubleRibbing, 1);
        SetCraftCxParameters(CraftCxPullYarn8, 1);
        SetCraftCxParameters(CraftCxYarn2Position, 1);
        SetCraftCxParameters(CraftCxSectionRibbingKnit, kRibbingKnit);
        SetCraftCxParameters(CraftCxSectionTransitionYarn, kTransition);
        SetCraftCxParameters(CraftCxSectionTurnNeedle, kTurnNeedle);
        SetCraftCxParameters(CraftCxYarn5, kYarn5);
        SetShimaConvertParameters(7, 0);   // Pull
        SetShimaConvertParameters(8, 0);   // FrontFall
        SetShimaConvertParameters(10, 1);  // Rubbishs
        SetShimaConvertParameters(11, 10);
        SetShimaConvertParameters(12, 0);  // ribbing kind: rows of 9 and 8
    }

    // The top row holds `topCount` needles from `topFirst`, or all with 0;
    // `topFall` makes it a fall row.
    bool ImportNeedles(int n, int topFirst = 0, int topCount = 0, bool topFall = false) {
        QImage dat = BlankDat(400, 2);
        // The selection is 210 + 75 = 285 columns wide and has 205 cells, just enough for the 200
        // needles from cell 5 that the pull board test asks for.
        Frame(dat, 60, 60 + 210, 0, 2);
        const platform::Rect selection = *velmar::FindPatternAt(dat, {100, 1});
        for (int k = 0; k < selection.width() - 80; ++k) {
            // Picture row 1 is the bottom row and so the one the start is built on. Row 0 keeps
            // its full line of ones unless `topCount` narrows it.
            dat.setPixel(selection.left + 40 + k, 1, k >= 5 && k < 5 + n ? 1 : 0);
            if (topCount > 0) {
                const bool used = k >= topFirst && k < topFirst + topCount;
                dat.setPixel(selection.left + 40 + k, 0, used ? 1 : 0);
            }
        }
        if (topFall) {
            // The same option column that makes a fall row in the DatRow tests.
            dat.setPixel(selection.right - 35, 0, 9);
        }
        return Import(dat, selection);
    }
    const QImage& Knit() const { return *m_bitmaps.front().pBitmap; }
    const QImage& FuncLine() const { return *m_bitmaps.back().pBitmap; }
    int Cell(int column, int row) const {
        return Knit().pixelIndex(column, Knit().height() - 1 - row);
    }
    int Func(int row, std::uint32_t line, std::uint32_t item) const {
        return FuncLine().pixelIndex(static_cast<int>(CCompileAssist::GetFuncOffset(line, item)),
                                     Knit().height() - 1 - row);
    }
    // The `count` cells of the row from column `from` as text.
    std::string RowText(int row, int from = 5, int count = 10) const {
        std::string text;
        for (int x = from; x < from + count; ++x) {
            text += vektest::cellOfCode(static_cast<std::uint8_t>(Cell(x, row)));
        }
        return text;
    }
    // A function-line item on `count` rows from `row` up, a digit a row.
    std::string Values(int row, int count, std::uint32_t line, std::uint32_t item) const {
        std::string text;
        for (int k = 0; k < count; ++k) {
            text += vektest::cellOfCode(static_cast<std::uint8_t>(Func(row + k, line, item)));
        }
        return text;
    }
    // How many cells of the row, from column `from`, hold `code` in one run.
    int RunOf(int row, int code, int from = 5) const {
        int count = 0;
        while (Cell(from + count, row) == code) {
            ++count;
        }
        return count;
    }
    // How many cells of the row, from column `from`, are not 0.
    int UsedFrom(int row, int from) const {
        int count = 0;
        // An empty cell right of the needles has to end the count. Even 200 needles from column 5
        // stop at 204 of the 300 columns.
        while (Cell(from + count, row) != 0) {
            ++count;
        }
        return count;
    }
    void TopOnly(int mode, int rubbishs) {
        // Swaps the start for the waste above the pattern, which makes the pattern rows 0 and 1
        // and lets the waste begin at row 2. It also replaces the 1 that SetUp gave setting 10. As
        // the settings are read by the import, this has to come before ImportNeedles.
        SetCraftCxParameters(CraftCxSectionBuildBase, 0);
        SetCraftCxParameters(CraftCxSectionBuildRubbish, 1);
        SetCraftCxParameters(CraftCxRubbishMode, mode);
        SetCraftCxParameters(CraftCxSectionBirdEyes, kBirdEyes);
        SetCraftCxParameters(CraftCxYarn1, kYarn1);
        SetCraftCxParameters(CraftCxYarn8, kYarn8);
        SetShimaConvertParameters(10, rubbishs);
    }

    // These values differ from one another, so a function-line cell tells which setting it was
    // filled from.
    static constexpr int kRibbingKnit = 16;
    static constexpr int kTransition = 17;
    static constexpr int kTurnNeedle = 23;
    static constexpr int kYarn5 = 5;
    static constexpr int kBirdEyes = 11;
    static constexpr int kYarn1 = 1;
    static constexpr int kYarn8 = 8;
};

TEST_F(DatStart, RibbingOfRowsNineAndEightEndsInTheTransitionRow) {
    ASSERT_TRUE(ImportNeedles(10));
    // Bird's-eye 2 + 2, the second cast-on 2, the race row, bird's-eye 2,
    // full needle, split yarn 3, two fall rows and the rib row: 16 rows.
    constexpr int kRibbing = 16;
    // The sum asks for one needle on each bed and leaves open which of the two comes first.
    EXPECT_EQ(Cell(5, 0) + Cell(6, 0), 8 + 9);
    EXPECT_EQ(Cell(4, 0), 0);
    EXPECT_EQ(Cell(0, 5), 16);    // left of the needles on the second cast-on
    EXPECT_EQ(RunOf(10, 9), 10);  // back fall rows
    EXPECT_EQ(RunOf(12, 8), 10);
    EXPECT_EQ(RunOf(13, 17), 10);
    EXPECT_EQ(RunOf(14, 17), 10);
    // The 10 in setting 11 gives 19 rows here, 16 to 34. Their number is odd, so they begin and
    // end with 9, and the last one, k = 18, already carries the transition value.
    for (int k = 0; k < 19; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(RunOf(kRibbing + k, k % 2 == 0 ? 9 : 8), 10);
        EXPECT_EQ(Func(kRibbing + k, 7, 1), k < 18 ? kRibbingKnit : kTransition);
        EXPECT_EQ(Func(kRibbing + k, 15, 1), kYarn5);
        EXPECT_EQ(Func(kRibbing + k, 7, 2), kTurnNeedle);
    }
    // Row 35 is the transition row itself, which makes the start 16 + 19 + 1 = 36 rows high.
    EXPECT_EQ(RunOf(kRibbing + 19, 30), 10);
    EXPECT_EQ(Func(kRibbing + 19, 7, 1), kTransition);
    EXPECT_EQ(Func(kRibbing + 19, 22, 1), 1);
    // The pattern's rows follow the start.
    EXPECT_EQ(Cell(5, kRibbing + 20), 1);
    EXPECT_EQ(Func(kRibbing + 21, 20, 1), 1);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(DatStart, EveryKindKnitsItsFirstRibRowPlainAndMarksItsTopRackingRows) {
    SetCraftCxParameters(CraftCxRibbingMode, 0);
    SetCraftCxParameters(CraftCxRaceHeight, 4);  // five racking rows
    SetShimaConvertParameters(11, 2);
    SetShimaConvertParameters(13, 3);  // back 1: the left edge is one 9
    // Traced for kind 3: the single 9 at the edge is followed by 88, 99, 88, 99 and an 8 cut off
    // at ten needles. Read upwards, its racking rows hold 0, 0, 2, 1, 0 in (8, 2), and the last
    // one sets (8, 3) as well.
    struct Case {
        int kind;
        std::string firstRow;  // the first rib row, needles 1 to 10
        int firstTurn;         // its (8, 2)
        int firstOdd;          // its (8, 3)
        std::string turn;      // (8, 2) of the racking rows from the bottom
        std::string odd;       // (8, 3)
    };
    // Kind 9: both-bed needles stay on both beds, as in the ribbing above.
    const Case cases[] = {
        {.kind = 1,
         .firstRow = "9898989898",
         .firstTurn = 0,
         .firstOdd = 1,
         .turn = "00000",
         .odd = "11111"},
        {.kind = 2,
         .firstRow = "98a98a98a9",
         .firstTurn = 1,
         .firstOdd = 0,
         .turn = "00100",
         .odd = "00000"},
        {.kind = 3,
         .firstRow = "9889988998",
         .firstTurn = 2,
         .firstOdd = 0,
         .turn = "00210",
         .odd = "00001"},
        {.kind = 4,
         .firstRow = "988a9988a9",
         .firstTurn = 2,
         .firstOdd = 0,
         .turn = "00210",
         .odd = "00000"},
        {.kind = 5,
         .firstRow = "9888999888",
         .firstTurn = 3,
         .firstOdd = 0,
         .turn = "00321",
         .odd = "00000"},
        {.kind = 6,
         .firstRow = "9898989898",
         .firstTurn = 0,
         .firstOdd = 1,
         .turn = "00000",
         .odd = "11111"},
        {.kind = 7,
         .firstRow = "9aaaaaaaaa",
         .firstTurn = 0,
         .firstOdd = 0,
         .turn = "00000",
         .odd = "00000"},
        {.kind = 8,
         .firstRow = "8888888888",
         .firstTurn = 0,
         .firstOdd = 0,
         .turn = "00000",
         .odd = "00000"},
        {.kind = 9,
         .firstRow = "9a9a9a9a9a",
         .firstTurn = 0,
         .firstOdd = 0,
         .turn = "00000",
         .odd = "00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind has to be set before the import. The settings made above the loop hold for all
        // nine kinds.
        SetShimaConvertParameters(12, c.kind);
        ASSERT_TRUE(ImportNeedles(10));
        // Kind 8 has no transfer row below its fall.
        const int first = c.kind == 8 ? 14 : 15;
        EXPECT_EQ(RowText(first), c.firstRow);
        EXPECT_EQ(Func(first, 8, 2), c.firstTurn);
        EXPECT_EQ(Func(first, 8, 3), c.firstOdd);
        // The racking rows lie directly above the first rib row, so they are rows `first` + 1 to
        // `first` + 5 and the ribbing starts at `first` + 6.
        EXPECT_EQ(Values(first + 1, 5, 8, 2), c.turn);
        EXPECT_EQ(Values(first + 1, 5, 8, 3), c.odd);
        // Kind 6 is left out of this comparison, although its first rib row equals that of kind 1.
        if (c.kind != 6) {
            EXPECT_EQ(RowText(first + 6), c.firstRow);  // the ribbing's first row
        }
    }
}

TEST_F(DatStart, AFrontFallKnitsItsSplitRowsOnTheFrontBed) {
    SetShimaConvertParameters(8, 1);
    ASSERT_TRUE(ImportNeedles(10));
    // The mirror image of the default start: the split rows change from 9 to 8 and from 8 to 9,
    // and the two fall rows hold 15 instead of 17.
    EXPECT_EQ(RunOf(10, 8), 10);
    EXPECT_EQ(RunOf(11, 8), 10);
    EXPECT_EQ(RunOf(12, 9), 10);
    EXPECT_EQ(RunOf(13, 15), 10);
    EXPECT_EQ(RunOf(14, 15), 10);
}

TEST_F(DatStart, WithoutFunctionLineSectionsTheStartCarriesKnitCodesOnly) {
    SetCraftCxParameters(CraftCxSectionBuildFuncLine, 0);
    ASSERT_TRUE(ImportNeedles(10, 0, 0, true));
    // 36 rows are the whole start, as counted in the ribbing test, so the pattern occupies rows 36
    // and 37.
    for (int row = 0; row < 36; ++row) {
        for (int x = 0; x < FuncLine().width(); ++x) {
            ASSERT_EQ(FuncLine().pixelIndex(x, Knit().height() - 1 - row), 0) << x << "," << row;
        }
    }
    EXPECT_EQ(RunOf(16, 9), 10);
    // The pattern's top row keeps the fall that its option column names.
    EXPECT_EQ(Func(37, 3, 1), 1);
}

TEST_F(DatStart, OneSystemKnitsASecondFallRowOnlyForRubbishStartTwo) {
    // The row must be in the database before a machine of that name is made. System is 1, the
    // value this test is about.
    m_db.execute(
        u"INSERT INTO machine (ID, FactoryId, Name, dllname, System, IsBoard, Type, Width, "
        u"Needles) VALUES (60, 10, 'MV-52 1S', 'Velmar', 1, 0, 2, 52, 12)"_qs);
    m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 1S"_qs);
    ASSERT_TRUE(m_machine->Shaping());
    SetCraftCxParameters(CraftCxYarn1, kYarn1);
    SetCraftCxParameters(CraftCxYarn8, kYarn8);
    for (const int rubbishStart : {0, 1, 2}) {
        SCOPED_TRACE(rubbishStart);
        SetCraftCxParameters(CraftCxRubbishStart, rubbishStart);
        ASSERT_TRUE(ImportNeedles(10));
        // One bird's-eye block whose upper row keeps Yarn1, the race row,
        // bird's-eye 2, full needle and split yarn 3, then the fall.
        EXPECT_EQ(Func(1, 15, 1), kYarn1);
        // Blocks of 2, 1, 2, 1 and 3 rows end at row 8, where the last split row lies. That is
        // four rows lower than in the ribbing test, and the fall begins at row 9 instead of 13.
        EXPECT_EQ(RunOf(8, 8), 10);
        EXPECT_EQ(RunOf(9, 17), 10);
        EXPECT_EQ(RunOf(10, 17), rubbishStart == 2 ? 10 : 0);
    }
}

TEST_F(DatStart, ThePullBoardIsThreeNeedlesAStepWideAtMost22AndAtLeastOne) {
    SetShimaConvertParameters(7, 1);
    SetShimaConvertParameters(11, 2);
    // The widths are one needle plus steps of three: 10 needles give 1 + 2 * 3 = 7 and 200 stop at
    // 1 + 7 * 3 = 22. Four needles give 1 and not 4, and two still get the minimum.
    for (const auto& [needles, width] : {std::pair{10, 7}, {200, 22}, {2, 1}, {4, 1}}) {
        SCOPED_TRACE(needles);
        ASSERT_TRUE(ImportNeedles(needles));
        // Two bird's-eye rows, then the pull board's outside rows.
        EXPECT_EQ(RunOf(2, 16), width);
        EXPECT_EQ(RunOf(3, 16), width);
        EXPECT_EQ(Cell(5, 5), 9);  // 9 0 0 8 0 0 with two board yarns
        EXPECT_EQ(Cell(5, 6), 8);
        // min(needles, 1) is 1 for all four counts: the row starts with a single 8 or 9, on either
        // bed, and the next cell does not continue it.
        EXPECT_EQ(RunOf(8, 8) + RunOf(8, 9), std::min(needles, 1));
    }
    // With this setting at 0 the spaced rows begin at row 3 instead of row 5, right after one
    // outside row.
    SetCraftCxParameters(CraftCxYarn2Position, 0);
    ASSERT_TRUE(ImportNeedles(10));
    EXPECT_EQ(RunOf(2, 16), 7);
    EXPECT_EQ(Cell(5, 3), 9);  // Alt phase 0
    EXPECT_EQ(Cell(5, 4), 8);  // 8 0 0 9 0 0
    EXPECT_EQ(Cell(8, 4), 9);
}

TEST_F(DatStart, PlainWasteTakesTurnsWithTheCarriersOnSeveralSystems) {
    TopOnly(0, 3);
    ASSERT_TRUE(ImportNeedles(10));
    // The pattern is rows 0 and 1; the waste rows 2 to 7.
    const int yarns[] = {kYarn1, kYarn8, kYarn8, kYarn1, kYarn1, kYarn8};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(UsedFrom(2 + k, 5), 10);
        EXPECT_EQ(Cell(5, 2 + k), k % 2 == 0 ? 8 : 9);
        EXPECT_EQ(Func(2 + k, 15, 1), yarns[k]);
        EXPECT_EQ(Func(2 + k, 7, 1), 0);  // several systems: carriers only
    }
    EXPECT_EQ(Cell(5, 8), 0);
    EXPECT_EQ(Func(7, 20, 1), 1);
}

TEST_F(DatStart, ShapedWasteWidensFromTheTopNeedlesAfterThreeBlocks) {
    TopOnly(1, 5);
    ASSERT_TRUE(ImportNeedles(10, 8, 4));
    struct Row {
        int first;
        int width;
        int firstCode;
    };
    // The top needles are 8 to 11. Six rows keep that width, then each row adds one needle, first
    // on the left and then on the right. The first code is 8 where `first` + k is even and 9 where
    // it is odd: 7 + 6 = 13 gives 9, 7 + 7 = 14 gives 8.
    const Row rows[] = {{8, 4, 8}, {8, 4, 9}, {8, 4, 8}, {8, 4, 9}, {8, 4, 8},
                        {8, 4, 9}, {7, 5, 9}, {7, 6, 8}, {6, 7, 8}, {6, 8, 9}};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Cell(rows[k].first - 1, 2 + k), 0);
        EXPECT_EQ(UsedFrom(2 + k, rows[k].first), rows[k].width);
        EXPECT_EQ(Cell(rows[k].first, 2 + k), rows[k].firstCode);
        EXPECT_EQ(Func(2 + k, 7, 1), kBirdEyes);
        EXPECT_EQ(Func(2 + k, 15, 1), kYarn1);
    }
}

TEST_F(DatStart, RibbedWasteHoldsItsEdgesOnBothBeds) {
    TopOnly(2, 3);
    ASSERT_TRUE(ImportNeedles(10));
    // Needles 4 to 15: the pattern's are 5 to 14; the waste is rows 2 to 7.
    EXPECT_EQ(RowText(2, 4, 12), "088888888880");
    for (int row = 3; row < 8; ++row) {
        SCOPED_TRACE(row);
        // Two needles at each side are 10, shown as a, and between them pairs of 9 and 8 take
        // turns. The first waste row, checked above, is plain 8 over the same ten needles.
        EXPECT_EQ(RowText(row, 4, 12), "0aa998899aa0");
        // Row 3, the second waste row, is the one without a carrier; the rows from 4 on name it
        // again.
        EXPECT_EQ(Func(row, 15, 1), row == 3 ? 0 : kYarn1);
        EXPECT_EQ(Func(row, 7, 1), kBirdEyes);
    }
    EXPECT_EQ(RowText(8, 4, 12), "000000000000");
    EXPECT_EQ(Func(2, 15, 1), kYarn1);
    EXPECT_EQ(Func(2, 7, 1), kBirdEyes);
    // Four needles or fewer are all side columns.
    struct Narrow {
        int needles;
        std::string first;   // needles 4 to 10 of the waste's first row
        std::string ribbed;  // of the rows above
    };
    // TopOnly still holds for these imports. Five needles leave one 9 between the two side pairs;
    // with four or fewer there is no middle left.
    for (const Narrow& c : {Narrow{.needles = 5, .first = "0888880", .ribbed = "0aa9aa0"},
                            Narrow{.needles = 4, .first = "0888800", .ribbed = "0aaaa00"},
                            Narrow{.needles = 3, .first = "0888000", .ribbed = "0aaa000"},
                            Narrow{.needles = 1, .first = "0800000", .ribbed = "0a00000"}}) {
        SCOPED_TRACE(c.needles);
        ASSERT_TRUE(ImportNeedles(c.needles));
        EXPECT_EQ(RowText(2, 4, 7), c.first);
        EXPECT_EQ(RowText(3, 4, 7), c.ribbed);
    }
}

TEST_F(DatStart, APullBoardPieceEndsInSixFallRowsOverTheTopNeedles) {
    TopOnly(0, 3);
    // The pull board is turned on after TopOnly. The rows over the pattern are then fall rows of
    // 249 instead of the plain waste that mode 0 gave before.
    SetShimaConvertParameters(7, 1);
    SetCraftCxParameters(CraftCxSectionFall, 31);
    SetCraftCxParameters(CraftCxSectionFall2, 32);
    for (const bool fall : {false, true}) {
        SCOPED_TRACE(fall);
        ASSERT_TRUE(ImportNeedles(10, 8, 4, fall));
        // A top row that names its carrier keeps the next row free.
        const int first = fall ? 2 : 3;
        EXPECT_EQ(UsedFrom(2, 8), fall ? 4 : 0);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(RunOf(first + k, 249, 8), 4);
            // The first two of the six rows take their value from the Fall setting and the other
            // four from Fall2. None of them names a carrier.
            EXPECT_EQ(Func(first + k, 7, 1), k < 2 ? 31 : 32);
            EXPECT_EQ(Func(first + k, 15, 1), 0);
        }
        EXPECT_EQ(Cell(8, first + 6), 0);
    }
}

TEST_F(DatImport, PatternsThatDoNotFitOrKnitNothingAreRefused) {
    QImage dat = BlankDat(400, 60);
    Frame(dat, 60, 120, 0, 60);
    const platform::Rect selection = *velmar::FindPatternAt(dat, {80, 1});
    // The 60 rows alone would fit the canvas of 100, and the base switched the start off; the 56
    // rows are counted all the same.
    EXPECT_FALSE(Import(dat, selection));  // 60 rows and 56 for the start
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Pattern height is out of range."_qs);

    vektest::presenter().clear();
    QImage wide = BlankDat(500, 2);
    // The cells number 235, but the selection is 240 + 75 = 315 columns wide against a canvas of
    // 300.
    Frame(wide, 60, 300, 0, 2);
    EXPECT_FALSE(Import(wide, *velmar::FindPatternAt(wide, {80, 1})));
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Pattern width is out of range."_qs);

    vektest::presenter().clear();
    QImage bare = BlankDat(300, 2);
    Frame(bare, 60, 120, 0, 2);
    for (int x = 63; x <= 117; ++x) {
        // Code 13 converts to 0 just like 0 itself, so the bottom row has no needle at all while
        // the row above keeps its ones. The import gives up without a message.
        bare.setPixel(x, 1, x % 2 == 0 ? 13 : 0);
    }
    EXPECT_FALSE(Import(bare, *velmar::FindPatternAt(bare, {80, 1})));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(m_bitmaps.empty());
}

TEST_F(DatImport, CodesLeftWithoutAUserMicroColourAreCountedInOneMessage) {
    QImage dat = BlankDat(300, 1);
    Frame(dat, 60, 120, 0, 1);
    for (int k = 0; k < 50; ++k) {
        // Codes 190 to 239 are 50 colours for 45 user-micro places, so 5 are left over, and the
        // single message must start with that number.
        dat.setPixel(63 + k, 0, static_cast<uint>(190 + k));
    }
    ASSERT_TRUE(Import(dat, *velmar::FindPatternAt(dat, {80, 0})));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.startsWith(u"5 "_qs));
}

TEST_F(DatImport, ThePickedPatternSavesTheOptionsAndAMissIsTold) {
    QImage dat = BlankDat(200, 2);
    Frame(dat, 60, 120, 0, 2);
    SetShimaConvertParameters(6, 1);
    velmar::CSelectPatternDlg dialog(dat, m_machine->GetFactoryId(), nullptr);
    // Column 5 lies left of the selection, which begins at 60 - 37 = 23. The miss is told and the
    // dialog can still be used for another pick.
    dialog.PickPattern({5, 0});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Please select pattern."_qs);

    dialog.findChild<QCheckBox*>()->setChecked(false);  // "Pull Board"
    // The lists come in the order in which the dialog holds its children: the kinds first, then
    // the sides. The seventh side, index 6, is the empty one.
    const QList<QComboBox*> lists = dialog.findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    QComboBox& kinds = *lists[0];
    QComboBox& sides = *lists[1];
    EXPECT_EQ(kinds.count(), 10);
    EXPECT_EQ(sides.count(), 7);
    // A kind without a side takes the empty one; others let it be chosen.
    kinds.setCurrentIndex(8);
    EXPECT_EQ(sides.currentIndex(), 6);
    EXPECT_FALSE(sides.isEnabled());
    kinds.setCurrentIndex(2);
    EXPECT_TRUE(sides.isEnabled());
    sides.setCurrentIndex(4);
    // A hit accepts the dialog and stores the options. The check box goes to setting 7, and the
    // lists store the index of their chosen entry in 12 and 13.
    dialog.PickPattern({90, 1});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selection(), (platform::Rect{60 - 37, 0, 120 + 38, 2}));
    EXPECT_EQ(GetShimaConvertParameters(7), 0);
    EXPECT_EQ(GetShimaConvertParameters(12), 2);
    EXPECT_EQ(GetShimaConvertParameters(13), 4);
}

TEST_F(DatImport, ADatFileOfAnyCaseGoesThroughTheSelectionDialog) {
    QImage framed = BlankDat(200, 2);
    Frame(framed, 60, 120, 0, 2);
    std::vector<velmartest::DatBytes> rows;
    // Rows are handed over from the top, while a file's first row becomes the bottom of the
    // picture. Both rows of this frame are alike, so turning them over changes nothing.
    for (int y = 0; y < framed.height(); ++y) {
        rows.emplace_back(framed.constScanLine(y), framed.constScanLine(y) + framed.width());
    }
    const velmartest::DatBytes file = velmartest::PackedDat(velmartest::DatPictureBlock(rows));
    const QString path = QDir(vektest::scratchFolder()).filePath(u"framed.dat"_qs);
    vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())));

    // The handler has to be in place before ImportFile, which does not return until the modal
    // dialog is closed.
    vektest::whenModal<velmar::CSelectPatternDlg>(
        [](velmar::CSelectPatternDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(m_machine->ImportFile(path, m_bitmaps));
    EXPECT_TRUE(m_bitmaps.empty());

    // The picture is cut to its cells: the left marker's code 20 is column 0.
    vektest::whenModal<velmar::CSelectPatternDlg>([](velmar::CSelectPatternDlg& dialog) {
        // Column 24 of the frame has become 0, so the cells lie at 39 to 93 and the click at 60
        // hits them. The margin of 37 reaches one column past the picture on both sides, and the
        // pick must still work.
        dialog.PickPattern({60, 1});
    });
    ASSERT_TRUE(m_machine->ImportFile(path, m_bitmaps));
    EXPECT_EQ(m_bitmaps.size(), 2u);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

bool IsEmptyRow(const QImage& canvas, int y) {
    const uchar* cells = canvas.constScanLine(y);
    return std::all_of(cells, cells + canvas.width(), [](uchar cell) { return cell == 0; });
}

// The bottom `rows` rows of a canvas, `columns` wide, `cell` pixels a cell
// with grid lines, as the knit view shows them.
QImage CellPicture(const QImage& canvas, int rows, int columns, int cell) {
    const QImage cells = canvas.copy(0, canvas.height() - rows, columns, rows)
                             .convertToFormat(QImage::Format_RGB32)
                             .scaled(columns * cell, rows * cell);
    // The extra pixel each way holds the closing grid line, which falls at `columns` * `cell` and
    // `rows` * `cell`.
    QImage picture(cells.width() + 1, cells.height() + 1, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, cells);
    painter.setPen(QColor(160, 160, 160));
    for (int x = 0; x <= columns; ++x) {
        painter.drawLine(x * cell, 0, x * cell, rows * cell);
    }
    for (int y = 0; y <= rows; ++y) {
        painter.drawLine(0, y * cell, columns * cell, y * cell);
    }
    return picture;
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/, each with the pattern it picks as imported with
// a generated start and top: its knit rows, and apart its function line. Run with
// --gtest_also_run_disabled_tests
// --gtest_filter='DatImport.DISABLED*'.
TEST_F(DatImport, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    QImage dat = BlankDat(330, 40);
    Frame(dat, 50, 120, 4, 36);
    Frame(dat, 220, 290, 10, 30);
    for (int y = 4; y < 36; ++y) {
        // The start moves one column to the right on each row and returns after eight, which draws
        // the diagonal through the cells 53 to 117.
        for (int x = 53 + (y % 8); x <= 117; x += 8) {
            dat.setPixel(x, y, 2);  // a diagonal of back stitches
        }
    }
    // The dialog shows the picture itself, so its codes need their real colours here; the other
    // tests work on the indexes alone.
    dat.setColorTable(velmar::DatPalette());
    SetCraftCxParameters(CraftCxSectionBuildBase, 1);
    SetCraftCxParameters(CraftCxSectionBuildRubbish, 1);
    SetCraftCxParameters(CraftCxSectionBuildFuncLine, 1);
    SetCraftCxParameters(CraftCxRubbishMode, 2);
    SetCraftCxParameters(CraftCxRaceHeight, 0);
    SetShimaConvertParameters(7, 0);   // Pull
    SetShimaConvertParameters(10, 2);  // Rubbishs
    SetShimaConvertParameters(11, 4);  // Ribbings
    SetShimaConvertParameters(12, 3);  // ribbing 2x2
    SetShimaConvertParameters(13, 0);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The language is chosen before the dialog is built, so that its texts are made in that
        // language. The manager is started and stopped once per language.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CSelectPatternDlg dialog(dat, m_machine->GetFactoryId(), nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        const QImage shot = dialog.grab().toImage();
        shot.save(u"/tmp/dialog-shots/%1-select-pattern.png"_qs.arg(language));
        // Set up before the click below, as the settings sheet is modal and would otherwise wait
        // for a user.
        vektest::whenModal<prefsmith::CPropertySetting>(
            [language](prefsmith::CPropertySetting& sheet) {
                sheet.grab().save(u"/tmp/dialog-shots/%1-dat-option-settings.png"_qs.arg(language));
                sheet.reject();
            });
        dialog.findChild<QPushButton*>()->click();  // "Advanced"
        // The pattern is 32 rows high, and with the 56 counted for the start it needs 88 of the
        // 100 canvas lines.
        ASSERT_TRUE(Import(dat, *velmar::FindPatternAt(dat, {80, 10})));
        const QImage& knit = *m_bitmaps.front().pBitmap;
        const QImage& funcLine = *m_bitmaps.back().pBitmap;
        int rows = 0;
        // Counts upwards from the bottom line to the first empty one, which is the height of the
        // whole piece. The pictures show two more rows, so the upper end can be seen.
        while (rows < knit.height() && !IsEmptyRow(knit, knit.height() - 1 - rows)) {
            ++rows;
        }
        constexpr int kCell = 10;
        const QImage knitRows = CellPicture(knit, rows + 2, 72, kCell);
        QImage page(std::max(shot.width(), knitRows.width()),
                    shot.height() + knitRows.height() + 10, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(0, 0, shot);
        painter.drawImage(0, shot.height() + 10, knitRows);
        // Painting has to be finished before the page is saved.
        painter.end();
        page.save(u"/tmp/dialog-shots/%1-dat-import-with-start.png"_qs.arg(language));
        CellPicture(funcLine, rows + 2, funcLine.width(), kCell)
            .save(u"/tmp/dialog-shots/%1-dat-import-function-line.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
