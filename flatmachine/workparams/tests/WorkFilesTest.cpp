// The work parameters' files: .WOK, .SAV and the HCD work-parameter part, as
// the work page loads and saves them.
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/HcdTestFile.h"
#include "flatmachine/workparams/HcdWorkParams.h"
#include "flatmachine/workparams/SavRecord.h"
#include "flatmachine/workparams/WokFile.h"
#include "flatmachine/workparams/WorkFiles.h"
#include "flatmachine/workparams/WorkParamValues.h"
#include "platform/support/ByteOrder.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace {

using compile::tagWorkParamData;
using velmar::SavRecord;
using velmar::WorkFiles;

// Work parameters whose every value tells where it stands.
tagWorkParamData Numbered(std::uint16_t seed) {
    // Byte values wrap at 256. Seed 3 gives start needle 10, stitch value 3 at entry 0, sub roll
    // 43 at entry 0 and yarn stop 6 at entry 1; seed 200 gives roll switch 24 at entry 0, from
    // 280. Yarn stops past 127 keep the record's initial values.
    tagWorkParamData params;
    params.value = static_cast<std::uint16_t>(seed + 7);
    for (std::size_t i = 0; i < params.firstTable.size(); ++i) {
        params.firstTable[i] = static_cast<std::uint16_t>(seed + i);
    }
    for (std::size_t t = 0; t < params.byteTables.size(); ++t) {
        for (std::size_t i = 0; i < velmar::kByteTableEntries; ++i) {
            params.byteTables[t][i] = static_cast<std::uint8_t>(seed + 40 * t + i);
        }
    }
    for (std::size_t i = 0; i < velmar::kYarnStopEntries; ++i) {
        params.lastTable[i] = static_cast<std::uint8_t>(seed + 3 * i);
    }
    return params;
}

std::vector<std::uint8_t> WorkFilesBytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

QByteArray Array(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// Plays the user's part in a file exchange. The parameters, the build flag and the WorkFiles
// object live on between the loads and saves of one test, which lets it see how the last file
// loaded affects the next save. GoogleTest makes a new fixture object for each test.
class WorkFileExchange : public testing::Test {
protected:
    bool Load(const QString& path) {
        // Neither Load nor Save of WorkFiles takes a path, so the answer to the file request has
        // to be scripted before the call.
        vektest::presenter().scriptFile(path);
        return m_files.Load(m_params, m_buildHcdFlag);
    }
    bool Save(const QString& path) {
        vektest::presenter().scriptFile(path);
        return m_files.Save(m_params, m_buildHcdFlag);
    }

    WorkFiles m_files;
    tagWorkParamData m_params = Numbered(3);
    int m_buildHcdFlag = 1;
    const QString m_folder = vektest::scratchFolder();
};

TEST_F(WorkFileExchange, AWokFileSavedAndLoadedGivesTheSameParameters) {
    const tagWorkParamData saved = m_params;
    ASSERT_TRUE(Save(m_folder + u"A.WOK"_qs));
    EXPECT_EQ(QFileInfo(m_folder + u"A.WOK"_qs).size(), 1282);
    EXPECT_EQ(vektest::presenter().fileRequests().back().filter, u"Work Files (*.WOK)"_qs);
    EXPECT_EQ(vektest::presenter().fileRequests().back().defaultSuffix, u"WOK"_qs);

    // Other values go in before the load, so the saved ones found afterwards must come from the
    // file.
    m_params = Numbered(90);
    ASSERT_TRUE(Load(m_folder + u"A.WOK"_qs));
    tagWorkParamData expected = Numbered(90);
    velmar::TakeWorkParams(saved, expected);
    EXPECT_EQ(m_params, expected) << "yarn stops above 127 are not the machine's";
    EXPECT_EQ(m_files.LastOrigin(), WorkFiles::Origin::Other);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(WorkFileExchange, OlderWokFilesFillTheirRowsAndOtherLengthsNothing) {
    const struct {
        const char* name;
        std::size_t length;
        int rows;  // stitch rows of 8 values; 0 when the file is not read
    } cases[] = {
        {.name = "32 rows", .length = 770, .rows = 32},
        {.name = "32 rows and 12 more bytes", .length = 782, .rows = 32},
        {.name = "24 rows", .length = 642, .rows = 24},
        {.name = "24 rows and 12 more bytes", .length = 654, .rows = 24},
        {.name = "no form", .length = 800, .rows = 0},
        {.name = "one byte short", .length = 1281, .rows = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> file(c.length);
        for (std::size_t i = 0; i < file.size(); ++i) {
            // Since 7 is odd, 256 bytes in a row are all different, and a value read from a nearby
            // wrong offset shows up.
            file[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        const tagWorkParamData before = Numbered(11);
        tagWorkParamData read = before;
        EXPECT_EQ(velmar::ReadWokFile(file, read), c.rows != 0);
        if (c.rows == 0) {
            EXPECT_EQ(read, before) << "not even the start needle";
            continue;
        }
        EXPECT_EQ(read.value, platform::loadLe16(file, 0));
        // The start needle takes 2 bytes and each row 16, so the byte tables start at 514 for 32
        // rows and at 386 for 24.
        const std::size_t tables = 2 + 16 * static_cast<std::size_t>(c.rows);
        for (int row = 0; row < 32; ++row) {
            for (int position = 0; position < 16; ++position) {
                const std::size_t entry = static_cast<std::size_t>(16 * row + position);
                // Entries the older form has no value for must still hold what was there before
                // the read.
                if (row >= c.rows || position >= 8) {
                    ASSERT_EQ(read.firstTable[entry], before.firstTable[entry]) << entry;
                    continue;
                }
                // Old values 0-3 of a row go to positions 0, 2, 4, 6, values
                // 4-7 to 1, 3, 5, 7.
                const int old = position % 2 == 0 ? position / 2 : 4 + position / 2;
                // Row 1, position 3 comes from old value 5, which is word 13 of the stitch values
                // and stands at byte 28.
                ASSERT_EQ(read.firstTable[entry],
                          platform::loadLe16(file, 2 + 2 * static_cast<std::size_t>(8 * row + old)))
                    << entry;
            }
        }
        // The four byte tables fill 128 bytes and the yarn stops the next 128. With 32 rows the
        // last stop is at 514 + 255 = 769, the end of the 770-byte form, so the 12 extra bytes of
        // the 782-byte file lie after everything checked here.
        EXPECT_EQ(read.byteTables[0][0], file[tables]);
        EXPECT_EQ(read.byteTables[3][31], file[tables + 127]);
        EXPECT_EQ(read.lastTable[127], file[tables + 255]);
    }
}

TEST_F(WorkFileExchange, AFileThatCannotBeOpenedSaysSoByName) {
    // No such file is written first, so the open fails; the message gives the name without its
    // folder, and the parameters stay at their starting values.
    EXPECT_FALSE(Load(m_folder + u"MISSING.WOK"_qs));
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"The file MISSING.WOK cannot be opened."_qs});
    EXPECT_EQ(m_params, Numbered(3));
}

// A record as a controller writes it: every byte numbered, the head set.
std::vector<std::uint8_t> ControllerRecord(std::uint16_t kind) {
    std::vector<std::uint8_t> record(SavRecord::kBytes);
    for (std::size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<std::uint8_t>(i * 13 + 5);
    }
    // The head goes in after the numbering, which would otherwise overwrite it. Bytes 4 to 7 and
    // 10 to 11 keep their numbers.
    platform::storeLe32(record, 0, SavRecord::kMagic);
    platform::storeLe16(record, 8, kind);
    platform::storeLe32(record, 12, SavRecord::kBytes);
    return record;
}

TEST(SavRecords, StitchValuesComeInRecordOrderAndOnlyTwoYarnStopRows) {
    const std::vector<std::uint8_t> file = ControllerRecord(1);
    const std::optional<SavRecord> record = SavRecord::FromFile(file);
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->HoldsWorkParams());
    tagWorkParamData params = Numbered(1);
    const tagWorkParamData before = params;
    record->TakeInto(params);

    EXPECT_EQ(params.value, platform::loadLe16(file, 34));
    for (std::size_t entry = 0; entry < 512; ++entry) {
        const std::size_t row = entry / 16;
        const std::size_t p = entry % 16;
        // The record orders the 16 positions differently: bit 3 picks the half of 256 words, and
        // inside a row of 8 words bit 0 weighs 4, bit 2 weighs 2 and bit 1 weighs 1. Entry 29 is
        // row 1, position 13, so word 256 + 8 + 4 + 2 = 270, at byte 576.
        const std::size_t word =
            256 * (p / 8) + 8 * row + 4 * (p % 2) + 2 * (p / 4 % 2) + p / 2 % 2;
        ASSERT_EQ(params.firstTable[entry], platform::loadLe16(file, 36 + 2 * word)) << entry;
    }
    // Rolls, sub rolls, roll switches, speeds: the low byte of each word.
    for (const auto& [table, offset] : {std::pair{0, 1124}, {1, 2794}, {2, 1252}, {3, 1060}}) {
        for (std::size_t i = 0; i < 32; ++i) {
            ASSERT_EQ(params.byteTables[static_cast<std::size_t>(table)][i],
                      file[static_cast<std::size_t>(offset) + 2 * i])
                << table << ", " << i;
        }
    }
    for (std::size_t entry = 0; entry < 128; ++entry) {
        // Entries 0 to 15 and 64 to 79 have a place in the record. Entry 70 is cell 22, at byte
        // 1876; the other 96 entries must keep what they held.
        if (entry % 64 < 16) {
            const std::size_t cell = entry / 64 * 16 + entry % 16;
            ASSERT_EQ(params.lastTable[entry], file[1832 + 2 * cell]) << entry;
        } else {
            ASSERT_EQ(params.lastTable[entry], before.lastTable[entry]) << entry;
        }
    }
}

TEST(SavRecords, ARecordOfAnotherHeadIsRefused) {
    std::vector<std::uint8_t> file = ControllerRecord(1);
    EXPECT_FALSE(SavRecord::FromFile(std::span(file).first(SavRecord::kBytes - 1)));
    file.push_back(0);
    EXPECT_TRUE(SavRecord::FromFile(file)) << "bytes after the record are not read";
    // The size field must equal the record's size of 3452, even though enough bytes are there.
    platform::storeLe32(file, 12, 3451);
    EXPECT_FALSE(SavRecord::FromFile(file));
    file = ControllerRecord(1);
    file[0] ^= 1;
    EXPECT_FALSE(SavRecord::FromFile(file));
}

TEST_F(WorkFileExchange, ALoadedSavRecordSavedElsewhereDiffersOnlyInTheListedFields) {
    const std::vector<std::uint8_t> controller = ControllerRecord(1);
    vektest::writeFile(m_folder + u"M.SAV"_qs, Array(controller));
    ASSERT_TRUE(Load(m_folder + u"M.SAV"_qs));
    EXPECT_EQ(m_files.LastOrigin(), WorkFiles::Origin::Sav);
    // All parameters are replaced after the load, so bytes that still match the controller's
    // record can only come from the record WorkFiles kept.
    m_params = Numbered(200);
    // The suffix .DAT is none of the work file kinds; after a .SAV load the result is still a
    // whole record.
    ASSERT_TRUE(Save(m_folder + u"OUT.DAT"_qs));
    EXPECT_EQ(vektest::presenter().fileRequests().back().filter, u"Work Files (*.WOK *.SAV)"_qs);

    const std::vector<std::uint8_t> saved =
        WorkFilesBytes(vektest::readFile(m_folder + u"OUT.DAT"_qs));
    ASSERT_EQ(saved.size(), SavRecord::kBytes);
    // Start needle, stitch values, speeds, rolls, roll switches, yarn stop
    // rows 0 and 1, sub rolls.
    const std::pair<std::size_t, std::size_t> listed[] = {
        {34, 2}, {36, 1024}, {1060, 64}, {1124, 64}, {1252, 64}, {1832, 64}, {2794, 64}};
    std::set<std::size_t> fields;
    for (const auto& [offset, size] : listed) {
        for (std::size_t i = offset; i < offset + size; ++i) {
            fields.insert(i);
        }
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (!fields.contains(i)) {
            ASSERT_EQ(saved[i], controller[i]) << "byte " << i;
        }
    }
    // The record stores 32 of the 128 yarn stops, so the target starts with the same numbers; the
    // comparison then tests the fields the record does hold.
    tagWorkParamData reread = Numbered(200);
    SavRecord::FromFile(saved)->TakeInto(reread);
    EXPECT_EQ(reread, Numbered(200));
}

TEST_F(WorkFileExchange, ARecordOfAnotherKindIsKeptButNotConverted) {
    // Kind 2 passes the head check, so the origin becomes Sav, yet Load returns false and the
    // parameters don't change.
    vektest::writeFile(m_folder + u"M.SAV"_qs, Array(ControllerRecord(2)));
    EXPECT_FALSE(Load(m_folder + u"M.SAV"_qs));
    EXPECT_EQ(m_params, Numbered(3));
    EXPECT_EQ(m_files.LastOrigin(), WorkFiles::Origin::Sav);
}

TEST_F(WorkFileExchange, ASavSavedWithNoneLoadedHasItsHeadAndLoadsAgain) {
    ASSERT_TRUE(Save(m_folder + u"NEW.SAV"_qs));
    const std::vector<std::uint8_t> saved =
        WorkFilesBytes(vektest::readFile(m_folder + u"NEW.SAV"_qs));
    ASSERT_EQ(saved.size(), SavRecord::kBytes);
    EXPECT_EQ(platform::loadLe32(saved, 0), 0x50415044u);
    EXPECT_EQ(platform::loadLe16(saved, 8), 1);
    EXPECT_EQ(platform::loadLe32(saved, 12), 3452u);

    m_params = Numbered(40);
    ASSERT_TRUE(Load(m_folder + u"NEW.SAV"_qs));
    // Whole records would not compare equal: yarn stops such as entry 16 aren't in the file and
    // keep the values of Numbered(40).
    EXPECT_EQ(m_params.firstTable, Numbered(3).firstTable);
    EXPECT_EQ(m_params.value, Numbered(3).value);
}

// An HCD file with the three parts every file has and `more`.
QString HcdFile(const QString& folder, std::vector<HcdTestPart> more = {}) {
    std::vector<HcdTestPart> parts = mandatoryParts();
    parts.insert(parts.end(), more.begin(), more.end());
    const QString path = folder + u"M.HCD"_qs;
    vektest::writeFile(path, Array(makeHcdTestFile(parts).bytes));
    return path;
}

TEST_F(WorkFileExchange, ParametersSavedIntoAnHcdFileImportBackEqual) {
    const QString path = HcdFile(m_folder);
    const tagWorkParamData saved = m_params;
    ASSERT_TRUE(Save(path));
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    compile::tagDataBufferInfo block;
    ASSERT_EQ(compile::CCompileImpl::CF_5(path, 5, block), 1);
    EXPECT_EQ(block.length, compile::WorkBlockBytes) << "the form the compile library reads";

    m_params = Numbered(77);
    // A value the file doesn't hold; the 1 found after the load is the flag that went in with the
    // save.
    m_buildHcdFlag = 5;
    ASSERT_TRUE(Load(path));
    tagWorkParamData expected = Numbered(77);
    velmar::TakeWorkParams(saved, expected);
    EXPECT_EQ(m_params, expected);
    EXPECT_EQ(m_buildHcdFlag, 1);
    EXPECT_EQ(m_files.LastOrigin(), WorkFiles::Origin::Hcd);
    Save(m_folder + u"AGAIN.HCD"_qs);
    EXPECT_EQ(vektest::presenter().fileRequests().back().filter, u"Work Files (*.WOK *.HCD)"_qs);
}

TEST_F(WorkFileExchange, AnHcdFileWithoutWorkParametersLeavesThemAsTheyWere) {
    const QString path = HcdFile(m_folder);  // its work part is no block
    EXPECT_FALSE(Load(path));
    EXPECT_EQ(m_params, Numbered(3));
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"The file M.HCD holds no work parameters that can "
                                   u"be read; they stay as they were."_qs});
    // The origin stays Other after this failure, unlike a .SAV record of another kind, which still
    // sets it.
    EXPECT_EQ(m_files.LastOrigin(), WorkFiles::Origin::Other);
}

TEST_F(WorkFileExchange, AnHcdFileWithASavPartAndNoSectionedPartBuildsWithoutOne) {
    const QString path = HcdFile(m_folder, {{50, std::vector<std::uint8_t>(16, 1)}});
    // Calls the HCD functions directly, without a file request; flag 0 goes in with the parameters
    // and must come back as 0.
    ASSERT_TRUE(velmar::WriteHcdWorkParams(path, m_params, 0));
    const std::optional<velmar::HcdWorkParams> read = velmar::ReadHcdWorkParams(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->buildHcdFlag, 0);
}

TEST_F(WorkFileExchange, AnHcdFileThatCannotTakeTheParametersSaysSo) {
    // Plain text under an .HCD name; the refused save must leave each byte as it was.
    vektest::writeFile(m_folder + u"BAD.HCD"_qs, "no machine file");
    EXPECT_FALSE(Save(m_folder + u"BAD.HCD"_qs));
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"The HCD file could not be changed and stays as it was."_qs});
    EXPECT_EQ(vektest::readFile(m_folder + u"BAD.HCD"_qs), QByteArray("no machine file"));
}

TEST(WorkParamValues, DefaultsKeepTheStartNeedle) {
    tagWorkParamData params = Numbered(9);
    velmar::SetDefaultWorkParams(params);
    EXPECT_EQ(params.value, Numbered(9).value);
    EXPECT_TRUE(std::ranges::all_of(params.firstTable, [](auto v) { return v == 180; }));
    for (const auto& table : params.byteTables) {
        EXPECT_TRUE(std::ranges::all_of(table, [](auto v) { return v == 40; }));
    }
    // Two neighbouring entries share a stop, and the run restarts after 16: entry 3 gives 3 / 2 %
    // 8 * 2 + 2 = 4, while entry 16 gives 8 % 8 * 2 + 2 = 2.
    EXPECT_EQ(params.lastTable[0], 2);
    EXPECT_EQ(params.lastTable[3], 4);
    EXPECT_EQ(params.lastTable[15], 16);
    EXPECT_EQ(params.lastTable[16], 2);
}

TEST(WorkParamValues, TheStitchIndexRule) {
    // The checks between the first and the last change one argument each, so each weight shows
    // alone: direction 1, an even system 2, foreground 4, system 3 or above 8. The last adds them
    // all to its row: 496 + 1 + 2 + 4 + 8 = 511, the table's final entry.
    EXPECT_EQ(velmar::StitchIndex(0, 0, 1, false), 0u);
    EXPECT_EQ(velmar::StitchIndex(0, 1, 1, false), 1u);
    EXPECT_EQ(velmar::StitchIndex(0, 0, 2, false), 2u);
    EXPECT_EQ(velmar::StitchIndex(0, 0, 1, true), 4u);
    EXPECT_EQ(velmar::StitchIndex(0, 0, 3, false), 8u);
    EXPECT_EQ(velmar::StitchIndex(31, 1, 4, true), 511u);
}

}  // namespace
