/*
 * Checks how a rectangle of an indexed bitmap becomes the byte image of a PAT file, and how the
 * machine saves that image. The first tests call BuildPatImage and GetPatDataCRC directly and pin
 * down the layout. The PatFiles tests then take BuildPatImage as the reference for what was
 * written, so they would not notice an error in the layout itself. File names and message boxes go
 * through the test presenter, which is scripted before a save and read after it.
 */
#include "cntformat/PatFile.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/HcdTestFile.h"
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/import/PatImage.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/BoxTexts.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QToolBar>
#include <QWidget>

namespace {

using stitchbed::CanvasInfoTag;
using velmar::BuildPatImage;
using velmar::CVelmarType;
using velmar::PatImage;

// Modulo 16, a cell differs by 1 from its right neighbour and by 5 from the one below, so a
// rectangle read one row or column off does not match. Values stay within a nibble. Writing into
// the scan line needs 8 bits per pixel but no colour table, which setPixel would ask for.
void FillCells(QImage& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            bitmap.scanLine(y)[x] = static_cast<std::uint8_t>((x + 5 * y) % 16);
        }
    }
}

QImage PatFileCells(int width, int height) {
    QImage bitmap(width, height, QImage::Format_Indexed8);
    FillCells(bitmap);
    return bitmap;
}

QByteArray PatFileBytes(const PatImage& image) {
    return {reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size())};
}

TEST(PatImage, AHeadRowThenTheRowsFromTheBottomUp) {
    const QImage bitmap = PatFileCells(40, 40);
    // Right and bottom are exclusive, so 34 - 2 and 35 - 3 give 32 x 32 cells. Two cells share a
    // byte, and the head plus 32 rows of 16 bytes make 33 * 16 = 528.
    const std::optional<PatImage> image = BuildPatImage(bitmap, {2, 3, 34, 35});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), 528u);
    // Width and height are little-endian words, 0x0020 each, and zeros fill the head up to one
    // row. The length is passed because the literal contains zero bytes.
    EXPECT_EQ(PatFileBytes(*image).first(16),
              QByteArray("\x20\x00\x20\x00", 4) + QByteArray(12, 0));

    // The shared reader takes line 1 as the bottom row of the rectangle.
    const std::optional<cntfile::PatFile> read = cntfile::ReadPatFile(*image);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->lines.size(), 32u);
    for (std::size_t line = 1; line <= 32; ++line) {
        const int y = 35 - static_cast<int>(line);
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ((*read->Line(line))[static_cast<std::size_t>(x)], bitmap.pixelIndex(2 + x, y))
                << line << ", " << x;
        }
    }
}

TEST(PatImage, AnOddWidthEndsEachRowWithTheLastCellInTheHighNibble) {
    QImage bitmap = PatFileCells(33, 32);
    bitmap.scanLine(31)[32] = 0x0B;  // last cell of the bottom row
    const std::optional<PatImage> image = BuildPatImage(bitmap, {0, 0, 33, 32});
    ASSERT_TRUE(image);
    // 33 cells round up to 17 bytes. Byte 17 + 16 ends the first row after the head, which is the
    // bottom row, and its low nibble stays 0.
    ASSERT_EQ(image->size(), 17u * 33u);
    EXPECT_EQ((*image)[0], 33);
    EXPECT_EQ((*image)[17 + 16], 0xB0);
}

TEST(PatImage, NothingForCellsOutsideTheBitmapOrSizesAFileCannotHold) {
    const QImage bitmap = PatFileCells(40, 40);
    EXPECT_FALSE(BuildPatImage(bitmap, {10, 10, 41, 40}));
    EXPECT_FALSE(BuildPatImage(bitmap, {0, 0, 6, 10}));  // no room for the head
    EXPECT_FALSE(BuildPatImage(QImage(40, 40, QImage::Format_RGB32), {0, 0, 32, 32}));
    // Seven cells round up to 4 bytes, just enough for the two size words, while the six above
    // give only 3.
    EXPECT_TRUE(BuildPatImage(bitmap, {0, 0, 7, 1}));
}

TEST(PatImage, TheCheckWordBringsTheSumOfTheWordsToZero) {
    // Read as little-endian words, 0x1234 + 0xEDCC is 0x10000, which is 0 in 16 bits. Adding the
    // word 0xFFFF lowers the sum to 0x1233, so the check word rises to 0xEDCD.
    const std::uint8_t data[] = {0x34, 0x12, 0xFF, 0xFF, 0x07};
    EXPECT_EQ(CVelmarType::GetPatDataCRC(std::span(data).first(2)), 0xEDCC);
    EXPECT_EQ(CVelmarType::GetPatDataCRC(data), 0xEDCD);  // the odd last byte does not count
    EXPECT_EQ(CVelmarType::GetPatDataCRC({}), 0);
}

// A shaped 64 x 48 pattern whose knit and PAT canvases hold colours 0 to 15.
class PatFiles : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(64, 48);
        m_machine = std::make_unique<CVelmarType>(u"Morvalt"_qs, QString());
        ASSERT_TRUE(m_machine->Shaping());
        // The PAT view has to come last: m_canvas is overwritten on each pass, and the tests
        // expect it to point at the PAT canvas.
        for (const char16_t* view : {u"VIEW_TYPE_KNIT", u"VIEW_TYPE_PAT"}) {
            ASSERT_TRUE(m_machine->GetCanvasInfo(m_canvas, QString::fromUtf16(view)));
            FillCells(*m_canvas->pBitmap);
        }
    }

    // Saves through the menu command. The scripted name answers the file dialog, so it must be
    // queued before the command runs.
    bool SavePat(const QString& chosen) {
        vektest::presenter().scriptFile(chosen);
        QWidget window;
        QToolBar toolBar;
        return m_machine->ExecMachineMenu(velmar::command::SavePat, &window, {}, toolBar);
    }

    std::unique_ptr<CVelmarType> m_machine;
    CanvasInfoTag* m_canvas = nullptr;  // the PAT canvas
    const QString m_folder = vektest::scratchFolder();
};

TEST_F(PatFiles, SavePatWritesThePatCanvas) {
    const QString path = m_folder + u"A.pat"_qs;
    ASSERT_TRUE(SavePat(path));
    const platform::FileRequest& request = vektest::presenter().fileRequests().front();
    EXPECT_EQ(request.filter, u"Knit PAT Files (*.PAT)"_qs);
    EXPECT_EQ(request.defaultSuffix, u"PAT"_qs);
    // The menu command saves the canvas's own rcData, whereas SavePatFile is given its rectangle
    // by the caller.
    EXPECT_EQ(vektest::readFile(path),
              PatFileBytes(*BuildPatImage(*m_canvas->pBitmap, m_canvas->rcData)));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(PatFiles, RefusedRectanglesMakeNoFileAndKeepAnEarlierOne) {
    const QString path = m_folder + u"A.PAT"_qs;
    // The second case has top and bottom swapped and is 40 - 9 = 31 rows high. It also covers the
    // cell of colour 16 at (39, 39), yet only the size message is expected, so the size is checked
    // before the colours. The last rectangle is 32 x 32 and starts to the right of that cell, but
    // its right edge 72 lies beyond the 64 columns.
    const struct {
        const char* name;
        platform::Rect rect;
        const char16_t* message;
    } cases[] = {
        {"too narrow", {0, 0, 31, 40}, u"can not less than 32*32"},
        {"too low", {0, 40, 40, 9}, u"can not less than 32*32"},
        {"colour 16", {0, 0, 40, 40}, u"color number can not more than 15"},
        {"beyond the bitmap", {40, 16, 72, 48}, u"export failure."},
    };
    m_canvas->pBitmap->setPixel(39, 39, 16);
    for (const auto& [name, rect, message] : cases) {
        SCOPED_TRACE(name);
        vektest::presenter().clear();
        EXPECT_FALSE(m_machine->SavePatFile(path, m_canvas, rect));
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{QString::fromUtf16(message)});
        EXPECT_FALSE(QFileInfo::exists(path));
    }

    // A refusal must come before the target is touched, or the earlier content would be lost.
    vektest::writeFile(path, "earlier");
    vektest::presenter().clear();
    EXPECT_FALSE(m_machine->SavePatFile(path, m_canvas, {40, 16, 72, 48}));
    EXPECT_EQ(vektest::readFile(path), QByteArray("earlier"));
}

TEST_F(PatFiles, SwappedCornersAreNormalised) {
    const QString path = m_folder + u"A.PAT"_qs;
    // Both pairs of corners are exchanged, which leaves 33 x 37 cells.
    ASSERT_TRUE(m_machine->SavePatFile(path, m_canvas, {34, 40, 1, 3}));
    EXPECT_EQ(vektest::readFile(path),
              PatFileBytes(*BuildPatImage(*m_canvas->pBitmap, {1, 3, 34, 40})));
}

TEST_F(PatFiles, SavePatRefusesABitmapNameAndAFailedWriteSaysSo) {
    EXPECT_FALSE(SavePat(m_folder + u"A.BMP"_qs));
    EXPECT_FALSE(QFileInfo::exists(m_folder + u"A.BMP"_qs));
    EXPECT_FALSE(SavePat(m_folder + u"missing/A.PAT"_qs));
    // Neither save clears the presenter, so both messages are kept in the order of the calls.
    ASSERT_EQ(vektest::boxTexts().size(), 2u);
    EXPECT_EQ(vektest::boxTexts()[0], u"file error"_qs);
    EXPECT_TRUE(tellsFileNotCreated(vektest::boxTexts()[1], m_folder + u"missing/A.PAT"_qs))
        << vektest::boxTexts()[1].toStdString();
}

TEST_F(PatFiles, SavePatToAnHcdFileReplacesOnlyItsPatPart) {
    const std::vector<HcdTestPart> parts = mandatoryParts();
    const QString path = m_folder + u"A.HCD"_qs;
    const std::vector<std::uint8_t> file = makeHcdTestFile(parts).bytes;
    vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())));

    ASSERT_TRUE(SavePat(path));
    // Unlike a save to a plain PAT file, which shows no box, this one confirms.
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Save Success!"_qs});
    compile::tagDataBufferInfo pat;
    // Part numbers count from 1 and the vector from 0: part 2 is the PAT image just saved, and
    // part 1 must still equal parts[0].
    ASSERT_EQ(compile::CCompileImpl::CF_5(path, 2, pat), 1);
    const PatImage expected = *BuildPatImage(*m_canvas->pBitmap, m_canvas->rcData);
    EXPECT_EQ(PatImage(pat.data.get(), pat.data.get() + pat.length), expected);
    compile::tagDataBufferInfo cnt;
    ASSERT_EQ(compile::CCompileImpl::CF_5(path, 1, cnt), 1);
    EXPECT_EQ(PatImage(cnt.data.get(), cnt.data.get() + cnt.length), parts[0].data);
}

// The text is no HCD file, so there is no part to replace, and its bytes must survive the attempt.
TEST_F(PatFiles, AnHcdFileThatCannotTakeThePartStaysAsItWas) {
    const QString path = m_folder + u"A.HCD"_qs;
    vektest::writeFile(path, "no machine file");
    EXPECT_FALSE(SavePat(path));
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"The HCD file could not be changed and stays as it was."_qs});
    EXPECT_EQ(vektest::readFile(path), QByteArray("no machine file"));
}

}  // namespace
