/*
 * Exercises the HCD entry points end to end on real files in a scratch folder. The helpers build
 * small CNT and PAT files with known bytes, in the layout of the three-system program or in the
 * compiler's own. The fixture writes them beside one base path, packs them and reads the resulting
 * HCD file back. The tests then compare parts, summary values and raw header fields with the bytes
 * that went in, after packing, after replacing a part and after changing texts.
 */
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/exports/CompileExports.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdRead.h"
#include "compiler/records/MachineInfoFill.h"
#include "compiler/tests/TestBytes.h"
#include "compiler/workparams/WorkParams.h"
#include "platform/support/ByteOrder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

using namespace compile;

namespace {

// The header takes one record of this size as well, so page n starts at n * 128.
constexpr std::size_t PellokRecord = 128;

// A CNT file as the three-system compile program writes it: marks "ZD",
// pages of 128 bytes, the last one with the end mark.
Bytes pellokCnt(std::size_t pages, std::uint32_t plainPages) {
    // One record more than the pages, for the header: four pages make 640 bytes.
    Bytes cnt(PellokRecord * (pages + 1));
    cnt[0] = 'Z';
    cnt[1] = 'D';
    platform::storeLe32(cnt, 4, 1);
    platform::storeLe32(cnt, 16, 2);
    // This word is expected back as machineInfo163: 1 after pellokCnt(4, 1) and 0 after
    // pellokCnt(6, 0).
    platform::storeLe32(cnt, 20, plainPages);
    platform::storeLe32(cnt, 24, 0x03131010);
    for (std::size_t page = 1; page <= pages; ++page) {
        // Each page starts with its own number, so that pages lost or put in the wrong order show
        // up in a comparison.
        cnt[PellokRecord * page] = static_cast<std::uint8_t>(page);
        cnt[PellokRecord * page + 80] = 0x81;
    }
    // Lands in the last page, as page number `pages` starts at 128 * pages.
    cnt[PellokRecord * pages + 116] = 1;
    return cnt;
}

// A CNT part in the compiler's layout with a header of known values.
Bytes compilerCnt(std::uint32_t pages) {
    // The first page-sized block belongs to the header, and page 1 follows it.
    Bytes cnt(CntPageBytes * (pages + 1));
    tagCntFileHeader header;
    header.Init();
    header[2] = 2;
    header[3] = pages;
    // The fields from here on come back under other names: 4 as value632, 5 as value620, 6 and 7
    // as value636 and value640, 8 and 9 as the two halves of one word. Changing a number here
    // means changing the expectations of the tests that pack this part.
    header[4] = 1;
    header[5] = 2;
    header[6] = 0b01;
    header[7] = 0b10;
    header[8] = 0x11;
    header[9] = 0x22;
    header[11] = 5;
    header[12] = 22;
    header[14] = 9;
    header[15] = 0;
    header[22] = 40;
    header[23] = 30;
    header.WriteTo(cnt);
    // Marks page 1, so that the pages are not all zero.
    cnt[CntPageBytes + 7] = 0x5A;
    return cnt;
}

// Width 10 needles, three lines of five bytes behind the header line.
Bytes patFile(std::uint8_t seed) {
    // Five header bytes and 3 * 5 line bytes make 20.
    Bytes pat(20);
    pat[0] = 10;
    pat[2] = 3;
    // Byte 4 stays zero and the bytes after it depend on the seed, so two seeds give files of
    // equal size and header words but different content.
    for (std::size_t k = 5; k < pat.size(); ++k) {
        pat[k] = static_cast<std::uint8_t>(seed + k);
    }
    return pat;
}

// Holds the paths and the records passed to each call. A test writes the set's files first, then
// packs, and the read helpers work on the HCD file that the packing left.
class MachineFileSet : public ::testing::Test {
protected:
    QString m_base = QDir(vektest::scratchFolder()).filePath(u"swatch"_qs);
    QString m_hcd = m_base + u".HCD"_qs;
    tagMachineCompileInfo m_info;
    tagMachineCompileParameter m_options;
    tagBuildHcdInfo m_build;

    // A failed ASSERT leaves only this helper, not the test that called it.
    void write(const QString& suffix, const Bytes& bytes) {
        QFile file(m_base + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    void writePicture() {
        QImage picture(40, 30, QImage::Format_Indexed8);
        picture.setColorTable({qRgb(255, 255, 255), qRgb(200, 0, 0)});
        picture.fill(0);
        // Draws a diagonal from (5, 5) to (24, 24) in the second colour, which stays inside the 40
        // by 30 picture.
        for (int y = 5; y < 25; ++y) {
            picture.setPixel(y, y, 1);
        }
        ASSERT_TRUE(picture.save(m_base + u".BMP"_qs, "BMP"));
    }

    int pack(int type = 1) {
        return CCompileImpl::CF_1(m_base, m_info, m_options, m_build,
                                  static_cast<PellokTypeEnum>(type));
    }

    // The helpers that return a value use EXPECT, because a fatal ASSERT can only be used in a
    // function returning void.
    Bytes part(std::uint32_t number) {
        tagDataBufferInfo buffer;
        EXPECT_EQ(CCompileImpl::CF_5(m_hcd, number, buffer), 1) << "part " << number;
        return HeldBytes(buffer);
    }

    tagHcdSummaryInfo summary() {
        tagHcdSummaryInfo read;
        EXPECT_EQ(CCompileImpl::CF_3(m_hcd, read), 1);
        return read;
    }

    // Gives the raw header, for fields such as machineInfo162 and machineInfo163 that the tests do
    // not get from the summary.
    tagHcdHeader header() {
        std::vector<std::uint8_t> file;
        EXPECT_EQ(OpenHcdFile(m_hcd, file), HcdOpenStatus::Opened);
        return *ReadHcdHeader(file);
    }

    // The file as it lies on disk, for checking that a refused call changed nothing.
    QByteArray hcdBytes() {
        QFile file(m_hcd);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

}  // namespace

// Covers the whole way from separate files to one HCD file and back, with required, optional,
// empty and absent members together.
TEST_F(MachineFileSet, PacksTheProgramsFilesAndGivesEveryOneBack) {
    Bytes cnt = pellokCnt(4, 1);
    // Byte 85 of page 2, which is offset 2 * 128 + 85 = 341.
    cnt[2 * PellokRecord + 85] = 0x01;  // a nip on page 2
    const Bytes pat = patFile(1);
    const Bytes prm(512, 0x02);
    const Bytes set(8192, 0x03);
    const Bytes ytx(80, 0x04);
    write(u".CNT"_qs, cnt);
    write(u".PAT"_qs, pat);
    write(u".PRM"_qs, prm);
    write(u".SET"_qs, set);
    write(u".YTX"_qs, ytx);
    write(u".UWD"_qs, {});  // nothing to pack
    writePicture();
    // The packing reads the wanted thumbnail size from here, so it must be set before the call.
    m_info.thumbnailWidth = 64;
    m_info.thumbnailHeight = 64;
    m_info.texts = {u"Factory"_qs, u"M-3"_qs, QString(), QString(), QString()};

    ASSERT_EQ(pack(1), 1);
    EXPECT_EQ(CCompileImpl::CF_6(m_hcd), 1);
    EXPECT_EQ(part(1), cnt);
    EXPECT_EQ(part(2), pat);
    EXPECT_EQ(part(7), prm);

    // These members are checked by slot: 4 is .YTX, 5 is .SET, 6 is .BMP and 11 is .UWD in the
    // packing table.
    tagHcdBufferInfo parts;
    ASSERT_EQ(CCompileImpl::CF_5(m_hcd, parts, 1, nullptr), 1);
    EXPECT_EQ(HeldBytes(parts.parts[4]), ytx);
    EXPECT_EQ(HeldBytes(parts.parts[5]), set);
    QFile picture(m_base + u".BMP"_qs);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray bmp = picture.readAll();
    // The picture has to survive compression byte for byte, even though a thumbnail was also made
    // from it.
    EXPECT_EQ(HeldBytes(parts.parts[6]), Bytes(bmp.begin(), bmp.end()));
    EXPECT_TRUE(parts.parts[11].IsEmpty());
    EXPECT_FALSE(parts.parts[16].IsEmpty());  // the thumbnail of the picture

    // The Pellok layout fills the CNT values from its own header.
    const tagHcdSummaryInfo read = summary();
    EXPECT_EQ(read.knittingSystems, 3u);
    // The header record is not counted: five records hold four pages.
    EXPECT_EQ(read.cntPageCount, 4u);
    EXPECT_EQ(read.value612, 1u);  // the nip
    EXPECT_EQ(read.value620, 0u);
    EXPECT_EQ(read.value632, 0u);
    // The two words are the width and line count that patFile puts at bytes 0 and 2.
    EXPECT_EQ(read.firstPatWord, 10u);
    EXPECT_EQ(read.secondPatWord, 3u);
    EXPECT_EQ(read.high644, 0u);
    EXPECT_EQ(read.texts[0], u"Factory"_qs);
    EXPECT_EQ(header().machineInfo163, 1u);
}

// Packs a CNT with the compiler's own header, where the summary must repeat what compilerCnt
// stored instead of values found by the other layout's rules.
TEST_F(MachineFileSet, TheCompilersCntLayoutFillsFromItsHeader) {
    write(u".CNT"_qs, compilerCnt(2));
    write(u".PAT"_qs, patFile(1));
    ASSERT_EQ(pack(2), 1);

    const tagHcdSummaryInfo read = summary();
    EXPECT_EQ(read.knittingSystems, 2u);
    EXPECT_EQ(read.cntPageCount, 2u);
    EXPECT_EQ(read.value620, 2u);
    EXPECT_EQ(read.value632, 1u);
    EXPECT_EQ(read.value636, 0b01u);
    EXPECT_EQ(read.value640, 0b10u);
    // Header values 8 and 9 share one 32-bit field: 0x11 in the high half and 0x22 in the low half
    // make 0x00110022.
    EXPECT_EQ(read.high644, 0x11u);
    EXPECT_EQ(read.low644, 0x22u);
    EXPECT_EQ(read.value612, 0u);
    const tagHcdHeader packed = header();
    EXPECT_EQ(packed.machineInfo162, 22u);
    EXPECT_EQ(packed.machineInfo163, 0u);
    // Two values packed the same way, 40 above 30, which is 0x0028001E.
    EXPECT_EQ(packed.machineInfo169And170, 40u << 16 | 30u);

    tagHcdBufferInfo parts;
    ASSERT_EQ(CCompileImpl::CF_5(m_hcd, parts, 1, nullptr), 1);
    // Filling a new record from the parts read back shows that the needle values 5 and 9 are still
    // in the stored CNT part.
    tagMachineCompileInfo info;
    FillFromCntAndPatHeaders(info, parts);
    EXPECT_EQ(info.cntRecordSize, CntPageBytes);
    EXPECT_EQ(info.cntFirstNeedle, 5u);
    EXPECT_EQ(info.cntNeedleSpan, 9u);
    // The words are little-endian pairs of bytes. The third takes byte 4, which is 0, and byte 5,
    // which is seed 1 + 5 = 6, and so reads 0x0600.
    EXPECT_EQ(info.patWords, (std::array<std::uint32_t, 3>{10, 3, 0x0600}));
}

// The input files stay the same through the loop and each pass writes the HCD file again, so the
// program kind alone changes the count: kinds 1 and 3 give three systems, the others two.
TEST_F(MachineFileSet, TheProgramKindGivesTheSystems) {
    write(u".CNT"_qs, pellokCnt(2, 1));
    write(u".PAT"_qs, patFile(1));
    for (const auto& [type, systems] : {std::pair{0, 2u}, {1, 3u}, {2, 2u}, {3, 3u}, {4, 2u}}) {
        ASSERT_EQ(pack(type), 1);
        EXPECT_EQ(summary().knittingSystems, systems) << "kind " << type;
    }
}

// Tries each required file without the other and checks that no HCD file appears.
TEST_F(MachineFileSet, NeedsBothCntAndPat) {
    write(u".CNT"_qs, pellokCnt(2, 1));
    EXPECT_EQ(pack(), 0);
    EXPECT_FALSE(QFile::exists(m_hcd));
    // Without this the second half would find both files and pack them.
    QFile::remove(m_base + u".CNT"_qs);
    write(u".PAT"_qs, patFile(1));
    EXPECT_EQ(pack(), 0);
    EXPECT_FALSE(QFile::exists(m_hcd));
}

// Replaces only the PAT and checks that the other parts, the dates and the texts come through the
// rebuild.
TEST_F(MachineFileSet, ReplacingAPartKeepsTheRestAndTheWorkTables) {
    const Bytes cnt = pellokCnt(2, 1);
    write(u".CNT"_qs, cnt);
    write(u".PAT"_qs, patFile(1));
    WorkParamBlock block;
    InitWorkBlock(block);
    block.words[2000] = 0x4242;  // beyond the older layout
    write(u".WOK"_qs, block.ToBytes());
    m_info.texts = {u"Factory"_qs, u"M-3"_qs, u"third"_qs, QString(), QString()};
    ASSERT_EQ(pack(), 1);
    const tagHcdSummaryInfo before = summary();

    // Seed 9 in place of 1 changes each byte from the sixth on but keeps the length.
    const Bytes newPat = patFile(9);
    tagDataBufferInfo replacement;
    ASSERT_TRUE(replacement.Alloc(static_cast<std::uint32_t>(newPat.size()), newPat.data()));
    ASSERT_EQ(CCompileImpl::CF_4(m_hcd, 2, replacement, m_build), 1);

    EXPECT_EQ(part(2), newPat);
    EXPECT_EQ(part(1), cnt);
    const tagHcdSummaryInfo after = summary();
    EXPECT_EQ(after.creationDate, before.creationDate);
    EXPECT_EQ(after.creationTime, before.creationTime);
    EXPECT_EQ(after.texts, before.texts);
    // The rebuild counts as one more modification, while the creation date and time stay.
    EXPECT_EQ(after.modificationCount, before.modificationCount + 1);
    EXPECT_EQ(after.cntPageCount, 2u);

    std::vector<std::uint8_t> file;
    ASSERT_EQ(OpenHcdFile(m_hcd, file), HcdOpenStatus::Opened);
    tagHcdBufferInfo parts;
    // The block form is asked for because word 2000 has no place in the older layout. It is kept
    // only if the replacement also carried the work parameters as a block.
    ASSERT_TRUE(ReadHcdParts(file, parts, HcdWorkPartForm::Block));
    const std::optional<WorkParamBlock> kept = WorkParamBlock::FromBytes(parts.parts[2].bytes());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->words[2000], 0x4242);
}

TEST_F(MachineFileSet, NumbersThatNameNoReplaceablePartLeaveTheFileAlone) {
    write(u".CNT"_qs, pellokCnt(2, 1));
    write(u".PAT"_qs, patFile(1));
    ASSERT_EQ(pack(), 1);
    const QByteArray original = hcdBytes();
    tagDataBufferInfo replacement;
    // The part itself has content, so the number is what gets the call refused.
    ASSERT_TRUE(replacement.Alloc(8));
    // 3 is the header's thumbnail, and 65539 is 65536 + 3, which would turn into 3 if it were cut
    // to 16 bits. The others are neither in the table of plain parts nor one of the work parameter
    // numbers 5 and 8.
    for (const std::uint32_t number : {0u, 3u, 9u, 10u, 11u, 14u, 65539u}) {
        EXPECT_EQ(CCompileImpl::CF_4(m_hcd, number, replacement, m_build), 0) << number;
        EXPECT_EQ(hcdBytes(), original) << number;
    }
}

// Replaces a CNT in the compiler's layout with one whose header is useless, so that each header
// value checked must come from the pages, from the old file or from a fresh header.
TEST_F(MachineFileSet, ANewCntPartIsCountedIntoAFreshHeader) {
    write(u".CNT"_qs, compilerCnt(2));
    write(u".PAT"_qs, patFile(1));
    ASSERT_EQ(pack(2), 1);

    // One header block and three pages.
    Bytes cnt(4 * CntPageBytes, 0);
    std::fill_n(cnt.begin(), CntPageBytes, std::uint8_t{0xEE});  // stale header record
    tagCntDataPage first;
    first.SetYarnMask(1, 0b01);
    // Page 1 uses the first carrier and page 3 the second. Page 2 is left all zero on purpose, to
    // be counted as empty.
    first.SetActionKind(1, true, 1);
    tagCntDataPage third;
    third.SetYarnMask(2, 0b10);
    third.SetCamCode(2, false, 1);
    for (const auto& [number, page] : {std::pair{1u, &first}, {3u, &third}}) {
        // Page n goes to n * CntPageBytes, behind the header block.
        std::copy(page->image().begin(), page->image().end(),
                  cnt.begin() + static_cast<std::ptrdiff_t>(number * CntPageBytes));
    }
    tagDataBufferInfo replacement;
    ASSERT_TRUE(replacement.Alloc(static_cast<std::uint32_t>(cnt.size()), cnt.data()));
    ASSERT_EQ(CCompileImpl::CF_4(m_hcd, 1, replacement, m_build), 1);

    const Bytes stored = part(1);
    ASSERT_EQ(stored.size(), cnt.size());
    // Only the header block may differ from what was given.
    EXPECT_TRUE(std::equal(cnt.begin() + CntPageBytes, cnt.end(), stored.begin() + CntPageBytes));
    const tagCntFileHeader header = tagCntFileHeader::Read(stored);
    // Comparing with a newly initialised header spares the test from fixing the value of field 0.
    tagCntFileHeader fresh;
    fresh.Init();
    EXPECT_EQ(header[0], fresh[0]);
    EXPECT_EQ(header[2], 2u);
    EXPECT_EQ(header[3], 3u);
    EXPECT_EQ(header[4], 1u);     // page 2 is empty
    EXPECT_EQ(header[5], 2u);     // two carriers
    // Pages 1 and 3 are both odd, so masks 0b01 and 0b10 join to 0b11 here and the next field
    // stays 0.
    EXPECT_EQ(header[6], 0b11u);  // both first used on odd pages
    EXPECT_EQ(header[7], 0u);
    // Values the pages cannot tell come back from the old file.
    EXPECT_EQ(header[8], 0x11u);
    EXPECT_EQ(header[9], 0x22u);
    EXPECT_EQ(header[12], 22u);
    EXPECT_EQ(header[15], 0u);
    EXPECT_EQ(header[22], 40u);
    EXPECT_EQ(header[23], 30u);
    // The old part had 5 here, but this field is not among the values carried over from the old
    // file.
    EXPECT_EQ(header[11], 0u);
    // The rest of the header block must be cleared too, with no 0xEE left behind the header
    // values.
    EXPECT_TRUE(std::all_of(stored.begin() + CntHeaderBytes, stored.begin() + CntPageBytes,
                            [](std::uint8_t b) { return b == 0; }));

    // The header of the HCD file must agree with the recounted CNT header: three pages where the
    // old file had two.
    const tagHcdSummaryInfo read = summary();
    EXPECT_EQ(read.cntPageCount, 3u);
    EXPECT_EQ(read.value620, 2u);
    EXPECT_EQ(read.value632, 1u);
    EXPECT_EQ(read.value636, 0b11u);

    // 100 bytes do not fill one page, so there is no room for a header and the part is refused.
    tagDataBufferInfo tooShort;
    ASSERT_TRUE(tooShort.Alloc(100));
    EXPECT_EQ(CCompileImpl::CF_4(m_hcd, 1, tooShort, m_build), 0);
}

// Which layout applies is decided by the CNT already in the file, so here the new part must be
// stored without a recounted header.
TEST_F(MachineFileSet, ANewCntPartOfTheProgramsFileSetKeepsItsLayout) {
    write(u".CNT"_qs, pellokCnt(2, 1));
    write(u".PAT"_qs, patFile(1));
    ASSERT_EQ(pack(), 1);

    // Seven records of 128 bytes make 896. At that length the part would pass the size check of
    // the header refresh, which would then overwrite its start.
    const Bytes cnt = pellokCnt(6, 0);  // more than one 580-byte record
    tagDataBufferInfo replacement;
    ASSERT_TRUE(replacement.Alloc(static_cast<std::uint32_t>(cnt.size()), cnt.data()));
    ASSERT_EQ(CCompileImpl::CF_4(m_hcd, 1, replacement, m_build), 1);

    EXPECT_EQ(part(1), cnt);
    EXPECT_EQ(summary().cntPageCount, 6u);
    // The packed file had 1 here, so 0 shows that the value was read again from the new part.
    EXPECT_EQ(header().machineInfo163, 0u);
}

// Replaces the work parameters first as a block and then in sectioned form, with different first
// words to tell which one is read.
TEST_F(MachineFileSet, WorkParametersGoInInTheFormTheyAreGiven) {
    write(u".CNT"_qs, pellokCnt(2, 1));
    write(u".PAT"_qs, patFile(1));
    ASSERT_EQ(pack(), 1);

    WorkParamBlock block;
    InitWorkBlock(block);
    block.words[0] = 0x0102;
    block.words[2000] = 0x4343;
    const WorkBytes blockBytes = block.ToBytes();
    tagDataBufferInfo given;
    ASSERT_TRUE(given.Alloc(static_cast<std::uint32_t>(blockBytes.size()), blockBytes.data()));
    ASSERT_EQ(CCompileImpl::CF_4(m_hcd, 5, given, m_build), 1);

    std::vector<std::uint8_t> file;
    ASSERT_EQ(OpenHcdFile(m_hcd, file), HcdOpenStatus::Opened);
    tagHcdBufferInfo parts;
    ASSERT_TRUE(ReadHcdParts(file, parts, HcdWorkPartForm::Block));
    EXPECT_EQ(HeldBytes(parts.parts[2]), blockBytes);
    // Slot 17 is the sectioned form, which is dropped when a block goes in.
    EXPECT_TRUE(parts.parts[17].IsEmpty());

    // The sectioned form of an older layout, kept by the build flag, is what
    // the work parameters are read from first.
    block.words[0] = 0x0A0B;
    // The sectioned form is reached in two steps, from the block to the older layout and from
    // there to sections.
    WorkBytes older = block.ToBytes();
    OlderFromWorkBlock(older);
    WorkBytes sectioned;
    SectionedFromOlder(older, sectioned);
    ASSERT_TRUE(given.Alloc(static_cast<std::uint32_t>(sectioned.size()), sectioned.data()));
    // Must be set before the replacement, as the rebuild takes the flag from this record.
    m_build.keepSectioned = 1;
    ASSERT_EQ(CCompileImpl::CF_4(m_hcd, 8, given, m_build), 1);
    tagDataBufferInfo storedSectioned;
    tagDataBufferInfo storedBlock;
    ASSERT_EQ(CCompileImpl::CF_5(m_hcd, 8, storedSectioned), 1);
    ASSERT_EQ(CCompileImpl::CF_5(m_hcd, 5, storedBlock), 1);
    tagWorkParamData data;
    ASSERT_EQ(CCompileImpl::CF_A(storedSectioned, storedBlock, data), 1);
    EXPECT_EQ(data.firstTable[0], 0x0A0B);

    tagWorkParamData fromBlock;
    // `parts` was read before the second replacement, so its block still has 0x0102 as its first
    // word.
    ASSERT_EQ(CCompileImpl::CF_A(tagDataBufferInfo{}, parts.parts[2], fromBlock), 1);
    EXPECT_EQ(fromBlock.firstTable[0], 0x0102);
    // With neither form there is nothing to read from.
    EXPECT_EQ(CCompileImpl::CF_A(tagDataBufferInfo{}, tagDataBufferInfo{}, fromBlock), 0);
}

// Passes the summary and the texts through fixed-size character arrays, where a text that fills
// its field has no terminator.
TEST_F(MachineFileSet, SummaryAndTextsThroughThePlainRecord) {
    write(u".CNT"_qs, pellokCnt(2, 1));
    write(u".PAT"_qs, patFile(1));
    m_info.texts = {QString(32, u'A'), QString(16, u'B'), u"third"_qs, u"fourth"_qs, u"fifth"_qs};
    ASSERT_EQ(pack(3), 1);

    tagHcdSummaryRecord record;
    // A known filler in every byte lets the test see which characters the call left alone: an
    // untouched one reads 0x7777.
    std::fill_n(reinterpret_cast<std::uint8_t*>(&record), sizeof record, std::uint8_t{0x77});
    const std::u16string path = m_hcd.toStdU16String();
    ASSERT_EQ(CP_1(path.c_str(), &record), 1);
    EXPECT_EQ(QString::fromUtf16(record.text1, 32), QString(32, u'A'));
    EXPECT_EQ(record.text1[32], 0x7777);  // no terminator written
    EXPECT_EQ(QString::fromUtf16(record.text2, 16), QString(16, u'B'));
    EXPECT_EQ(QString::fromUtf16(record.text3, 5), u"third"_qs);
    EXPECT_EQ(record.values[4], 3u);  // knitting systems
    EXPECT_EQ(record.values[6], 2u);  // CNT pages
    EXPECT_EQ(record.values[8], 10u);

    // Texts 3 to 5 go back; a full array without a terminator ends at its end.
    record = tagHcdSummaryRecord{};
    std::fill(std::begin(record.text3), std::end(record.text3), u'C');
    std::copy_n(u"four", 4, record.text4);
    ASSERT_EQ(CP_2(path.c_str(), &record), 1);
    const tagHcdSummaryInfo read = summary();
    EXPECT_EQ(read.texts[2], QString(32, u'C'));  // the header field holds 32
    EXPECT_EQ(read.texts[3], u"four"_qs);
    EXPECT_EQ(read.texts[4], u"fifth"_qs);  // an empty text leaves its field
    // Packing starts the count at 0, and the change of texts adds one.
    EXPECT_EQ(read.modificationCount, 1);

    EXPECT_EQ(CP_1(nullptr, &record), 0);
    EXPECT_EQ(CP_2(path.c_str(), nullptr), 0);
}

// Gives each reading call a file that is present but not an HCD file, and checks that buffers come
// back empty.
TEST_F(MachineFileSet, FilesThatDoNotOpenGiveNothing) {
    write(u".HCD"_qs, Bytes(7000, 0x01));
    tagHcdBufferInfo parts;
    // Slot 0 is filled beforehand, so the test can tell an emptied set from one that was simply
    // not touched.
    ASSERT_TRUE(parts.parts[0].Alloc(4));
    EXPECT_EQ(CCompileImpl::CF_5(m_hcd, parts, 1, nullptr), 0);
    EXPECT_TRUE(parts.parts[0].IsEmpty());
    tagDataBufferInfo one;
    EXPECT_EQ(CCompileImpl::CF_5(m_hcd, 1, one), 0);
    EXPECT_TRUE(one.IsEmpty());
    EXPECT_EQ(CCompileImpl::CF_6(m_hcd), 0);
    EXPECT_EQ(CCompileImpl::CF_6(m_base + u".missing.HCD"_qs), 0);
    tagHcdSummaryInfo summary;
    EXPECT_EQ(CCompileImpl::CF_3(m_hcd, summary), 0);
}
