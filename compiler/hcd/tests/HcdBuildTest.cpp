/*
 * Builds machine files in a scratch folder and checks them by opening, reading, modifying and
 * damaging them. The helpers make parts with known bytes, so each test can compare what comes back
 * with what went in. Most checks follow one path: buffers go into the builder, the file is opened
 * again with its checks, and the header, the directory and the parts are read from its bytes. The
 * damage tests instead change bytes in a good file and renew just those sums that must not be the
 * reason for the refusal. A file on disk is shared between the steps of a test, so a rebuild or
 * modification has to come after the first build.
 */
#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdLayout.h"
#include "compiler/hcd/HcdRead.h"
#include "compiler/hcd/HcdSummary.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/tests/HcdTestFile.h"
#include "compiler/tests/TestBytes.h"
#include "compiler/workparams/WorkParams.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <span>
#include <vector>

using namespace compile;

namespace {

// Three records make 1740 bytes, already a multiple of four, so the CNT is stored without padding
// while the 13-byte PAT needs three bytes of it.
constexpr std::uint32_t CntRecord = 580;

// Byte i is seed + 7i modulo 256, so pattern(13, 40) starts 40, 47, 54. As 7 is odd, no value
// repeats within 256 bytes, and a shifted or swapped copy shows in a comparison.
std::vector<std::uint8_t> pattern(std::size_t length, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// A fatal assertion needs a function that returns void, which is why constructors and helpers go
// through this one. It ends only this function: the calling test is marked failed but runs on.
void fill(tagDataBufferInfo& slot, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(slot.Alloc(static_cast<std::uint32_t>(bytes.size()), bytes.data()));
}

// CNT of a header record and two pages, an odd-length PAT, no work
// parameters.
struct ThreeParts {
    std::vector<std::uint8_t> cnt = pattern(3 * CntRecord, 1);
    std::vector<std::uint8_t> pat = pattern(13, 40);
    tagHcdBufferInfo set;

    ThreeParts() {
        fill(set.parts[0], cnt);
        fill(set.parts[1], pat);
    }
};

// The values are chosen to be told apart after the build. The two 16-bit machine values, for
// example, end up side by side in one header word as 0x12345678, which would show a swap of the
// halves.
tagMachineCompileInfo machineFields() {
    tagMachineCompileInfo machine;
    machine.knittingSystems = 3;
    machine.cntMarks = 1;
    machine.cntRecordSize = CntRecord;
    machine.cntMachineValue8 = 0x1234;
    machine.cntMachineValue9 = 0x5678;
    machine.texts = {u"Factory"_qs, u"M-7"_qs, u"third"_qs, u"fourth"_qs, u"fifth text"_qs};
    return machine;
}

QString hcdPath(const QString& name = u"pattern.HCD"_qs) {
    return QDir(vektest::scratchFolder()).filePath(name);
}

// Uses a non-fatal check because it returns a value; a file that is refused is reported here and
// comes back empty.
std::vector<std::uint8_t> openValid(const QString& path) {
    std::vector<std::uint8_t> file;
    EXPECT_EQ(OpenHcdFile(path, file), HcdOpenStatus::Opened);
    return file;
}

// An unreadable directory fails the test here and yields an empty one, so the caller's checks on
// entries go on without touching a missing result.
tagHcdDirectory directoryOf(std::span<const std::uint8_t> file) {
    const std::optional<HcdDirectoryAccess> access = OpenHcdDirectory(file);
    EXPECT_TRUE(access);
    return access ? access->directory : tagHcdDirectory{};
}

// Searches by type and not by position, since the place of a record depends on which parts before
// it were stored.
bool holdsPartType(const tagHcdDirectory& directory, std::uint16_t partType) {
    return std::any_of(directory.entries.begin(), directory.entries.end(),
                       [partType](const tagHcdPartEntry& e) { return e.partType == partType; });
}

// The words run from 1 to 251 and start again, so none is zero and a lost table cannot pass for an
// empty one. The period is no power of two: words 0 and 256 hold 1 and 6, so a block moved by 256
// words shows.
WorkParamBlock blockWithAllTablesSet() {
    WorkParamBlock block;
    for (std::size_t i = 0; i < WorkBlockWords; ++i) {
        block.words[i] = static_cast<std::uint16_t>(i % 251 + 1);
    }
    return block;
}

}  // namespace

TEST(HcdBuild, ThreeMandatoryPartsHaveTheExactLengthAndReadBack) {
    ThreeParts parts;
    const QString path = hcdPath();
    HcdBuildOptions options;
    // With this flag and an empty slot 17 no sectioned work parameters are stored, so the three
    // records counted below are the only ones in the directory.
    options.presentOnly = true;
    ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), options), HcdBuildStatus::Built);

    const std::vector<std::uint8_t> file = openValid(path);
    const tagHcdDirectory directory = directoryOf(file);
    std::uint64_t records = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        records += directory.entries[k].recordSize;
    }
    // The stored length of the work part depends on the compressor, so it is taken from the
    // directory. The other lengths are fixed by the input.
    const std::uint64_t workStored = directory.entries[2].recordSize - HcdPartFrameSize;
    EXPECT_EQ(directory.entries[0].recordSize, pad4(parts.cnt.size()) + 36);
    EXPECT_EQ(directory.entries[1].recordSize, pad4(parts.pat.size()) + 36);
    EXPECT_EQ(directory.entries[2].method, MethodLzo);
    // Header, directory, records and the 4-byte file sum. The next line repeats the sum with the
    // record sizes worked out by hand: 1740 + 36 for the CNT and 16 + 36 for the 13-byte PAT.
    EXPECT_EQ(file.size(), 5504u + 1044u + records + 4u);
    EXPECT_EQ(file.size(), 5504u + 1044u + (1740 + 36) + (16 + 36) + (workStored + 36) + 4u);
    for (std::size_t k = 3; k < HcdDirectoryEntrySlots; ++k) {
        EXPECT_EQ(directory.entries[k], tagHcdPartEntry{}) << k;
    }

    const tagHcdHeader header = *ReadHcdHeader(file);
    EXPECT_EQ(header.partFlags, 0u);
    // The CNT holds 1740 / 580 = 3 records, of which the first is the header record, leaving two
    // pages.
    EXPECT_EQ(header.cntPageCount, 2u);
    // The first two PAT bytes, 40 and 47, as a little-endian word: 40 + 47 * 256 = 12072. The
    // shift binds tighter than the bitwise or.
    EXPECT_EQ(header.firstPatWord, 40u | 47u << 8);
    EXPECT_EQ(header.machineInfo26And27, 0x12345678u);
    EXPECT_EQ(header.modificationCount, 0);

    tagHcdBufferInfo read;
    ASSERT_TRUE(ReadHcdParts(file, read));
    EXPECT_EQ(HeldBytes(read.parts[0]), parts.cnt);
    EXPECT_EQ(HeldBytes(read.parts[1]), parts.pat);
    // No work parameters were given, so the builder must have stored the default block. The plain
    // read returns it in the older layout, and the expected bytes are made by the same conversion,
    // applied in place to the block's bytes.
    WorkParamBlock defaults;
    InitWorkBlock(defaults);
    WorkBytes older = defaults.ToBytes();
    OlderFromWorkBlock(older);
    EXPECT_EQ(HeldBytes(read.parts[2]), older);
    EXPECT_EQ(read.parts[2].size, OlderLayoutBytes);
    for (std::size_t slot = 3; slot < HcdBufferSlots; ++slot) {
        EXPECT_TRUE(read.parts[slot].IsEmpty()) << slot;
    }

    tagDataBufferInfo single;
    // These numbers are neither slots nor directory types: 1 is the CNT, 5 the work parameters of
    // type 3, and 7 stands for type 4. Number 3 means the thumbnail inside the header, and 14
    // names no part.
    EXPECT_TRUE(ReadHcdPart(file, 1, single));
    EXPECT_EQ(HeldBytes(single), parts.cnt);
    EXPECT_TRUE(ReadHcdPart(file, 5, single));
    EXPECT_EQ(single.method, MethodLzo) << "a single part stays as stored";
    EXPECT_FALSE(ReadHcdPart(file, 7, single)) << "no PRM part";
    EXPECT_FALSE(ReadHcdPart(file, 3, single)) << "no thumbnail in the header";
    EXPECT_FALSE(ReadHcdPart(file, 14, single));
}

TEST(HcdBuild, SectionedWorkParametersFollowTheKeepAndPresentOnlyFlags) {
    struct Case {
        bool presentOnly;
        std::uint32_t keep;
        bool blockInSlot2;
        bool slot17HasData;
        bool stored;
    };
    // In these rows the part is stored when `keep` is set and either presentOnly is off or slot 17
    // holds data. The third row shows that data alone does not bring the part in when `keep` is 0.
    const Case cases[] = {
        {true, 1, false, false, false},
        {false, 1, false, false, true},
        {false, 0, true, true, false},
        {true, 1, true, true, true},
    };
    for (const Case& c : cases) {
        ThreeParts parts;
        if (c.blockInSlot2) {
            fill(parts.set.parts[2], blockWithAllTablesSet().ToBytes());
        }
        // The content of these bytes is not compared later; the case only needs the slot to be
        // filled.
        if (c.slot17HasData) {
            fill(parts.set.parts[17], pattern(40, 3));
        }
        HcdBuildOptions options;
        options.presentOnly = c.presentOnly;
        options.info.keepSectioned = c.keep;
        const QString path = hcdPath();
        ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), options), HcdBuildStatus::Built);
        const std::vector<std::uint8_t> file = openValid(path);
        // The header bit and the directory entry state the same fact in two places and must agree.
        // Directory type 18 is the part that number 8 reads.
        const bool hasBit = (ReadHcdHeader(file)->partFlags & HcdHasSectionedWorkParameters) != 0;
        EXPECT_EQ(holdsPartType(directoryOf(file), 18), c.stored) << c.presentOnly << c.keep;
        EXPECT_EQ(hasBit, c.stored);
        if (c.stored) {
            tagDataBufferInfo sectioned;
            ASSERT_TRUE(ReadHcdPart(file, 8, sectioned));
            // A single part comes back as stored, so it has to be unpacked before its form can be
            // tested.
            ASSERT_TRUE(UncompressBuffer(sectioned));
            EXPECT_TRUE(IsSectioned(sectioned.bytes()));
        }
    }
}

TEST(HcdBuild, RebuildOverTheOldHeaderKeepsItsFieldsAndCountsOne) {
    const QString path = hcdPath();
    {
        ThreeParts parts;
        ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), {}), HcdBuildStatus::Built);
    }
    const tagHcdHeader first = *ReadHcdHeader(openValid(path));

    ThreeParts parts;
    tagMachineCompileInfo other = machineFields();
    // Each value differs from the first build, so a field taken from the new machine data instead
    // of the old header would show below.
    other.texts = {u"Other"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs, u"W"_qs};
    other.knittingSystems = 2;
    other.cntCarriersInUse = 77;
    HcdBuildOptions options;
    // Passing the old header is what makes this a rebuild: the creation stamp, the variants, the
    // texts and the system count come from it, and the modification count goes from 0 to 1.
    options.oldHeader = first;
    ASSERT_EQ(BuildHcdFile(path, parts.set, other, options), HcdBuildStatus::Built);
    const std::vector<std::uint8_t> file = openValid(path);
    const tagHcdHeader second = *ReadHcdHeader(file);

    EXPECT_EQ(second.creationDay, first.creationDay);
    EXPECT_EQ(second.creationSeconds, first.creationSeconds);
    EXPECT_EQ(second.pickVariant, first.pickVariant);
    EXPECT_EQ(second.hiddenCopyVariant, first.hiddenCopyVariant);
    EXPECT_EQ(second.firstCipherVariant, first.firstCipherVariant);
    EXPECT_EQ(second.chainVariant, first.chainVariant);
    EXPECT_EQ(second.text1, first.text1);
    EXPECT_EQ(second.text5, first.text5);
    EXPECT_EQ(second.knittingSystems, 3u);
    EXPECT_EQ(second.machineInfo157, 77u) << "not a kept field";
    EXPECT_EQ(second.modificationCount, first.modificationCount + 1);
    // The area has 64 words, so two random draws being equal by chance can be ruled out in
    // practice.
    EXPECT_NE(second.keyAreaC, first.keyAreaC) << "random areas are drawn afresh";

    tagHcdBufferInfo read;
    ASSERT_TRUE(ReadHcdParts(file, read));
    // The parts must still descramble, although the old variants now work with new key areas.
    EXPECT_EQ(HeldBytes(read.parts[0]), parts.cnt);
}

TEST(HcdBuild, ReplacingAPartKeepsEveryWorkParameterTable) {
    const QString path = hcdPath();
    const WorkParamBlock block = blockWithAllTablesSet();
    {
        ThreeParts parts;
        fill(parts.set.parts[2], block.ToBytes());
        ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), {}), HcdBuildStatus::Built);
    }
    // A rebuild of the read parts with a new PAT, as a part replacement does.
    const std::vector<std::uint8_t> old = openValid(path);
    tagHcdBufferInfo parts;
    // The block form is asked for because the default read converts to the older layout, as the
    // first test shows, and that is not the form this rebuild starts from.
    ASSERT_TRUE(ReadHcdParts(old, parts, HcdWorkPartForm::Block));
    fill(parts.parts[1], pattern(20, 9));
    HcdBuildOptions options;
    options.presentOnly = true;
    options.oldHeader = ReadHcdHeader(old);
    ASSERT_EQ(BuildHcdFile(path, parts, machineFields(), options), HcdBuildStatus::Built);

    tagDataBufferInfo work;
    ASSERT_TRUE(ReadHcdPart(openValid(path), 5, work));
    ASSERT_TRUE(UncompressBuffer(work));
    // Compares all words of the block. As none of them was zero, a table dropped on the way
    // through reading and rebuilding would be noticed.
    EXPECT_EQ(WorkParamBlock::FromBytes(work.bytes()), block);
}

TEST(HcdModify, EmptyTextsChangeOnlyTheStampTheCountAndTheSums) {
    const QString path = hcdPath();
    ThreeParts parts;
    ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), {}), HcdBuildStatus::Built);
    std::vector<std::uint8_t> before = openValid(path);
    // A stamp that the clock cannot give, so that the rewrite shows.
    platform::storeLe32(before, 512, 1);
    platform::storeLe32(before, 516, 1);
    // The header is decoded again from the patched bytes and written back with new sums. Without
    // that the old sums would no longer match, and the opening inside the modification would
    // refuse the file.
    resealHeader(before, *ReadHcdHeader(before));
    ASSERT_TRUE(WriteWholeFile(path, before));

    ASSERT_EQ(ModifyHcdFile(path, {}), HcdModifyStatus::Modified);
    const std::vector<std::uint8_t> after = openValid(path);
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            changed.push_back(i);
        }
    }
    // Bytes 512 to 521 are the write date, the write time and the 16-bit count, 5500 to 5503 the
    // header sum, and the last four the file sum. So texts, key areas and part records must stay
    // the same byte for byte.
    const auto allowed = [&](std::size_t i) {
        return (i >= 512 && i < 522) || (i >= 5500 && i < 5504) || i >= after.size() - 4;
    };
    EXPECT_TRUE(std::all_of(changed.begin(), changed.end(), allowed));
    EXPECT_EQ(ReadHcdHeader(after)->modificationCount, 1);
    EXPECT_NE(ReadHcdHeader(after)->lastWriteDate, 1u);
}

TEST(HcdModify, TextsThreeToFiveAreRewrittenAndThePartsStayReadable) {
    const QString path = hcdPath();
    ThreeParts parts;
    ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), {}), HcdBuildStatus::Built);
    // Text 4 is left empty, which means unchanged and not erased: the summary must still show
    // "fourth". The summary counts from zero, so texts[2] is text 3.
    tagHcdModifyInfo modify;
    modify.text3 = u"new three"_qs;
    modify.text5 = u"花型"_qs;
    ASSERT_EQ(ModifyHcdFile(path, modify), HcdModifyStatus::Modified);

    tagHcdSummaryInfo summary;
    ASSERT_EQ(ReadHcdSummary(path, summary), HcdOpenStatus::Opened);
    EXPECT_EQ(summary.texts[0], u"Factory"_qs);
    EXPECT_EQ(summary.texts[2], u"new three"_qs);
    EXPECT_EQ(summary.texts[3], u"fourth"_qs);
    EXPECT_EQ(summary.texts[4], u"花型"_qs);
    EXPECT_EQ(summary.modificationCount, 1);
    EXPECT_EQ(summary.version, HCD_FORMAT_VERSION);
    EXPECT_EQ(summary.knittingSystems, 3u);
    // The summary splits the 32-bit header word at offset 644 back into its two halves.
    EXPECT_EQ(summary.high644, 0x1234u);
    EXPECT_EQ(summary.low644, 0x5678u);
    EXPECT_EQ(summary.cntPageCount, 2u);
    // The date is a decimal yyyymmdd number, so plain comparison follows the calendar. The check
    // needs a system clock set to 2024 or later.
    EXPECT_GE(summary.creationDate, 20240101u);

    tagHcdBufferInfo read;
    ASSERT_TRUE(ReadHcdParts(openValid(path), read));
    EXPECT_EQ(HeldBytes(read.parts[1]), parts.pat);

    // Texts 3 and 5 are still set and can be encoded, but one text that cannot be refuses the
    // whole change and leaves the file untouched.
    modify.text4 = u"\U0001F600"_qs;  // no code-page form
    const QByteArray kept = vektest::readFile(path);
    EXPECT_EQ(ModifyHcdFile(path, modify), HcdModifyStatus::TextNotEncodable);
    EXPECT_EQ(vektest::readFile(path), kept);
}

TEST(HcdBuild, AFailedWriteLeavesTheOldFileAsItWas) {
    const QString path = hcdPath();
    {
        ThreeParts parts;
        ASSERT_EQ(BuildHcdFile(path, parts.set, machineFields(), {}), HcdBuildStatus::Built);
    }
    const QByteArray old = vektest::readFile(path);

    // Declared outside the block so that the outcomes are checked, and the file read again, once
    // the limit object is gone.
    HcdBuildStatus build{};
    HcdModifyStatus modify{};
    {
        // The new file cannot grow past 4 KiB, so it cannot be written whole.
        const vektest::FileSizeLimit limit(4096);
        // The header alone takes 5504 bytes, more than the 4096 allowed, so both writes fail
        // whatever the parts compress to.
        ThreeParts parts;
        build = BuildHcdFile(path, parts.set, machineFields(), {});
        modify = ModifyHcdFile(path, {});
    }

    EXPECT_EQ(build, HcdBuildStatus::WriteFailed);
    EXPECT_EQ(modify, HcdModifyStatus::WriteFailed);
    EXPECT_EQ(vektest::readFile(path), old);
    // Counts the files in the folder, so this holds only while the test has the scratch folder to
    // itself.
    EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files).size(), 1)
        << "no temporary file is left behind";

    tagMachineCompileInfo bad = machineFields();
    bad.texts[0] = u"\U0001F600"_qs;
    ThreeParts again;
    // A text without a code-page form must stop the build before the existing file is replaced.
    EXPECT_EQ(BuildHcdFile(path, again.set, bad, {}), HcdBuildStatus::TextNotEncodable);
    EXPECT_EQ(vektest::readFile(path), old);
}

TEST(HcdOpen, DamagedFilesAreRefused) {
    const std::vector<HcdTestPart> partList = mandatoryParts();
    const HcdTestFile good = makeHcdTestFile(partList);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        HcdOpenStatus status;
    };
    // The cut at 6000 falls inside the directory, which spans 5504 to 6547.
    std::vector<std::uint8_t> shortFile(good.bytes.begin(), good.bytes.begin() + 6000);
    std::vector<std::uint8_t> flipped = good.bytes;
    // Byte 6600 lies behind the directory among the part records. The sum is deliberately not
    // renewed, so it is what gives the change away.
    flipped[6600] ^= 0x40;
    std::vector<std::uint8_t> badMagic = good.bytes;
    badMagic[0] = 'X';
    // With the file sum renewed, the wrong first letter is the only reason left to refuse the
    // file.
    StoreHcdFileSum(badMagic);
    std::vector<std::uint8_t> badLength = good.bytes;
    // Both length fields must be wrong, since one that is right is enough for the file to be
    // accepted.
    platform::storeLe32(badLength, 4, 1);
    platform::storeLe32(badLength, 524, 2);
    StoreHcdFileSum(badLength);
    // The last two rows hold the same good bytes and differ only in the file name, so the suffix
    // alone decides between them. Lower and upper case suffixes both pass.
    const Case cases[] = {
        {"short.hcd", shortFile, HcdOpenStatus::TooShort},
        {"flipped.HCD", flipped, HcdOpenStatus::BadFileSum},
        {"magic.HCD", badMagic, HcdOpenStatus::BadMagic},
        {"length.HCD", badLength, HcdOpenStatus::LengthMismatch},
        {"empty.HCD", {}, HcdOpenStatus::Unreadable},
        {"good.HCD.bak", good.bytes, HcdOpenStatus::BadSuffix},
        {"good.hcd", good.bytes, HcdOpenStatus::Opened},
    };
    for (const Case& c : cases) {
        const QString path = hcdPath(QString::fromLatin1(c.name));
        vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(c.bytes.data()),
                                            static_cast<qsizetype>(c.bytes.size())));
        // Starts with one byte so that a refusal is seen to clear the caller's vector.
        std::vector<std::uint8_t> file{1};
        EXPECT_EQ(OpenHcdFile(path, file), c.status) << c.name;
        EXPECT_EQ(file.empty(), c.status != HcdOpenStatus::Opened) << c.name;
    }
    std::vector<std::uint8_t> file;
    EXPECT_EQ(OpenHcdFile(hcdPath(u"missing.HCD"_qs), file), HcdOpenStatus::Unreadable);
}

TEST(HcdRead, DamagedPiecesAreBoundedAndLeftOut) {
    // The fourth part has type 5 and is read into slot 4: for these parts the slot is the type
    // less one.
    const std::vector<HcdTestPart> partList{
        {1, {1, 2, 3}}, {2, {4, 5}}, {3, std::vector<std::uint8_t>(8, 1)}, {5, {9, 9, 9, 9}}};
    HcdTestFile source = makeHcdTestFile(partList);

    // A YTX record that fails its part sum is left out; the rest still reads.
    std::vector<std::uint8_t> badYtx = source.bytes;
    // The record starts with a 32-byte head, so offset 33 is its second data byte. The file sum is
    // renewed, which leaves the part's own sum as the one that fails.
    badYtx[source.directory.entries[3].recordOffset + 33] ^= 0x01;
    StoreHcdFileSum(badYtx);
    tagHcdBufferInfo read;
    ASSERT_TRUE(ReadHcdParts(badYtx, read));
    EXPECT_TRUE(read.parts[4].IsEmpty());
    EXPECT_EQ(HeldBytes(read.parts[0]), partList[0].data);

    // A header that claims a thumbnail larger than its area gives none.
    tagHcdHeader header = source.header;
    // The claim is 65535 * 65535 = 4294836225 cells against an area of 4096 bytes. That product
    // does not fit a signed 32-bit integer either, so the size test must not be fooled by
    // overflow.
    header.thumbnailWidth = 0xFFFF;
    header.thumbnailHeight = 0xFFFF;
    std::vector<std::uint8_t> bigThumbnail = source.bytes;
    resealHeader(bigThumbnail, header);
    tagDataBufferInfo thumbnail;
    EXPECT_FALSE(ReadHcdPart(bigThumbnail, 3, thumbnail));
    EXPECT_TRUE(thumbnail.IsEmpty());

    // A directory that cannot be descrambled either way fails the read whole.
    std::vector<std::uint8_t> badDirectory = source.bytes;
    // Changes the first directory byte and the first byte of the sum stored 1040 bytes further on.
    badDirectory[HcdDirectoryOffset] ^= 0xFF;
    badDirectory[HcdDirectoryOffset + 1040] ^= 0xFF;
    tagHcdBufferInfo none;
    EXPECT_FALSE(ReadHcdParts(badDirectory, none));
    EXPECT_TRUE(none.parts[16].IsEmpty());
    EXPECT_FALSE(ReadHcdParts(std::span(source.bytes).first(100), none));
}

TEST(HcdWholeFile, CopyToPaddedBufferZeroFillsToAMultipleOfFour) {
    tagDataBufferInfo buffer;
    // The buffer begins with nine other bytes, so leftovers of the old content would show in the
    // padding.
    fill(buffer, pattern(9, 1));
    const std::vector<std::uint8_t> source{7, 8, 9, 10, 11};
    ASSERT_TRUE(CopyToPaddedBuffer(source, buffer));
    EXPECT_EQ(HeldBytes(buffer), (std::vector<std::uint8_t>{7, 8, 9, 10, 11, 0, 0, 0}));
    // Zero bytes are padded to zero bytes: the call succeeds, and the old content is still
    // dropped.
    ASSERT_TRUE(CopyToPaddedBuffer({}, buffer));
    EXPECT_TRUE(buffer.IsEmpty());
}
