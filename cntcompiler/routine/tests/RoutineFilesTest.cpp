#include "cntcompiler/routine/OutputFiles.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "cntcompiler/routine/PatternFileNames.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <vector>

using namespace pellok;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// A BMP file of 8-bit pixels, stored rows padded to 4 bytes, pixel (x, y) =
// x + 16 y.
Bytes bmpFile(std::uint32_t width, std::uint32_t height, std::uint32_t coloursUsed = 0,
              std::uint16_t bits = 8) {
    const std::uint32_t stride = (width + 3) / 4 * 4;
    Bytes file(14 + 40 + 4 * 256 + std::size_t{stride} * height);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 14, 40);
    put32(file, 18, width);
    put32(file, 22, height);
    put16(file, 26, 1);
    put16(file, 28, bits);
    put32(file, 46, coloursUsed);
    const std::size_t pixels = 14 + 40 + 4 * 256;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            file[pixels + y * stride + x] = static_cast<std::uint8_t>(x + 16 * y);
        }
    }
    return file;
}

}  // namespace

TEST(PackedBitmap, NeedsTheFileHeaderMark) {
    EXPECT_FALSE(PackedBitmap::FromFile(Bytes(13, 'B')));
    Bytes notBmp = bmpFile(4, 4);
    notBmp[1] = 'N';
    EXPECT_FALSE(PackedBitmap::FromFile(notBmp));
    EXPECT_TRUE(PackedBitmap::FromFile(Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PackedBitmap, ColourCountAndPixelsOfEightBitRows) {
    const std::optional<PackedBitmap> bitmap = PackedBitmap::FromFile(bmpFile(13, 3));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->ColourCount(), 256u);
    ASSERT_TRUE(bitmap->HasEightBitPixels());
    EXPECT_EQ(bitmap->Pixel(0, 1), 16);  // rows are 16 bytes apart
    EXPECT_EQ(bitmap->Pixel(12, 2), 44);
    EXPECT_EQ(bitmap->Pixel(13, 0), 0);  // outside
    EXPECT_EQ(bitmap->Pixel(0, 3), 0);
    EXPECT_EQ(bitmap->UsedWidth(), 13u);

    EXPECT_EQ(PackedBitmap::FromFile(bmpFile(4, 4, 255))->ColourCount(), 255u);
    EXPECT_EQ(PackedBitmap::FromFile(bmpFile(4, 4, 0, 4))->ColourCount(), 16u);
    EXPECT_EQ(PackedBitmap::FromFile(bmpFile(4, 4, 0, 24))->ColourCount(), 0u);
    EXPECT_FALSE(PackedBitmap::FromFile(bmpFile(4, 4, 0, 24))->HasEightBitPixels());
}

TEST(PackedBitmap, RowsThatDoNotFitGiveNoPixels) {
    Bytes file = bmpFile(8, 4);
    put32(file, 22, 5000);  // more rows than the file holds
    const std::optional<PackedBitmap> tall = PackedBitmap::FromFile(file);
    ASSERT_TRUE(tall);
    EXPECT_FALSE(tall->HasEightBitPixels());
    EXPECT_EQ(tall->Pixel(1, 1), 0);
    EXPECT_EQ(tall->UsedWidth(), 0u);
    put32(file, 22, 0xFFFFFFFF);  // a top-down height
    EXPECT_FALSE(PackedBitmap::FromFile(file)->HasEightBitPixels());
}

TEST(PackedBitmap, UsedWidthIsOneBeyondTheLastMarkedColumn) {
    Bytes file = bmpFile(10, 2);
    std::fill(file.begin() + 14 + 40 + 1024, file.end(), std::uint8_t{0});
    EXPECT_EQ(PackedBitmap::FromFile(file)->UsedWidth(), 0u);
    file[14 + 40 + 1024 + 12 + 6] = 9;  // column 6 of row 1
    EXPECT_EQ(PackedBitmap::FromFile(file)->UsedWidth(), 7u);
}

TEST(PatternFileNames, NamesBesideThePattern) {
    const std::optional<PatternFileNames> names =
        PatternFileNames::FromPattern(u"/knits/sweater.BMP"_qs);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->Replaced(u"CNT"_qs), u"/knits/sweater.CNT"_qs);
    EXPECT_EQ(names->Expanded(u"OPT"_qs), u"/knits/sweater_EXP.OPT"_qs);

    for (const QString& refused : {u"/knits/sweater"_qs, u"/knits/.BMP"_qs, u"/knits.d/BMP"_qs,
                                   u"/a/b/"_qs, QString(120, u'a') + u".BMP"_qs}) {
        EXPECT_FALSE(PatternFileNames::FromPattern(refused)) << refused.toStdString();
    }
    EXPECT_TRUE(PatternFileNames::FromPattern(QString(119, u'a') + u".BMP"_qs));
}

TEST(PatternFileNames, ExpandedInputsWhenTheyExist) {
    const QDir folder(vektest::scratchFolder());
    for (const char16_t* name : {u"sweater.BMP", u"sweater_EXP.BMP", u"sweater_EXP.OPT"}) {
        QFile file(folder.filePath(QString::fromUtf16(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const PatternFileNames names =
        *PatternFileNames::FromPattern(folder.filePath(u"sweater.BMP"_qs));
    EXPECT_EQ(names.PatternInput(true), folder.filePath(u"sweater_EXP.BMP"_qs));
    EXPECT_EQ(names.PatternInput(false), folder.filePath(u"sweater.BMP"_qs));
    EXPECT_EQ(names.Input(u"OPT"_qs, true), folder.filePath(u"sweater_EXP.OPT"_qs));
    EXPECT_EQ(names.Input(u"INA"_qs, true), folder.filePath(u"sweater.INA"_qs));
    EXPECT_EQ(names.Input(u"OPT"_qs, false), folder.filePath(u"sweater.OPT"_qs));
}

TEST(OutputFiles, AFailureTakesAwayOnlyWhatThisRunCreated) {
    const QDir folder(vektest::scratchFolder());
    const QString earlierPat = folder.filePath(u"s.PAT"_qs);
    {
        QFile file(earlierPat);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OutputFiles outputs;
    ASSERT_TRUE(outputs.Create(OutputFile::Pat, earlierPat));
    for (const auto& [which, name] : {std::pair{OutputFile::Set, u"s.SET"},
                                      {OutputFile::Prm, u"s.PRM"},
                                      {OutputFile::Cnt, u"s.CNT"},
                                      {OutputFile::Ytx, u"s.YTX"}}) {
        ASSERT_TRUE(outputs.Create(which, folder.filePath(QString::fromUtf16(name))));
    }
    outputs.RemoveAfterFailure();
    EXPECT_TRUE(QFile::exists(earlierPat));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"s.SET"_qs)));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"s.PRM"_qs)));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"s.CNT"_qs)));
    EXPECT_TRUE(QFile::exists(folder.filePath(u"s.YTX"_qs)));

    OutputFiles blocked;
    EXPECT_FALSE(blocked.Create(OutputFile::Cnt, folder.filePath(u"missing/s.CNT"_qs)));
}
