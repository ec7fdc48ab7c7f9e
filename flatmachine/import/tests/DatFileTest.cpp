/*
 * Checks the reading of DAT pictures from bytes to bitmap. The tests build blocks in memory, raw
 * or packed, decode them with DecodeDatFile and compare the result through FileRows, so that
 * expected rows stand in file order. UnCompressDatFile is tested apart, on streams written by
 * hand. The DatBitmap fixture writes such bytes to disk and reads them through a machine, which
 * adds the check of the file name, the message for a format error and the colours.
 */
#include "flatmachine/import/DatFile.h"

#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/DatFiles.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using velmar::DatReadStatus;
using velmartest::DatBlock;
using velmartest::DatBytes;
using velmartest::DatPictureBlock;
using velmartest::PackedDat;

// The rows of a bitmap as the file wrote them: its bottom row first.
std::vector<DatBytes> FileRows(const QImage& bitmap) {
    std::vector<DatBytes> rows;
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        // QImage pads its lines to a multiple of 4 bytes, so the copy stops at width(): a row of 5
        // cells is followed by 3 bytes that are not cells.
        const uchar* line = bitmap.constScanLine(y);
        rows.emplace_back(line, line + bitmap.width());
    }
    return rows;
}

TEST(DatFile, BothFormsGiveThePictureUpsideDownWithTheDatPalette) {
    const std::vector<DatBytes> rows{{1, 1, 2, 3}, {4, 4, 4, 4}, {0, 5, 5, 6}};
    const DatBytes block = DatPictureBlock(rows);
    // The raw block and both packed ones must give the same picture. The last has SDS in the
    // middle of its header text, so looking at the start of the text is not enough.
    for (const DatBytes& file : {block, PackedDat(block), PackedDat(block, "..SDS..")}) {
        const velmar::DatPicture picture = velmar::DecodeDatFile(file);
        ASSERT_EQ(picture.status, DatReadStatus::Read);
        EXPECT_EQ(FileRows(picture.bitmap), rows);
        EXPECT_EQ(picture.bitmap.colorTable(), velmar::DatPalette());
    }
    EXPECT_EQ(velmar::DatPalette().size(), 256);
    EXPECT_EQ(velmar::DatPalette()[8], qRgb(0x4A, 0x89, 0x99));
    EXPECT_EQ(velmar::DatPalette()[255], qRgb(0x00, 0x7D, 0x00));
}

TEST(DatFile, TheHeaderTextEndsAtItsFirstZeroByte) {
    // x0 = 0 makes the first byte 0; "SDS" in the unread part of the block.
    DatBytes block = DatPictureBlock({{7, 7}, {7, 7}});
    // A search that went past the first zero would find SDS here and take a plain block for a
    // packed one.
    std::copy_n("SDS", 3, block.begin() + 10);
    const velmar::DatPicture picture = velmar::DecodeDatFile(block);
    ASSERT_EQ(picture.status, DatReadStatus::Read);
    EXPECT_EQ(picture.bitmap.size(), QSize(2, 2));
}

TEST(DatFile, TheBitmapIsCutToTheNonZeroCellsOfTheGrid) {
    // x0 = 10, x1 = 19: rows of 10 cells in a grid of 20 columns.
    const DatBytes tenCells{3, 4, 0, 6, 5, 10};
    // Runs are pairs of code and count: 3 x 4 and 0 x 6 fill the first row, 5 x 10 the second. The
    // ten empty columns left of x0 are cut off, while the zeros that end the first row stay
    // because the second row uses those columns.
    const velmar::DatPicture cut = velmar::DecodeDatFile(DatBlock(10, 0, 19, 1, tenCells));
    ASSERT_EQ(cut.status, DatReadStatus::Read);
    EXPECT_EQ(FileRows(cut.bitmap), (std::vector<DatBytes>{{3, 3, 3, 3, 0, 0, 0, 0, 0, 0},
                                                           {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}}));

    // With no cell set there is nothing to cut to and the whole grid remains: x1 + 1 = 5 columns
    // by y1 + 1 = 4 rows, although y0 to y1 covers two rows.
    const velmar::DatPicture blank = velmar::DecodeDatFile(DatBlock(0, 2, 4, 3, {0, 5, 0, 5}));
    ASSERT_EQ(blank.status, DatReadStatus::Read);
    EXPECT_EQ(blank.bitmap.size(), QSize(5, 4));
    EXPECT_EQ(FileRows(blank.bitmap), std::vector<DatBytes>(4, DatBytes(5, 0)));
}

TEST(DatFile, ARunCrossingTheRowEndStaysInItsRow) {
    // w = 4 of W = 6: the run of 5 leaves its fifth cell in column 4.
    const DatBytes runs{1, 3, 2, 2, 0, 1, 9, 3};
    const velmar::DatPicture picture = velmar::DecodeDatFile(DatBlock(2, 0, 5, 1, runs));
    ASSERT_EQ(picture.status, DatReadStatus::Read);
    EXPECT_EQ(FileRows(picture.bitmap), (std::vector<DatBytes>{{1, 1, 1, 2, 2}, {0, 9, 9, 9, 0}}));
}

// A row's runs go out in blocks of 16 cells that may pass the run's end but
// never the row's: the cells after a run are written again by the row's later
// runs and its zeros, and no row reaches into the one painted before it.
TEST(DatFile, EachRowHoldsExactlyItsRunsWhereverTheyEnd) {
    // A count is one byte, so 255 is the longest run: the nines fill one pair exactly and 45 tens
    // follow. The 300 elevens below need more than one pair.
    const DatBytes longRow = [] {
        DatBytes row(300, 9);
        std::fill(row.begin() + 255, row.end(), 10);
        return row;
    }();
    struct Case {
        const char* name;
        DatBytes block;
        std::vector<DatBytes> rows;  // from the file's first row
    };
    // With w = 3, the case of W = 20 closes its first row at 5 x 3 and its second only after 6 x 1
    // and 7 x 5; the six cells of the second set the width and the first is filled with zeros. In
    // the last case 0 x 2 and 5 x 2 make the row, and the cut leaves the two fives.
    const Case cases[] = {
        {.name = "rows narrower than a block, each of other codes",
         .block = DatPictureBlock({{1, 2, 2, 3, 3}, {4, 4, 4, 5, 6}, {7, 8, 8, 8, 8}}),
         .rows = {{1, 2, 2, 3, 3}, {4, 4, 4, 5, 6}, {7, 8, 8, 8, 8}}},
        {.name = "a run of 255 cells, then a short run at the row's end",
         .block = DatPictureBlock({longRow, DatBytes(300, 11)}),
         .rows = {longRow, DatBytes(300, 11)}},
        {.name = "short runs over the block of a run before them",
         .block = DatPictureBlock({{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3},
                                   {4, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7}}),
         .rows = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3},
                  {4, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7}}},
        {.name = "zeros after a short row's run, w = 3 of W = 20",
         .block = DatBlock(17, 0, 19, 1, {5, 3, 6, 1, 7, 5}),
         .rows = {{5, 5, 5, 0, 0, 0}, {6, 7, 7, 7, 7, 7}}},
        {.name = "empty runs inside a row and after the last, and an odd byte",
         .block = DatBlock(0, 1, 3, 1, {9, 0, 0, 2, 6, 0, 5, 2, 9, 0, 0, 0, 4}),
         .rows = {{5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const DatBytes& file : {c.block, PackedDat(c.block)}) {
            const velmar::DatPicture picture = velmar::DecodeDatFile(file);
            ASSERT_EQ(picture.status, DatReadStatus::Read);
            EXPECT_EQ(FileRows(picture.bitmap), c.rows);
        }
    }
}

TEST(DatFile, FilesOutsideTheFormAreFormatErrors) {
    const DatBytes good = DatPictureBlock({{1, 2}, {3, 4}});
    struct Case {
        const char* name;
        DatBytes file;
    };
    DatBytes cut = PackedDat(good);
    // The unpacked size stands at byte 64 and the stream starts at 68, so 67 bytes end inside the
    // size.
    cut.resize(67);
    DatBytes stretched = PackedDat(good);
    // A reference takes two bytes and gives at most 15 + 3 = 18, so no stream unpacks to more than
    // 9 times its length. One byte above that must be refused.
    platform::storeLe32(stretched, 64, static_cast<std::uint32_t>(9 * (stretched.size() - 68) + 1));
    // The stated size kept: the unpacked rest is zeros, which are empty runs.
    DatBytes cutRuns = PackedDat(good);
    cutRuns.resize(cutRuns.size() - 2);
    // A run may pass w but not W: {1, 4} fails with w = 2 and W = 3, and {1, 5} leaves a grid of 2
    // x 2 cells. After the h rows the empty pair 0, 0 is accepted and 3, 1 is not.
    const Case cases[] = {
        {"fewer than 64 bytes", DatBytes(63, 1)},
        {"a packed file of fewer than 68 bytes", cut},
        {"a block shorter than its runs' start", DatBytes(1535, 1)},
        {"x1 of 0", DatBlock(0, 0, 0, 1, {1, 1, 1, 1})},
        {"x1 left of x0", DatBlock(3, 0, 2, 1, {1, 1})},
        {"y1 above y0", DatBlock(0, 3, 1, 2, {1, 2})},
        {"a grid beyond the canvas limits", DatBlock(0, 0, 65535, 65535, {})},
        {"a run leaving the grid", DatBlock(0, 0, 1, 1, {1, 5})},
        {"a row overrunning W", DatBlock(1, 0, 2, 1, {1, 4})},
        {"fewer rows than h", DatBlock(0, 0, 1, 1, {1, 2})},
        {"runs that end inside a row", DatBlock(0, 0, 3, 1, {1, 4, 2, 2})},
        {"a run with cells after the h rows", DatBlock(0, 1, 1, 1, {1, 2, 0, 0, 3, 1})},
        {"a packed file cut inside its runs", cutRuns},
        {"an unpacked size beyond 9 times the stream", stretched},
        {"an unpacked size one byte short", PackedDat(good, "COMPRESS", good.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velmar::DecodeDatFile(c.file).status, DatReadStatus::FormatError);
    }
}

TEST(DatUnpacking, LiteralsAndReferencesThatReadWhatTheyWrite) {
    // Flags 0b101: literal 'A', a reference, literal 'B'. The reference points
    // at ring position 4078 (the 'A') for 5 bytes, re-reading its own output.
    const DatBytes packed{0x05, 'A', 0xEE, 0xF2, 'B'};
    DatBytes out(8, 0xFF);
    ASSERT_TRUE(velmar::UnCompressDatFile(out, packed));
    // The stream gives 1 + 5 + 1 = 7 bytes, and the eighth is set to zero although the buffer held
    // 0xFF.
    EXPECT_EQ(out, (DatBytes{'A', 'A', 'A', 'A', 'A', 'A', 'B', 0}));

    DatBytes tooSmall(6);
    EXPECT_FALSE(velmar::UnCompressDatFile(tooSmall, packed));
}

TEST(DatUnpacking, AnEarlyReferenceCopiesTheRingsZeros) {
    // Ring position 0 for 3 bytes before anything was written; a pair cut
    // short at the end is dropped.
    const DatBytes packed{0x02, 0x00, 0x00, 'C', 0x10};
    // Filled with 0xFF so that the zeros expected below must have been written: three from the
    // ring, one for the rest of the buffer.
    DatBytes out(5, 0xFF);
    ASSERT_TRUE(velmar::UnCompressDatFile(out, packed));
    EXPECT_EQ(out, (DatBytes{0, 0, 0, 'C', 0}));
}

class DatBitmap : public velmartest::MachineDatabaseCopy {
protected:
    QString Write(const QString& name, const DatBytes& bytes) {
        const QString path = QDir(vektest::scratchFolder()).filePath(name);
        vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
        return path;
    }

    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
};

TEST_F(DatBitmap, ReadsAnyCaseOfDatAndTellsOnlyOfFormatErrors) {
    const DatBytes good = PackedDat(DatPictureBlock({{1, 2}, {3, 4}}));
    vektest::presenter().clear();
    const std::unique_ptr<QImage> lower = m_machine->GetDatBitmap(Write(u"lower.dat"_qs, good));
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->size(), QSize(2, 2));
    // A bare extension, another extension and a missing file give no bitmap and no message; just
    // the unreadable content further down is told to the user.
    EXPECT_FALSE(m_machine->GetDatBitmap(u".DAT"_qs));
    EXPECT_FALSE(m_machine->GetDatBitmap(Write(u"good.BMP"_qs, good)));
    EXPECT_FALSE(m_machine->GetDatBitmap(vektest::scratchFolder() + u"/missing.DAT"_qs));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    EXPECT_FALSE(m_machine->GetDatBitmap(Write(u"short.DAT"_qs, DatBytes(40, 1))));
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes().front().text, u"file format err."_qs);
}

TEST_F(DatBitmap, TheMainPatternIsTheDatPictureInItsColours) {
    // The file's first row becomes the bottom one, so code 1 is at (0, 1) and code 4 at (1, 0).
    // Their places on the diagonal show a picture that was not turned over.
    const QString path = Write(u"main.DAT"_qs, DatPictureBlock({{1, 0}, {0, 4}}));
    const QImage picture = m_machine->GetMainPatternBitmap(path);
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 1), qRgb(0xFF, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 0, 0xFF));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_TRUE(m_machine->GetMainPatternBitmap(u"none.DAT"_qs).isNull());
}

}  // namespace
