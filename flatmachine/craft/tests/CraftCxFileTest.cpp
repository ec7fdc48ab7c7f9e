// Craft files, parameter blocks and parameter files, through the bytes they
// are made of.
#include "flatmachine/craft/files/CraftCxFile.h"
#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "platform/archive/Archive.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <cmath>

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using velmar::CraftCxBill;
using velmar::tagCraftCx10DataRow;
using velmar::tagCraftCxCycle;
using velmar::tagCraftCxHeader;

using CraftCxFile = StartedStore;

// The value is read in place without a bounds check, so callers must keep at + 4 within the array.
std::int32_t int32At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<std::int32_t>(bytes.constData() + at);
}

double doubleAt(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<double>(bytes.constData() + at);
}

// The number makes each row recognisable, so a row read from the wrong place shows up: rowOf(3)
// has 3.5 revolutions and Needle -3. The machine values are nonzero so that a reader which drops
// them can be told from one that keeps them.
tagCraftCx10DataRow rowOf(int number) {
    tagCraftCx10DataRow row;
    row.revolutions = number + 0.5;
    row.Needle = -number;
    row.Times = 2;
    row.Other = velmar::OtherMark;
    row.machine = {1, 2, 3, 4, 5, 6};
    return row;
}

CraftCxBill sampleBill() {
    CraftCxBill bill;
    bill.fields.StartNeedles = 200;
    bill.fields.LycarCount = 7;
    bill.fields.VNeckSplitValue = 4;
    bill.fields.DensityVert = 12.5;
    bill.fields.DensityHorz = 8.0;
    for (int i = 0; i < 20; ++i) {
        bill.Rows(velmar::PartLeftBody).push_back(rowOf(i));
    }
    // The parts between the left body and the right neck stay empty, so this row's bytes must
    // directly follow the 20 left body rows.
    bill.Rows(velmar::PartRightNeck).push_back(rowOf(99));
    bill.cycles.push_back({.Body = 1, .Left = 1, .StartRows = 2, .EndRows = 4, .CycleTimes = 3});
    // The block is built from the current settings, so this needs the store that the fixture has
    // started.
    bill.block = velmar::CraftCxParameterBlock();
    return bill;
}

TEST_F(CraftCxFile, TheWriterPlacesEveryPartAtItsOffset) {
    const CraftCxBill bill = sampleBill();
    const QByteArray bytes = velmar::WriteCraftCxFile(bill, 1);
    constexpr int kHeaderAt = 4;
    constexpr int kRowsAt = kHeaderAt + tagCraftCxHeader::kBytes;
    EXPECT_EQ(int32At(bytes, 0), 10);
    EXPECT_EQ(int32At(bytes, kHeaderAt), 200);
    EXPECT_EQ(int32At(bytes, kHeaderAt + 144), 7) << "LycarCount";
    EXPECT_EQ(int32At(bytes, kHeaderAt + 116), 4) << "VNeckSplitValue";
    EXPECT_DOUBLE_EQ(doubleAt(bytes, kHeaderAt + 192), 12.5);
    EXPECT_DOUBLE_EQ(doubleAt(bytes, kHeaderAt + 200), 8.0);
    // The counts lie together in the header: rows of the left body at 352, rows of the right neck
    // at 364, cycles at 368 and the block's length in bytes at 372.
    EXPECT_EQ(int32At(bytes, kHeaderAt + 352), 20);
    EXPECT_EQ(int32At(bytes, kHeaderAt + 364), 1);
    EXPECT_EQ(int32At(bytes, kHeaderAt + 368), 1);
    EXPECT_EQ(int32At(bytes, kHeaderAt + 372), bill.block.size());
    EXPECT_EQ(bytes.mid(kRowsAt, 128), rowOf(0).ToBytes());
    constexpr int kRightNeckAt = kRowsAt + 20 * 128;  // exactly 2,560 bytes of left body
    EXPECT_EQ(bytes.mid(kRightNeckAt, 128), rowOf(99).ToBytes());
    EXPECT_EQ(bytes.mid(kRightNeckAt + 128, 32), bill.cycles[0].ToBytes());
    // With a 608-byte header the rows start at 612 and the right neck at 612 + 2560 = 3172. The
    // cycle and the block follow, and nothing may come after the block.
    EXPECT_EQ(bytes.size(), kRightNeckAt + 128 + 32 + bill.block.size());
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("FFFEFF0000000000")));
    // These header offsets must be written as zero even though the bill around them is filled.
    for (const int reserved : {148, 188, 208, 340, 376, 604}) {
        EXPECT_EQ(int32At(bytes, kHeaderAt + reserved), 0) << reserved;
    }
}

TEST_F(CraftCxFile, AVersion10FileReadsBackWhole) {
    const CraftCxBill bill = sampleBill();
    const auto read = velmar::ReadCraftCxFile(velmar::WriteCraftCxFile(bill, 1), 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fields.StartNeedles, 200);
    EXPECT_EQ(read->fields.LycarCount, 7);
    EXPECT_EQ(read->rows, bill.rows);
    EXPECT_EQ(read->cycles, bill.cycles);
    EXPECT_EQ(read->block, bill.block);
}

TEST_F(CraftCxFile, DensitiesAreStoredPerInchAndShownInTheDialogsUnit) {
    // The second argument chooses the dialog's unit. With 1 the density is stored as it is; with 0
    // it is multiplied by 0.254 on writing and divided by it on reading, so 100 is stored as 25.4.
    // A file must be read with the unit it is to be shown in, not the one it was written with.
    CraftCxBill bill;
    bill.fields.DensityVert = 100.0;
    const QByteArray metric = velmar::WriteCraftCxFile(bill, 0);
    EXPECT_NEAR(doubleAt(metric, 4 + 192), 25.4, 1e-9);
    EXPECT_NEAR(velmar::ReadCraftCxFile(metric, 0)->fields.DensityVert, 100.0, 1e-9);
    const QByteArray inches = velmar::WriteCraftCxFile(bill, 1);
    EXPECT_DOUBLE_EQ(doubleAt(inches, 4 + 192), 100.0);
}

TEST_F(CraftCxFile, ASmallVNeckSplitValueReadsAsTwo) {
    // Values below 2 come back as 2, and larger ones are kept. Only the first element has to name
    // std::pair, because the list's element type is deduced from it.
    for (const auto& [stored, read] : {std::pair{0, 2}, {1, 2}, {2, 2}, {3, 3}}) {
        CraftCxBill bill;
        bill.fields.VNeckSplitValue = stored;
        EXPECT_EQ(
            velmar::ReadCraftCxFile(velmar::WriteCraftCxFile(bill, 1), 1)->fields.VNeckSplitValue,
            read)
            << stored;
    }
}

// A version-8 file: the same header, 48-byte rows and no block.
QByteArray version8File(const std::vector<tagCraftCx10DataRow>& leftBody) {
    CraftCxBill bill;
    bill.Rows(velmar::PartLeftBody) = leftBody;
    // The header will announce 16 block bytes that the file doesn't hold, so a reader that obeyed
    // the length for version 8 would run past the end.
    bill.block = QByteArray(16, '\x7f');  // a block length that version 8 ignores
    // Skipping 4 bytes drops the version number 10, which is replaced by 8 below. The row counts
    // in the header still match leftBody.
    QByteArray header = velmar::WriteCraftCxFile(bill, 1).mid(4, tagCraftCxHeader::kBytes);
    platform::ArchiveWriter writer;
    writer.writeU32(8);
    writer.writeBytes(header);
    for (const tagCraftCx10DataRow& row : leftBody) {
        // A short row is the first 48 bytes of a full one, and the machine values lie in the part
        // cut off.
        writer.writeBytes(row.ToBytes().first(tagCraftCx10DataRow::kShortBytes));
    }
    return writer.data();
}

TEST_F(CraftCxFile, AVersion8FileHasNoMachineValuesAndNoBlock) {
    const auto read = velmar::ReadCraftCxFile(version8File({rowOf(3), rowOf(4)}), 1);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Rows(velmar::PartLeftBody).size(), 2U);
    // The second row is checked because it is found only if the reader steps by 48 bytes; a step
    // of 128 would miss it.
    const tagCraftCx10DataRow& row = read->Rows(velmar::PartLeftBody)[1];
    EXPECT_DOUBLE_EQ(row.revolutions, 4.5);
    EXPECT_EQ(row.Needle, -4);
    EXPECT_EQ(row.machine, (std::array<std::int32_t, 6>{}));
    EXPECT_TRUE(read->block.isEmpty());
}

// Each case damages one thing in a file that otherwise reads well, so a refusal can be put down to
// that one change.
TEST_F(CraftCxFile, TruncatedOrHostileFilesAreRefused) {
    const QByteArray good = velmar::WriteCraftCxFile(sampleBill(), 1);
    // The copy shares its bytes with good until data() detaches it, so good stays intact for the
    // next case.
    auto withInt = [&](int at, std::int32_t value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    auto withDouble = [&](int at, double value) {
        QByteArray bytes = good;
        qToLittleEndian(value, bytes.data() + at);
        return bytes;
    };
    // Within a row the revolutions are the double at offset 0 and the repeat count is the integer
    // at offset 12.
    constexpr int kFirstRow = 4 + 608;
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", {}},
        {"short header", good.first(4 + 607)},
        {"another version", withInt(0, 9)},
        {"short rows", good.first(4 + 608 + 128)},
        {"short block", good.first(good.size() - 1)},
        {"too many rows", withInt(4 + 352, 4096)},
        {"huge row count", withInt(4 + 356, 0x7fffffff)},
        {"huge cycle count", withInt(4 + 368, 0x7fffffff)},
        {"negative block", withInt(4 + 372, -1)},
        {"block past the end", withInt(4 + 372, 0x7fffffff)},
        {"a step repeated past any canvas", withInt(kFirstRow + 12, 0x7fffffff)},
        {"a negative repeat", withInt(kFirstRow + 12, -1)},
        {"revolutions that are no number", withDouble(kFirstRow, std::nan(""))},
        {"revolutions past any canvas", withDouble(kFirstRow, 40000.0)},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(velmar::ReadCraftCxFile(bytes, 1)) << name;
    }
    // Offset 356 counts the rows of a part that is empty in the sample, so reading -3 as zero
    // leaves all later data in place. A negative block length, by contrast, is refused above.
    EXPECT_TRUE(velmar::ReadCraftCxFile(withInt(4 + 356, -3), 1)) << "a negative count is none";
}

TEST_F(CraftCxFile, TheBlockCarriesThePagesAndAppliesOnlyTheKnownNames) {
    SetCraftCxParameters(CraftCxRibbingMode, 1);
    const QByteArray block = velmar::CraftCxParameterBlock();
    // The setting is turned back after the block is taken, so the 1 found at the end can only have
    // come from applying the pairs.
    SetCraftCxParameters(CraftCxRibbingMode, 0);
    auto pairs = velmar::ReadCraftCxBlockPairs(block);
    ASSERT_TRUE(pairs);
    (*pairs)[QStringLiteral("NoSuchKey")] = 5;
    EXPECT_EQ(velmar::ApplyCraftCxPairs(*pairs), velmar::CraftCxOtherCheck::Passed);
    EXPECT_EQ(GetCraftCxParameters(CraftCxRibbingMode), 1);

    // A block of nothing but the 8-byte terminator is a valid, empty list. Without the terminator
    // the whole block is refused, even if its pairs are complete.
    const auto onlyEnd = velmar::ReadCraftCxBlockPairs(QByteArray::fromHex("FFFEFF0000000000"));
    ASSERT_TRUE(onlyEnd);
    EXPECT_TRUE(onlyEnd->empty());
    EXPECT_FALSE(velmar::ReadCraftCxBlockPairs(block.chopped(8))) << "no terminator";
}

// Each list pairs the tested value with ribbing mode 1. The ribbing mode is the witness: it must
// stay 0 when the other value is refused, which shows that the list is applied whole or not at
// all.
TEST_F(CraftCxFile, APairsListThatBreaksThePagesChecksChangesNothing) {
    using velmar::CraftCxOtherCheck;
    const struct {
        const char* name;
        int key;
        int value;
        CraftCxOtherCheck check;
    } cases[] = {
        {"7 avail needles", CraftCxAvailNeedles, 7, CraftCxOtherCheck::Passed},
        {"8 avail needles", CraftCxAvailNeedles, 8, CraftCxOtherCheck::AvailNeedles},
        {"11 cottons", CraftCxCottons, 11, CraftCxOtherCheck::Cottons},
        {"code 255", CraftCxHideColor, 255, CraftCxOtherCheck::Passed},
        {"code 256", CraftCxForeLeftBody1, 256, CraftCxOtherCheck::Codes},
        {"code -1", CraftCxBackRightMark, -1, CraftCxOtherCheck::Codes},
        {"section 300", CraftCxSectionS2J, 300, CraftCxOtherCheck::Codes},
    };
    QString ribbingName;
    int value = 0;
    // Pairs are keyed by the setting's name, so the names are looked up from the keys first.
    ASSERT_TRUE(GetCraftCxParametersPair(CraftCxRibbingMode, ribbingName, value));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A case that passed leaves the mode at 1, which would hide a refusal in the next one.
        SetCraftCxParameters(CraftCxRibbingMode, 0);
        QString name;
        ASSERT_TRUE(GetCraftCxParametersPair(test.key, name, value));
        const platform::ValuePairs pairs{{name, test.value}, {ribbingName, 1}};
        EXPECT_EQ(velmar::ApplyCraftCxPairs(pairs), test.check);
        const bool passed = test.check == CraftCxOtherCheck::Passed;
        EXPECT_EQ(GetCraftCxParameters(CraftCxRibbingMode), passed ? 1 : 0);
        // For a refused case the setting must not hold the tested value beforehand, or this
        // comparison fails. Trying 8 avail needles finds the 7 left by the case before.
        EXPECT_EQ(GetCraftCxParameters(test.key) == test.value, passed);
    }
}

TEST_F(CraftCxFile, AParameterFileFramesItsBlock) {
    const QByteArray block = velmar::CraftCxParameterBlock();
    const QByteArray file = velmar::WriteCraftCxParameterFile(block);
    EXPECT_TRUE(file.startsWith("PXCH"));
    EXPECT_EQ(int32At(file, 4), 0x20130202);
    // The frame is 12 bytes: the tag, the version at 4 and the block's length at 8, with the block
    // behind them.
    EXPECT_EQ(int32At(file, 8), block.size());
    EXPECT_EQ(velmar::ReadCraftCxParameterFile(file), block);
    QByteArray otherVersion = file;
    // Byte 4 is the lowest byte of the little-endian version, so this makes it 0x20130203 and
    // leaves the tag and length valid.
    otherVersion[4] = 3;
    EXPECT_FALSE(velmar::ReadCraftCxParameterFile(otherVersion));
    // One byte less leaves the block shorter than its stored length. The next case keeps
    // everything behind the tag, so the tag alone causes the refusal.
    EXPECT_FALSE(velmar::ReadCraftCxParameterFile(file.chopped(1)));
    EXPECT_FALSE(velmar::ReadCraftCxParameterFile(QByteArray("PXCX") + file.mid(4)));
}

TEST_F(CraftCxFile, TheDefaultCraftBillLivesInTheTempPathElseTheUsersDataFolder) {
    // The folder is given without a trailing slash, so the separator in the expected path has to
    // be added by DefaultCraftCxPath.
    SetMainStringParameters(MainTempPath, QStringLiteral("/tmp/somewhere"));
    EXPECT_EQ(velmar::DefaultCraftCxPath(), QStringLiteral("/tmp/somewhere/DEFAULT.CXC"));
    SetMainStringParameters(MainTempPath, {});
    EXPECT_TRUE(velmar::DefaultCraftCxPath().startsWith(qEnvironmentVariable("VEK_DATA_DIR")));
}

}  // namespace
