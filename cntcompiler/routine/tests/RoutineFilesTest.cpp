/*
 * Checks the reading and writing of the files around one pattern, on hand-made bytes and scratch
 * folders. Bitmaps come from `picture` and `bmpFile`, are altered at known header offsets and
 * parsed again, so the expected pixels and faults can be worked out from the file layout. The name
 * tests create files that differ in case and ask which one is chosen. The output tests share a
 * fixture that puts two earlier files in a folder; they create new copies, then commit, drop,
 * retarget or abandon them and look at what is left.
 */
#include "cntcompiler/routine/InputReadAhead.h"
#include "cntcompiler/routine/OutputFiles.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "cntcompiler/routine/PatternFileNames.h"
#include "cntcompiler/routine/WriteBehindFile.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "platform/support/InputName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

using namespace pellok;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A bitmap whose pixel (x, y) is x + 16 y.
test::TestBitmap picture(std::uint32_t width, std::uint32_t height) {
    // While width and height stay at 16 or less, no two pixels share a value, so a read from the
    // wrong row or column shows. Beyond that the cast keeps only the low eight bits and values
    // repeat.
    test::TestBitmap bitmap(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            bitmap.Set(x, y, static_cast<std::uint8_t>(x + 16 * y));
        }
    }
    return bitmap;
}

Bytes bmpFile(std::uint32_t width, std::uint32_t height, std::uint32_t coloursUsed = 0,
              std::uint16_t bits = 8, std::size_t pixelGap = 0) {
    return picture(width, height).Header(coloursUsed, bits).PixelGap(pixelGap).File();
}

// ASSERT_TRUE returns only from this helper, and needs it to return void; the calling test runs on
// after a failure, with the file absent.
void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

TEST(PackedBitmap, NeedsTheFileHeaderMark) {
    EXPECT_FALSE(PackedBitmap::FromFile(Bytes(13, 'B')));
    Bytes notBmp = bmpFile(4, 4);
    notBmp[1] = 'N';
    EXPECT_FALSE(PackedBitmap::FromFile(notBmp));
    // Two letters and twelve zeros are enough: a file is taken on its header mark, and whether it
    // has readable pixels is a separate question that `HasEightBitPixels` and `Fault` answer.
    EXPECT_TRUE(PackedBitmap::FromFile(Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PackedBitmap, ColourCountAndPixelsOfEightBitRows) {
    const std::optional<PackedBitmap> bitmap = PackedBitmap::FromFile(bmpFile(13, 3));
    ASSERT_TRUE(bitmap);
    // The header gives no count here, so it follows from the depth: 2 to the power 8 is 256.
    // Below, a stated 255 wins over the depth, 4 bits give 16, and 24 bits give 0.
    EXPECT_EQ(bitmap->ColourCount(), 256u);
    ASSERT_TRUE(bitmap->HasEightBitPixels());
    EXPECT_EQ(bitmap->Pixel(0, 1), 16);  // rows are 16 bytes apart
    EXPECT_EQ(bitmap->Pixel(12, 2), 44);
    EXPECT_EQ(bitmap->Pixel(13, 0), 0);  // outside
    EXPECT_EQ(bitmap->Pixel(0, 3), 0);
    EXPECT_EQ(bitmap->UsedWidth(), 13u);
    const auto row = bitmap->Row(2);
    ASSERT_EQ(row.size(), 13u);  // the padding is no pixel
    EXPECT_EQ(row[12], bitmap->Pixel(12, 2));
    EXPECT_TRUE(bitmap->Row(3).empty());

    EXPECT_EQ(PackedBitmap::FromFile(bmpFile(4, 4, 255))->ColourCount(), 255u);
    EXPECT_EQ(PackedBitmap::FromFile(bmpFile(4, 4, 0, 4))->ColourCount(), 16u);
    EXPECT_EQ(PackedBitmap::FromFile(bmpFile(4, 4, 0, 24))->ColourCount(), 0u);
    EXPECT_FALSE(PackedBitmap::FromFile(bmpFile(4, 4, 0, 24))->HasEightBitPixels());
}

TEST(PackedBitmap, RowsThatDoNotFitGiveNoPixels) {
    Bytes file = bmpFile(8, 4);
    // Writes the height field of the information header, four bytes at offset 22 with the lowest
    // first: 5000 is 0x1388, stored as 88 13 00 00.
    const auto setHeight = [&file](std::uint32_t height) {
        for (std::size_t i = 0; i < 4; ++i) {
            file[22 + i] = static_cast<std::uint8_t>(height >> (8 * i));
        }
    };
    setHeight(5000);  // more rows than the file holds
    const std::optional<PackedBitmap> tall = PackedBitmap::FromFile(file);
    // The file is still accepted; only the pixel calls go quiet, with 0, an empty row and a used
    // width of 0.
    ASSERT_TRUE(tall);
    EXPECT_FALSE(tall->HasEightBitPixels());
    EXPECT_EQ(tall->Pixel(1, 1), 0);
    EXPECT_TRUE(tall->Row(1).empty());
    EXPECT_EQ(tall->UsedWidth(), 0u);
    setHeight(0U - 5000U);  // as many rows, stored top-down
    EXPECT_FALSE(PackedBitmap::FromFile(file)->HasEightBitPixels());
    // As a signed value this is -2147483648; its mirror 2147483648 is beyond a signed 32-bit
    // number, so negating it there would overflow.
    setHeight(0x80000000);  // no height that a positive one can mirror
    EXPECT_FALSE(PackedBitmap::FromFile(file)->HasEightBitPixels());
}

// Other programs store the rows top-down or write a later information
// header; the picture is the same.
TEST(PackedBitmap, TopDownRowsAndLaterHeadersReadAsTheSamePicture) {
    const PackedBitmap usual = picture(13, 3).Packed();
    for (const auto& [what, file] :
         {std::pair{"top-down", picture(13, 3).TopDown().File()},
          std::pair{"108-byte header", picture(13, 3).HeaderBytes(108).File()},
          std::pair{"124-byte header, top-down",
                    picture(13, 3).HeaderBytes(124).TopDown().File()}}) {
        SCOPED_TRACE(what);
        const std::optional<PackedBitmap> other = PackedBitmap::FromFile(file);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->HasEightBitPixels());
        ASSERT_EQ(other->Height(), 3u);
        for (std::uint32_t y = 0; y < 3; ++y) {
            EXPECT_TRUE(std::ranges::equal(other->Row(y), usual.Row(y))) << y;
            EXPECT_EQ(other->Pixel(12, y), usual.Pixel(12, y)) << y;
        }
    }
}

// The bitmap reads the file's bytes in place: a copy keeps them after the
// bitmap it came from is gone, and writing to the file given leaves them.
TEST(PackedBitmap, CopiesKeepTheBytesTheyShare) {
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown);
        test::TestBitmap source = picture(13, 3);
        if (topDown) {
            source.TopDown();
        }
        const Bytes bytes = source.File();
        // This constructor copies the bytes, so `file` is the one buffer the bitmap can share with
        // the test, and wiping it later is a real trial.
        QByteArray file(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<qsizetype>(bytes.size()));
        std::optional<PackedBitmap> copy;
        {
            const std::optional<PackedBitmap> original = PackedBitmap::FromFile(file);
            ASSERT_TRUE(original);
            copy = *original;
        }
        // `fill` on a QByteArray whose data is shared first detaches to a buffer of its own, so
        // the zeros do not reach the bitmap's bytes. A bitmap that held a bare pointer would now
        // read 0 where 12, 28 and 44 are expected.
        file.fill('\0');
        for (std::uint32_t y = 0; y < 3; ++y) {
            EXPECT_EQ(copy->Pixel(12, y), 12 + 16 * y) << y;
            EXPECT_EQ(copy->Row(y)[1], 1 + 16 * y) << y;
        }
    }
}

TEST(PackedBitmap, RowsStartWhereTheFileHeaderPutsThem) {
    const PackedBitmap packed = *PackedBitmap::FromFile(bmpFile(13, 3));
    // With 1078 bytes of headers and colour table, the gaps start the rows at 1079, 1084 and 5174.
    // A reader that took the end of the table as their start would be wrong in all three.
    for (const std::size_t gap : {std::size_t{1}, std::size_t{6}, std::size_t{4096}}) {
        SCOPED_TRACE(gap);
        const std::optional<PackedBitmap> gapped =
            PackedBitmap::FromFile(bmpFile(13, 3, 0, 8, gap));
        ASSERT_TRUE(gapped);
        ASSERT_TRUE(gapped->HasEightBitPixels());
        for (std::uint32_t y = 0; y < 3; ++y) {
            EXPECT_TRUE(std::ranges::equal(gapped->Row(y), packed.Row(y))) << y;
        }
        EXPECT_EQ(gapped->UsedWidth(), 13u);
    }
}

TEST(PackedBitmap, WhyABitmapGivesNoPixels) {
    using Fault = PackedBitmap::PixelFault;
    constexpr std::size_t pixelOffsetField = 10;
    // Rows that directly follow the file header, the information header and 256 colours of four
    // bytes start at 1078. The 8 by 4 pixels take 32 bytes, so the file ends at 1110: a start of
    // 1077 lies in the table, and one of 1079 runs to 1111, one byte too far.
    constexpr std::uint32_t packedRows = 14 + 40 + 4 * 256;
    struct Case {
        const char* what;
        Bytes file;
        std::size_t at = 0;  // of the 32-bit field changed; 0 for none
        std::uint32_t value = 0;
        std::optional<Fault> fault;
    };
    // The offset 0xFFFFFFFF catches a sum done in 32 bits: adding 32 would wrap to 31 and seem to
    // fit. In the last case the header states 255 colours, so the table ends at 14 + 40 + 4 * 255
    // = 1074 and rows may start there, four bytes earlier than with 256.
    const Case cases[] = {
        {.what = "24 bits", .file = bmpFile(8, 4, 0, 24), .fault = Fault::NotEightBit},
        {.what = "a 12-byte header",
         .file = bmpFile(8, 4),
         .at = 14,
         .value = 12,
         .fault = Fault::NotEightBit},
        {.what = "no columns", .file = bmpFile(8, 4), .at = 18, .value = 0, .fault = Fault::NoRows},
        {.what = "no rows", .file = bmpFile(8, 4), .at = 22, .value = 0, .fault = Fault::NoRows},
        {.what = "257 colours", .file = bmpFile(8, 4, 257), .fault = Fault::ColourTable},
        {.what = "rows inside the colour table",
         .file = bmpFile(8, 4),
         .at = pixelOffsetField,
         .value = packedRows - 1,
         .fault = Fault::RowsInHeaders},
        {.what = "rows inside the file header",
         .file = bmpFile(8, 4),
         .at = pixelOffsetField,
         .value = 0,
         .fault = Fault::RowsInHeaders},
        {.what = "rows one byte beyond the end",
         .file = bmpFile(8, 4),
         .at = pixelOffsetField,
         .value = packedRows + 1,
         .fault = Fault::RowsOutside},
        {.what = "rows far beyond the end",
         .file = bmpFile(8, 4),
         .at = pixelOffsetField,
         .value = 0xFFFFFFFF,
         .fault = Fault::RowsOutside},
        {.what = "more rows than the file holds",
         .file = bmpFile(8, 4),
         .at = 22,
         .value = 0x7FFFFFFF,
         .fault = Fault::RowsOutside},
        {.what = "rows behind a colour table of 255",
         .file = bmpFile(8, 4, 255),
         .at = pixelOffsetField,
         .value = packedRows - 4,
         .fault = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.file;
        if (c.at != 0) {
            platform::storeLe32(file, c.at, c.value);
        }
        const std::optional<PackedBitmap> bitmap = PackedBitmap::FromFile(file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->Fault(), c.fault);
        EXPECT_EQ(bitmap->HasEightBitPixels(), !c.fault);
    }
}

TEST(PackedBitmap, UsedWidthIsOneBeyondTheLastMarkedColumn) {
    Bytes file = bmpFile(10, 2);
    std::fill(file.begin() + 14 + 40 + 1024, file.end(), std::uint8_t{0});
    EXPECT_EQ(PackedBitmap::FromFile(file)->UsedWidth(), 0u);
    // Ten columns are padded to 12 bytes, so this is the second stored row. Column 6 counted from
    // 0 is the seventh, hence a used width of 7 although the other row is empty.
    file[14 + 40 + 1024 + 12 + 6] = 9;  // column 6 of row 1
    EXPECT_EQ(PackedBitmap::FromFile(file)->UsedWidth(), 7u);
}

TEST(PatternFileNames, NamesBesideThePattern) {
    const std::optional<PatternFileNames> names =
        PatternFileNames::FromPattern(u"/knits/sweater.BMP"_qs);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->Replaced(u"CNT"_qs), u"/knits/sweater.CNT"_qs);
    EXPECT_EQ(names->Expanded(u"OPT"_qs), u"/knits/sweater_EXP.OPT"_qs);

    // In turn: no extension, an empty name before it, a dot that belongs to the folder, no file
    // name at all, and a name of 124 characters. The 119 letters below make 123 with the
    // extension, and that passes.
    for (const QString& refused : {u"/knits/sweater"_qs, u"/knits/.BMP"_qs, u"/knits.d/BMP"_qs,
                                   u"/a/b/"_qs, QString(120, u'a') + u".BMP"_qs}) {
        EXPECT_FALSE(PatternFileNames::FromPattern(refused)) << refused.toStdString();
    }
    EXPECT_TRUE(PatternFileNames::FromPattern(QString(119, u'a') + u".BMP"_qs));
}

TEST(PatternFileNames, ExpandedInputsWhenTheyExist) {
    const QDir folder(vektest::scratchFolder());
    for (const char16_t* name :
         {u"sweater.BMP", u"sweater_exp.bmp", u"sweater_EXP.OPT", u"SWEATER.ina"}) {
        touch(folder.filePath(QString::fromUtf16(name)));
    }
    const PatternFileNames names =
        *PatternFileNames::FromPattern(folder.filePath(u"sweater.BMP"_qs));
    EXPECT_EQ(names.PatternInput(true).Path(), folder.filePath(u"sweater_exp.bmp"_qs));
    EXPECT_EQ(names.PatternInput(false).Path(), folder.filePath(u"sweater.BMP"_qs));
    EXPECT_EQ(names.Input(u"OPT"_qs, true).Path(), folder.filePath(u"sweater_EXP.OPT"_qs));
    // No expanded INA file exists, so asking for one falls back to the plain name, found here as
    // `SWEATER.ina`.
    EXPECT_EQ(names.Input(u"INA"_qs, true).Path(), folder.filePath(u"SWEATER.ina"_qs));
    EXPECT_EQ(names.Input(u"OPT"_qs, false).Path(), folder.filePath(u"sweater.OPT"_qs));
    // Only the expanded OPT file exists; with expansion off it is not considered, and the path
    // stays the name asked for, with no file behind it.
    EXPECT_FALSE(names.Input(u"OPT"_qs, false).Named());
}

TEST(InputName, AnExactNameWinsElseTheOneNameThatDiffersOnlyInCase) {
    const QDir folder(vektest::scratchFolder());
    for (const char16_t* name :
         {u"s.OPT", u"s.opt", u"S.INA", u"s.ysy", u"S.YSY", u"s.JQDX", u".s.uwd"}) {
        touch(folder.filePath(QString::fromUtf16(name)));
    }
    ASSERT_TRUE(folder.mkdir(u"S.1X1"_qs));
    struct Case {
        const char16_t* wanted;
        QStringList matches;
    };
    // `s.OPT` is exact and hides `s.opt`. No file is exactly `s.YSY`, so both spellings match,
    // capitals first, and that is a clash. `s.JQD` gets nothing, as `s.JQDX` only begins with it.
    // The last case shows that hidden names are searched too.
    const Case cases[] = {
        {u"s.OPT", {u"s.OPT"_qs}},
        {u"s.ina", {u"S.INA"_qs}},
        {u"s.YSY", {u"S.YSY"_qs, u"s.ysy"_qs}},
        {u"s.1x1", {u"S.1X1"_qs}},  // a folder, for the reader to refuse
        {u"s.JQD", {}},
        {u".S.UWD", {u".s.uwd"_qs}},
    };
    for (const Case& c : cases) {
        const QString wanted = folder.filePath(QString::fromUtf16(c.wanted));
        SCOPED_TRACE(wanted.toStdString());
        const platform::InputName name = platform::InputName::Find(wanted);
        QStringList expected;
        for (const QString& match : c.matches) {
            expected << folder.filePath(match);
        }
        EXPECT_EQ(name.matches, expected);
        EXPECT_EQ(name.Named(), !expected.isEmpty());
        EXPECT_EQ(name.Clashes(), expected.size() > 1);
        // A path found on disk is given only for a single match; with none or several the wanted
        // name comes back, so a caller has to ask `Named` and `Clashes` to tell these apart.
        EXPECT_EQ(name.Path(), expected.size() == 1 ? expected.front() : wanted);
    }
}

// A read started ahead answers as a read done at once would, its fault too.
TEST(InputReadAhead, AStartedReadAnswersAsAReadDoneAtOnce) {
    const QDir folder(vektest::scratchFolder());
    // These are 3145728 bytes, exactly the limit given for the first file, which passes; the
    // second holds the same bytes but gets a limit one lower and is too large.
    const QByteArray bytes(3 << 20, '\x5a');
    const QString whole = folder.filePath(u"s.INA"_qs);
    const QString large = folder.filePath(u"s.OPT"_qs);
    for (const QString& path : {whole, large}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    const QString missing = folder.filePath(u"s.YSY"_qs);
    constexpr qint64 MostBytes = qint64{3} << 20;
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "started" : "read at once");
        InputReadAhead readAhead;
        if (started) {
            for (const QString& path : {whole, large, missing}) {
                readAhead.Start(path, path == large ? MostBytes - 1 : MostBytes);
            }
        }
        // In the second round nothing was started for this path, so `Take` has to do the read
        // itself.
        const InputReadAhead::Read read = readAhead.Take(whole, MostBytes);
        ASSERT_TRUE(std::holds_alternative<QByteArray>(read));
        EXPECT_EQ(std::get<QByteArray>(read), bytes);
        EXPECT_EQ(std::get<platform::RegularFileFault>(readAhead.Take(large, MostBytes - 1)),
                  platform::RegularFileFault::TooLarge);
        EXPECT_EQ(std::get<platform::RegularFileFault>(readAhead.Take(missing, MostBytes)),
                  platform::RegularFileFault::Missing);
    }
}

class OutputFilesTest : public ::testing::Test {
protected:
    // Data members are initialised before this body runs, wherever the class declares them, so
    // `Path` can already use `folder`.
    OutputFilesTest() {
        vektest::writeFile(Path(u"PAT"_qs), "earlier lines");
        vektest::writeFile(Path(u"YTX"_qs), "earlier records");
    }

    QString Path(const QString& extension) const { return folder.filePath(u"s."_qs + extension); }

    void CreateAll(OutputFiles& outputs) {
        for (const auto& [which, extension] : {std::pair{OutputFile::Pat, u"PAT"_qs},
                                               {OutputFile::Set, u"SET"_qs},
                                               {OutputFile::Prm, u"PRM"_qs},
                                               {OutputFile::Cnt, u"CNT"_qs},
                                               {OutputFile::Ytx, u"YTX"_qs}}) {
            ASSERT_TRUE(outputs.Create(which, Path(extension)));
            outputs.File(which).write("new");
        }
    }

    // Hidden files are listed as well, so a temporary copy left under a dotted name would show.
    // The default sort is by name, which the expected lists follow.
    QStringList Files() const { return folder.entryList(QDir::Files | QDir::Hidden); }

    const QDir folder{vektest::scratchFolder()};
    const QStringList earlierFiles{u"s.PAT"_qs, u"s.YTX"_qs};
};

TEST_F(OutputFilesTest, TheEarlierSetStaysWholeUntilTheCommitReplacesIt) {
    OutputFiles outputs;
    CreateAll(outputs);
    // Dropping a file discards the new copy, and at the commit the earlier file of that name goes
    // too: `s.YTX` is missing from the list below. Until then it can still be read.
    outputs.Drop(OutputFile::Ytx);
    EXPECT_EQ(vektest::readFile(Path(u"PAT"_qs)), "earlier lines");
    EXPECT_EQ(vektest::readFile(Path(u"YTX"_qs)), "earlier records");
    EXPECT_EQ(outputs.NameOf(outputs.File(OutputFile::Cnt)), Path(u"CNT"_qs));

    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_EQ(Files(), (QStringList{u"s.CNT"_qs, u"s.PAT"_qs, u"s.PRM"_qs, u"s.SET"_qs}));
    EXPECT_EQ(vektest::readFile(Path(u"PAT"_qs)), "new");
}

TEST_F(OutputFilesTest, ARetargetedCopyTakesItsNewName) {
    OutputFiles outputs;
    ASSERT_TRUE(outputs.Create(OutputFile::Pat, Path(u"PAH"_qs)));
    outputs.File(OutputFile::Pat).write("doubled");
    outputs.Retarget(OutputFile::Pat, Path(u"PAT"_qs));

    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_EQ(vektest::readFile(Path(u"PAT"_qs)), "doubled");
    // `s.PAH` is not there, as the copy goes to the name it has at the commit. `s.YTX` stays,
    // since this set neither created nor dropped it.
    EXPECT_EQ(Files(), earlierFiles);
}

TEST_F(OutputFilesTest, AnAbandonedSetLeavesTheEarlierFilesAsTheyWere) {
    for (const bool abandoned : {true, false}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "destroyed uncommitted");
        {
            OutputFiles outputs;
            CreateAll(outputs);
            if (abandoned) {
                outputs.Abandon();
                // `Abandon` clears the copies at once; without it the destructor does, so the
                // second round can only be checked after the block.
                EXPECT_EQ(Files(), earlierFiles);
            }
        }
        EXPECT_EQ(Files(), earlierFiles);
        EXPECT_EQ(vektest::readFile(Path(u"PAT"_qs)), "earlier lines");
    }
}

// A copy that goes to the disk as it grows holds what was written, also
// where a header is written again over bytes already on their way.
TEST_F(OutputFilesTest, ACopyWrittenPastSeveralStridesHoldsEveryByte) {
    QByteArray expected;
    for (int chunk = 0; expected.size() < 3 * WriteBehindFile::Stride + 17; ++chunk) {
        expected += QByteArray(4093, static_cast<char>('a' + chunk % 26));
    }
    OutputFiles outputs;
    ASSERT_TRUE(outputs.Create(OutputFile::Pat, Path(u"PAT"_qs)));
    QFile& file = outputs.File(OutputFile::Pat);
    for (qsizetype at = 0; at < expected.size(); at += 4093) {
        ASSERT_EQ(file.write(expected.mid(at, 4093)),
                  std::min<qsizetype>(4093, expected.size() - at));
    }
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write("header"), 6);
    expected.replace(0, 6, "header");
    // Without this seek `tail` would land at byte 6, right behind the new header, and not at the
    // end.
    ASSERT_TRUE(file.seek(file.size()));
    ASSERT_EQ(file.write("tail"), 4);
    expected += "tail";

    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_EQ(vektest::readFile(Path(u"PAT"_qs)), expected);
}

TEST_F(OutputFilesTest, AFileThatCannotBeReplacedIsNamed) {
    // A folder under the target's name stands in the way of the new file. The commit returns that
    // name and leaves `s.PAT` as it was, though nothing blocks that one.
    ASSERT_TRUE(folder.mkdir(u"s.CNT"_qs));
    OutputFiles outputs;
    CreateAll(outputs);
    EXPECT_EQ(outputs.Commit(), Path(u"CNT"_qs));
    EXPECT_EQ(vektest::readFile(Path(u"PAT"_qs)), "earlier lines");  // nothing moved

    OutputFiles blocked;
    EXPECT_FALSE(blocked.Create(OutputFile::Cnt, folder.filePath(u"missing/s.CNT"_qs)));
    // `File` can be asked even after a failed `Create`, so a caller can report the reason. The
    // text is the system's own message for a path whose folder does not exist.
    EXPECT_EQ(blocked.File(OutputFile::Cnt).errorString(), u"No such file or directory"_qs);
}
