/*
 * Checks the import of DAT pictures, from a single marker up to a file on disk. The first tests
 * call the functions for markers, selection and colours directly; the DatRow tests turn one
 * picture row into knit codes and function-line values; the DatImport tests run the machine's
 * import and look at the bitmaps it returns and the message boxes it raises. Pictures with a
 * pattern are a blank image with a frame drawn on it, and the expected columns follow from that
 * frame: cells start 3 columns inside the code-2 markers, and the selection reaches 37 columns
 * outside them.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/dialogs/SelectPatternDlg.h"
#include "flatmachine/import/DatFile.h"
#include "flatmachine/import/DatPatterns.h"
#include "flatmachine/tests/DatFiles.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "tests/support/ModalWindow.h"

#include "compiler/assist/CompileAssist.h"
#include "language/LanguageHelper.h"
#include "platform/fonts/ChineseFonts.h"
#include "settings/groups/SimulationSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>

namespace {

using compile::CCompileAssist;
using stitchbed::BitmapInfoTag;
using velmar::kSelectionMargin;

QImage BlankDat(int width, int height) {
    QImage dat(width, height, QImage::Format_Indexed8);
    // Without 256 colour entries setPixel would refuse the codes the tests write, and without the
    // fill the cells would hold undefined data.
    dat.setColorCount(256);
    dat.fill(0);
    return dat;
}

// The markers of a pattern with code-2 columns `left` and `right` on rows
// `top` to `bottom` - 1, its cells 1 and its option columns as given.
void Frame(QImage& dat, int left, int right, int top, int bottom) {
    // The codes run outwards on every second column, so code 20 stands 36 columns from code 2. A
    // frame at 60 and 120 therefore covers columns 24 to 156, which must lie inside the image, and
    // has its cells at 63 to 117. The columns between the codes stay 0, so a framed row has no
    // options set there.
    for (int y = top; y < bottom; ++y) {
        for (int code = 2; code <= 20; ++code) {
            dat.setPixel(left - 2 * (code - 2), y, static_cast<uint>(code));
            dat.setPixel(right + 2 * (code - 2), y, static_cast<uint>(code));
        }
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
    // Code 19 stands 2 * (19 - 2) = 34 columns outside code 2 on either side.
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
    // The right and bottom edges are exclusive: the first pattern spans columns 13 to 147 and rows
    // 2 to 5.
    const platform::Rect first{50 - kSelectionMargin, 2, 110 + kSelectionMargin + 1, 6};
    const platform::Rect second{240 - kSelectionMargin, 2, 300 + kSelectionMargin + 1, 6};
    struct Case {
        QPoint cell;
        std::optional<platform::Rect> pattern;
    };
    // Both outermost columns, 13 and 147, still pick the first pattern, and 148 is the first to
    // miss. The last two cells are in a good column but on a row without markers and on row 8,
    // just below the picture.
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
    // Code-2 columns 5 apart leave no cell, as 60 + 3 is already past 65 - 3. With 66 there is
    // exactly one, column 63.
    Frame(dat, 60, 65, 0, 1);
    EXPECT_FALSE(velmar::FindPatternAt(dat, {62, 0}));
    QImage wide = BlankDat(200, 1);
    Frame(wide, 60, 66, 0, 1);
    EXPECT_TRUE(velmar::FindPatternAt(wide, {62, 0}));
}

TEST(DatColours, FixedPairsThenUserMicroColoursInTheOrderMet) {
    // The pairs remember which colour each code was given, so one object has to serve the whole
    // test.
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
    // Code 200 already took 130. The colours then run to 140 and go on at 150, so code 210 gets
    // 140 and code 211 gets 150.
    EXPECT_EQ(given,
              (std::vector<int>{131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 150, 151}));
    // A code met before keeps its colour and uses up no new one.
    EXPECT_EQ(velmar::ConvertDat2VekColor(200, pairs), 130);
    EXPECT_FALSE(pairs.unassigned.any());

    // 45 user-micro colours in all: the 46th code gets none.
    for (int code = 213; code <= 244; ++code) {
        // Codes 200 to 212 took 13 colours and these 32 take the rest, which makes 45.
        velmar::ConvertDat2VekColor(static_cast<std::uint8_t>(code), pairs);
    }
    // A code left without a colour becomes 0 and is noted in `unassigned`, from which the number
    // of such codes can be told.
    EXPECT_EQ(velmar::ConvertDat2VekColor(245, pairs), 0);
    EXPECT_EQ(pairs.unassigned.count(), 1u);
}

// A one-row selection of width `w` whose DAT columns are set by a test.
class DatRow : public ::testing::Test {
protected:
    int Func(std::uint32_t line, std::uint32_t item) const {
        return m_func[CCompileAssist::GetFuncOffset(line, item)];
    }
    // Both outputs are cleared first, so a second call in a test shows nothing left from the
    // first; only the colour pairs carry over. The selection is the whole row, so its columns are
    // those of the image: the left code-2 column would be 37 and the first cell, m_knit[0], is
    // column 40. Options on the right side are counted back from m_width.
    void Convert(velmar::DatRowOptions options = {}) {
        m_knit.assign(static_cast<std::size_t>(m_width), 0);
        m_func.fill(0);
        velmar::DatRowConverter rows(m_dat, {0, 0, m_width, 1}, options, m_pairs);
        rows.Convert(0, m_knit, m_func);
    }
    void Set(int column, int value) { m_dat.setPixel(column, 0, static_cast<uint>(value)); }

    int m_width = 100;
    QImage m_dat = BlankDat(100, 1);
    velmar::DatColourPairs m_pairs;
    std::vector<std::uint8_t> m_knit;
    std::array<std::uint8_t, compile::FuncLineColumns> m_func{};
};

TEST_F(DatRow, RackingComesFromColumn12ElseFromColumns32And36) {
    // Columns 32 and 36 are filled as well, to show that a value in column 12 overrules them: 250
    // gives 0 and 50. Once column 12 is 0, their 1 and 7 come through unchanged.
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
    // No option column set here holds 23; a plain framed row gets the same value in the import
    // test below.
    EXPECT_EQ(Func(7, 2), 23);
    EXPECT_EQ(Func(15, 1), 5);
    EXPECT_EQ(Func(1, 1), 10);
    // The picture is unchanged, so the option alone turns the 1 of item (17, 6) into 0.
    Convert({.brandMode = true});
    EXPECT_EQ(Func(17, 6), 0);
}

TEST_F(DatRow, AFallRowTurnsKnitCodesOnlyWhenColoursAreConverted) {
    Set(40, 1);
    Set(41, 11);  // canvas code 4
    Set(42, 200);
    // This column makes the row a fall row. The canvas codes 1 and 4 then become 15 and 188, while
    // the user-micro colour 130 stays as it is.
    Set(m_width - 35, 9);
    Convert();
    EXPECT_EQ(Func(3, 1), 1);
    EXPECT_EQ((std::vector<int>{m_knit[0], m_knit[1], m_knit[2]}),
              (std::vector<int>{15, 188, 130}));
    // The fall column still holds 9, yet with conversion off it sets nothing and the raw DAT codes
    // are copied.
    Convert({.convertColour = false});
    EXPECT_EQ(Func(3, 1), 0);
    EXPECT_EQ((std::vector<int>{m_knit[0], m_knit[1], m_knit[2]}), (std::vector<int>{1, 11, 200}));

    QImage empty = BlankDat(100, 1);
    empty.setPixel(40, 0, 16);
    empty.setPixel(m_width - 35, 0, 99);
    m_dat = empty;
    Convert();
    // A 99 in the same column gives 2 instead of 1, and the cell of code 16 keeps its code.
    EXPECT_EQ(Func(3, 1), 2);
    EXPECT_EQ(m_knit[0], 16);
}

// The DAT import into a machine of 300 x 100 cells.
class DatImport : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(300, 100);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        // Boxes raised while the machine was set up must not count in the tests, which check the
        // exact number of boxes.
        vektest::presenter().clear();
    }

    bool Import(const QImage& dat, const platform::Rect& selection) {
        // Emptied first, so that bitmaps found after a call come from that call.
        m_bitmaps.clear();
        return m_machine->ImportDatFile(m_bitmaps, dat, selection);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    std::list<BitmapInfoTag> m_bitmaps;
};

TEST_F(DatImport, PatternRowsGoFromTheBottomUpWithTheirWidth) {
    QImage dat = BlankDat(300, 3);
    // The selection runs from 60 - 37 to 185 + 38, exclusive. Its cells are columns 63 to 182,
    // which makes 120 needles, numbered 0 to 119 on the canvas.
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
    EXPECT_EQ(funcLine.pixelIndex(static_cast<int>(CCompileAssist::GetFuncOffset(7, 2)), 97), 23);
    EXPECT_EQ(funcLine.pixelIndex(static_cast<int>(CCompileAssist::GetFuncOffset(7, 2)), 96), 0);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(DatImport, PatternsThatDoNotFitOrKnitNothingAreRefused) {
    QImage dat = BlankDat(400, 60);
    Frame(dat, 60, 120, 0, 60);
    const platform::Rect selection = *velmar::FindPatternAt(dat, {80, 1});
    EXPECT_FALSE(Import(dat, selection));  // 60 rows and 56 for the start
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Pattern height is out of range."_qs);

    vektest::presenter().clear();
    QImage wide = BlankDat(500, 2);
    // Two rows are well within the height, so only the width can be at fault: the selection is 315
    // columns wide, 235 of them cells.
    Frame(wide, 60, 300, 0, 2);
    EXPECT_FALSE(Import(wide, *velmar::FindPatternAt(wide, {80, 1})));
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Pattern width is out of range."_qs);

    vektest::presenter().clear();
    QImage bare = BlankDat(300, 2);
    Frame(bare, 60, 120, 0, 2);
    // Only the bottom row is emptied, with codes 0 and 13, which both convert to 0; row 0 keeps
    // its cells of 1. The import is still refused, this time without a message.
    for (int x = 63; x <= 117; ++x) {
        bare.setPixel(x, 1, x % 2 == 0 ? 13 : 0);
    }
    EXPECT_FALSE(Import(bare, *velmar::FindPatternAt(bare, {80, 1})));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(m_bitmaps.empty());
}

TEST_F(DatImport, CodesLeftWithoutAUserMicroColourAreCountedInOneMessage) {
    QImage dat = BlankDat(300, 1);
    Frame(dat, 60, 120, 0, 1);
    // Fifty different codes, 190 to 239, compete for 45 colours, so five are left over. The import
    // succeeds all the same and raises one box for all of them.
    for (int k = 0; k < 50; ++k) {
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
    velmar::CSelectPatternDlg dialog(dat, nullptr);
    // Column 5 lies left of the selection, which starts at 23. Rejected is also the result a new
    // QDialog starts with, so the check shows that the miss did not accept the dialog.
    dialog.PickPattern({5, 0});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"Please select pattern."_qs);

    // findChild without a name takes the first check box it finds, so this relies on that box
    // being the one meant.
    dialog.findChild<QCheckBox*>()->setChecked(false);  // "Pull Board"
    dialog.PickPattern({90, 1});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selection(), (platform::Rect{60 - 37, 0, 120 + 38, 2}));
    EXPECT_EQ(GetShimaConvertParameters(7), 0);
}

TEST_F(DatImport, ADatFileOfAnyCaseGoesThroughTheSelectionDialog) {
    QImage framed = BlankDat(200, 2);
    Frame(framed, 60, 120, 0, 2);
    std::vector<velmartest::DatBytes> rows;
    for (int y = 0; y < framed.height(); ++y) {
        // Scan lines are padded to a multiple of 4 bytes, so only the first width() bytes are
        // taken as codes.
        rows.emplace_back(framed.constScanLine(y), framed.constScanLine(y) + framed.width());
    }
    const velmartest::DatBytes file = velmartest::PackedDat(velmartest::DatPictureBlock(rows));
    const QString path = QDir(vektest::scratchFolder()).filePath(u"framed.dat"_qs);
    vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())));

    // Set up before the import, because ImportFile opens the dialog modally and does not return
    // until it is closed.
    vektest::whenModal<velmar::CSelectPatternDlg>(
        [](velmar::CSelectPatternDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(m_machine->ImportFile(path, m_bitmaps));
    EXPECT_TRUE(m_bitmaps.empty());

    // The picture is cut to its cells: the left marker's code 20 is column 0.
    vektest::whenModal<velmar::CSelectPatternDlg>([](velmar::CSelectPatternDlg& dialog) {
        // In the cut picture the code-2 column is 36, so column 60 is a cell, the one at 84 before
        // the cut. The left margin is now one column short of 37, and the import has to cope with
        // that.
        dialog.PickPattern({60, 1});
    });
    ASSERT_TRUE(m_machine->ImportFile(path, m_bitmaps));
    EXPECT_EQ(m_bitmaps.size(), 2u);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='DatImport.DISABLED*'.
TEST_F(DatImport, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    QImage dat = BlankDat(330, 40);
    Frame(dat, 50, 120, 4, 36);
    Frame(dat, 220, 290, 10, 30);
    // The entries made by setColorCount are transparent, so the picture would not show without a
    // palette. Setting it leaves the codes as they are.
    dat.setColorTable(velmar::DatPalette());
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CSelectPatternDlg dialog(dat, nullptr);
        dialog.show();
        // Lets the shown dialog be laid out and painted before it is grabbed.
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-select-pattern.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
