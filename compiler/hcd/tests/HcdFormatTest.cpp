/*
 * Pins the byte format of the machine file piece by piece: header, directory, part records,
 * calendar numbers, text fields and the checks on a whole file. Layout tests give each field a
 * recognisable value, encode the structure and look the bytes up at fixed offsets, then decode
 * them to get the structure back. The offset tables matter because a round trip alone would not
 * notice two fields swapped in both directions. Record tests pack a part under a key block, undo
 * the scrambling to look inside, and read it back. Refusal tests damage one thing at a time,
 * renewing the file sum where another check is meant to catch the damage.
 */
#include "compiler/compression/WordSum.h"
#include "compiler/hcd/HcdCalendar.h"
#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdLayout.h"
#include "compiler/hcd/HcdPartRecord.h"
#include "compiler/hcd/HcdPartTypes.h"
#include "compiler/hcd/HcdRecords.h"
#include "compiler/hcd/HcdText.h"
#include "compiler/tests/HcdTestFile.h"
#include "compiler/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <random>
#include <span>
#include <vector>

using namespace compile;

namespace {

// Puts a little-endian number together from its highest byte down: 56 45 4B 48 gives 0x484B4556.
// It does not use the code under test. The result has 64 bits, so `width` may be at most 8.
std::uint64_t valueAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    // The decrement in the condition lets an unsigned index run down to 0 and stop without
    // wrapping inside the body.
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

// One expected number: `width` bytes from `offset`, read as little-endian. A wide entry with value
// 0 also serves to check a gap.
struct FieldAt {
    std::size_t offset;
    std::size_t width;
    std::uint64_t value;
};

void expectFields(std::span<const std::uint8_t> bytes, std::span<const FieldAt> fields) {
    for (const FieldAt& field : fields) {
        // Adds the offset to a failure message, as the check itself would only show two numbers.
        SCOPED_TRACE(field.offset);
        EXPECT_EQ(valueAt(bytes, field.offset, field.width), field.value);
    }
}

}  // namespace

TEST(HcdRecords, HeaderFieldsStandAtTheirOffsets) {
    tagHcdHeader h;
    h.fileLength = 0x11223344;
    h.creationDay = 45457;
    h.creationSeconds = 43210;
    // The low digits repeat the offset in decimal, here 20, so a misplaced field names the place
    // it belongs to.
    h.pickVariant = 0xA0000020;
    h.hiddenCopyVariant = 0xA0000024;
    h.firstCipherVariant = 0xA0000028;
    h.chainVariant = 0xA000002C;
    h.machineInfo18 = 0xB0000040;
    h.machineInfo19 = 0xB0000044;
    // Setting the first or last word of a text pins where the field lies. The last word of text2
    // is at 142, so its 16 words start at 142 - 30 = 112, right behind text1.
    h.text1[0] = 0x0041;
    h.text2[15] = 0x0042;
    h.text3[0] = 0x0043;
    h.text4[0] = 0x0044;
    h.text5[135] = 0x0045;
    h.lastWriteDate = 20240615;
    h.lastWriteTime = 123456;
    h.modificationCount = 0x0102;
    h.fileLengthCopy = 0x55667788;
    h.keyAreaA[0] = 0xA1A0;
    h.knittingSystems = 3;
    // From here the low hex digits are the offset itself: 0x264 is 612.
    h.machineInfo1 = 0xC0000264;
    h.cntPageCount = 0xC0000268;
    h.machineInfo157 = 0xC000026C;
    h.firstPatWord = 0xC0000270;
    h.secondPatWord = 0xC0000274;
    h.machineInfo158 = 0xC0000278;
    h.machineInfo159 = 0xC000027C;
    h.machineInfo160 = 0xC0000280;
    h.machineInfo26And27 = 0x001A001B;
    h.machineInfo162 = 0xC000028C;
    // The two flags together must read 3 at offset 656, so they take up the two lowest bits.
    h.partFlags = HcdHasSavPart | HcdHasSectionedWorkParameters;
    h.machineInfo163 = 0xC0000294;
    h.machineInfo169And170 = 0x00A900AA;
    // The height is stored before the width, at 672 and 674; unequal values make a swap visible.
    h.thumbnailHeight = 32;
    h.thumbnailWidth = 64;
    h.machineInfo20 = 0xC00002C0;
    // The last elements prove the lengths: keyAreaB ends at 752, keyAreaC at 880, keyAreaD at 1392
    // and the thumbnail at 5488, each where the next field begins.
    h.keyAreaB[7] = 0xB7B6;
    h.keyAreaC[63] = 0xC3C2;
    h.keyAreaD[255] = 0xD5D4;
    h.thumbnail[0] = 0x77;
    h.thumbnail[4095] = 0x78;
    h.trailingWords[5] = 0xE5E4;

    const HcdHeaderBytes bytes = EncodeHcdHeader(h);
    // Some rows have no assignment above, for example those at 0, 8, 36, 648 and 668: they pin
    // what a header with default values writes. The last row is the header sum, which covers the
    // 5500 bytes before it.
    const FieldAt fields[] = {
        {0, 4, 0x484B4556},  // "VEKH"
        {4, 4, 0x11223344},
        {8, 4, 0x01020111},
        {12, 4, 45457},
        {16, 4, 43210},
        {20, 4, 0xA0000020},
        {24, 4, 0xA0000024},
        {28, 4, 0xA0000028},
        {32, 4, 0xA000002C},
        {36, 4, 0x01010109},
        {40, 4, 0xB0000040},
        {44, 4, 0xB0000044},
        {48, 2, 0x0041},
        {110, 4, 0},
        {142, 2, 0x0042},
        {144, 2, 0x0043},
        {208, 2, 0x0044},
        {240 + 270, 2, 0x0045},
        {512, 4, 20240615},
        {516, 4, 123456},
        {520, 2, 0x0102},
        {522, 2, 0},
        {524, 4, 0x55667788},
        {592, 2, 0xA1A0},
        {608, 4, 3},
        {612, 4, 0xC0000264},
        {616, 4, 0xC0000268},
        {620, 4, 0xC000026C},
        {624, 4, 0xC0000270},
        {628, 4, 0xC0000274},
        {632, 4, 0xC0000278},
        {636, 4, 0xC000027C},
        {640, 4, 0xC0000280},
        {644, 4, 0x001A001B},
        {648, 4, 0xFFFFFFFF},
        {652, 4, 0xC000028C},
        {656, 4, 3},
        {660, 4, 0xC0000294},
        {664, 4, 0x00A900AA},
        {668, 4, 0xFFFFFFFF},
        {672, 2, 32},
        {674, 2, 64},
        {704, 4, 0xC00002C0},
        {750, 2, 0xB7B6},
        {878, 2, 0xC3C2},
        {1390, 2, 0xD5D4},
        {1392, 1, 0x77},
        {5487, 1, 0x78},
        {5498, 2, 0xE5E4},
        {5500, 4, WordSum(std::span(bytes).first(5500))},
    };
    expectFields(bytes, fields);
    EXPECT_EQ(DecodeHcdHeader(bytes), h);
}

TEST(HcdRecords, EveryHeaderByteSurvivesAReadAndAWrite) {
    // Any 5504 bytes read and written again come back as they were, the sum
    // aside: no byte of the header falls between two fields.
    std::vector<std::uint8_t> bytes = RandomBytes(HcdHeaderSize, 7);
    const auto header = std::span(bytes).first<HcdHeaderSize>();
    const HcdHeaderBytes written = EncodeHcdHeader(DecodeHcdHeader(header));
    // The last four bytes are left out because encoding computes the sum anew, and random bytes do
    // not carry a matching one.
    EXPECT_TRUE(std::equal(written.begin(), written.begin() + 5500, bytes.begin()));
}

TEST(HcdRecords, DirectoryAndPartHeadLayout) {
    tagHcdDirectory directory;
    // The first record follows the header and the directory, 5504 + 1044 = 6548, and the second
    // follows the first, 6548 + 44 = 6592.
    directory.entries[0] = {.partType = 1,
                            .scrambleStart = 31,
                            .recordOffset = 6548,
                            .scrambleVariant = HCD_VARIANT_2,
                            .recordSize = 44,
                            .method = MethodZlib};
    directory.entries[1] = {.partType = 50,
                            .scrambleStart = 0,
                            .recordOffset = 6592,
                            .scrambleVariant = HCD_VARIANT_3,
                            .recordSize = 36,
                            .method = MethodLzo};
    const HcdDirectoryBytes bytes = EncodeHcdDirectory(directory);
    // Entries take 32 bytes each and start at 16, so the second is at 48, and 32 of them end at
    // 1040, where the sum over everything before it stands.
    const FieldAt fields[] = {
        {0, 4, 32},          {4, 8, 0},     {12, 4, 0},
        {16, 2, 1},          {18, 2, 31},   {20, 4, 6548},
        {24, 4, 0x01010209}, {28, 4, 44},   {32, 8, 0},
        {40, 2, 1},          {42, 6, 0},    {48, 2, 50},
        {50, 2, 0},          {52, 4, 6592}, {56, 4, 0x01010309},
        {60, 4, 36},         {72, 2, 2},    {1040, 4, WordSum(std::span(bytes).first(1040))},
    };
    expectFields(bytes, fields);
    // Two entries end at 16 + 2 * 32 = 80; the unused ones after them must be written as zeros.
    EXPECT_TRUE(std::all_of(bytes.begin() + 80, bytes.begin() + 1040,
                            [](std::uint8_t b) { return b == 0; }));
    // A single entry can also be decoded alone from its 32 bytes.
    EXPECT_EQ(DecodeHcdPartEntry(std::span(bytes).subspan(48).first<32>()), directory.entries[1]);

    const HcdPartHead head{.storedLength = 7,
                           .partId = HcdPartIdWorkParameters,
                           .uncompressedSize = 5472,
                           .kind = 1,
                           .width = 0x1234,
                           .height = 0x5678};
    const HcdPartHeadBytes headBytes = EncodeHcdPartHead(head);
    // The stored length of 7 and the unpacked size of 5472 are separate numbers in the head. The
    // gaps between the fields are checked to be zero.
    const FieldAt headFields[] = {{0, 4, 7},       {4, 4, 0x50000020}, {8, 4, 5472},
                                  {12, 8, 0},      {20, 4, 0},         {24, 2, 1},
                                  {26, 2, 0x1234}, {28, 2, 0x5678},    {30, 2, 0}};
    expectFields(headBytes, headFields);
    EXPECT_EQ(DecodeHcdPartHead(headBytes), head);
}

TEST(HcdPartTypes, DirectoryOrderIdsAndSinglePartNumbers) {
    ASSERT_EQ(HcdPartTypes.size(), 22u);
    // The order of the table counts as well as its content: the first three places belong to types
    // 1, 2 and 3, and type 50 comes last.
    EXPECT_EQ(HcdPartTypes[0].partType, 1);
    EXPECT_EQ(HcdPartTypes[1].partType, 2);
    EXPECT_EQ(HcdPartTypes[2].partType, 3);
    EXPECT_EQ(HcdPartTypes[21].partType, 50);
    EXPECT_EQ(FindHcdPartType(3)->partId, 0x50000020u);
    EXPECT_EQ(FindHcdPartType(50)->partId, 0x50000010u);
    EXPECT_FALSE(FindHcdPartType(19));
    EXPECT_FALSE(FindHcdPartType(0));
    // Pairs of single part number and directory type. Number 3 is missing because that part is the
    // thumbnail in the header, which has no directory record; it is refused below together with 0
    // and 14.
    const std::pair<std::uint16_t, std::uint16_t> numbers[] = {
        {1, 1},  {2, 2},  {4, 15}, {5, 3},   {6, 50},  {7, 4},
        {8, 18}, {9, 21}, {10, 7}, {11, 14}, {12, 22}, {13, 23}};
    for (const auto& [number, type] : numbers) {
        EXPECT_EQ(HcdPartTypeOfSinglePart(number), type) << number;
    }
    EXPECT_FALSE(HcdPartTypeOfSinglePart(HcdHeaderThumbnailPart));
    EXPECT_FALSE(HcdPartTypeOfSinglePart(0));
    EXPECT_FALSE(HcdPartTypeOfSinglePart(14));
}

TEST(HcdCalendar, DayNumbersBothWays) {
    // Day 1 is 1 January 1900. The hundred years to the end of 1999 have 24 leap days, so 19991231
    // is 100 * 365 + 24 = 36524, and 29 February 2000 comes 31 + 29 = 60 days later.
    const std::pair<std::uint32_t, std::uint32_t> days[] = {
        {19000101, 1},     {19000228, 59},    {19000301, 60},  // 1900 is no leap year
        {19040301, 1521},  {19991231, 36524}, {20000229, 36584},
        {20000301, 36585}, {20240615, 45457},
    };
    for (const auto& [date, day] : days) {
        EXPECT_EQ(HcdDayNumber(date), day) << date;
        EXPECT_EQ(HcdDateOfDayNumber(day), date) << day;
    }
    // Dates before 1900 and a zero date give day 0, but day 0 reads as the first date of the
    // calendar, so 0 does not survive the way there and back.
    EXPECT_EQ(HcdDayNumber(18991231), 0u);
    EXPECT_EQ(HcdDayNumber(0), 0u);
    EXPECT_EQ(HcdDateOfDayNumber(0), 19000101u);

    // Every day of three centuries reads back as the next date.
    std::uint32_t previous = 19000101;
    // The upper bound reaches the year 2201, so the loop passes 2100 and 2200, which are no leap
    // years. Rising dates that also convert back mean that no two days share a date.
    for (std::uint32_t day = 2; day < 110000; ++day) {
        const std::uint32_t date = HcdDateOfDayNumber(day);
        ASSERT_GT(date, previous) << day;
        ASSERT_EQ(HcdDayNumber(date), day) << date;
        previous = date;
    }
}

TEST(HcdCalendar, TimesBothWays) {
    // Times are decimal hhmmss numbers: 235959 is 23 * 3600 + 59 * 60 + 59 = 86399 seconds.
    const std::pair<std::uint32_t, std::uint32_t> times[] = {
        {0, 0}, {1, 1}, {100, 60}, {10000, 3600}, {120000, 43200}, {235959, 86399}};
    for (const auto& [time, seconds] : times) {
        EXPECT_EQ(HcdSecondsOfTime(time), seconds) << time;
        EXPECT_EQ(HcdTimeOfSeconds(seconds), time) << seconds;
    }
}

TEST(HcdText, CodePageBytesInLowBytes) {
    HcdTextField<16> field{};
    // Filled with junk first, so the comparison proves that writing also zeroes the words behind
    // the text.
    field.fill(0x7777);
    ASSERT_TRUE(WriteHcdText(field, u"A中"));
    // One word holds one code-page byte, not one character: the letter takes one word and the
    // Chinese character two.
    const HcdTextField<16> expected{0x41, 0xD6, 0xD0};
    EXPECT_EQ(field, expected);
    EXPECT_EQ(ReadHcdText(field), u"A中"_qs);

    // An empty text and one the code page cannot hold leave the field alone.
    EXPECT_TRUE(WriteHcdText(field, u""));
    // The letter in front could be encoded, yet nothing of the text is written, so the whole
    // conversion has to succeed before the field is touched. Only this case counts as a failure;
    // an empty text returns true.
    EXPECT_FALSE(WriteHcdText(field, u"A\U0001F600"));
    EXPECT_EQ(field, expected);

    // Reading stops at the first zero low byte and ignores high bytes.
    const HcdTextField<6> stored{0x1241, 0x0042, 0x0000, 0x0043};
    // 0x1241 reads as "A" because its high byte is ignored, and the zero in the third word hides
    // the 0x0043 behind it.
    EXPECT_EQ(ReadHcdText(stored), u"AB"_qs);
}

TEST(HcdText, LongTextsAreCutAtWholeCharacters) {
    HcdTextField<4> field{};
    ASSERT_TRUE(WriteHcdText(field, u"ABCDE"));
    // A text that fills the field has no terminator, so reading has to stop at the end of the
    // field as well as at a zero.
    EXPECT_EQ(ReadHcdText(field), u"ABCD"_qs);
    // "A中文": 5 bytes; the second double-byte character does not fit whole.
    ASSERT_TRUE(WriteHcdText(field, u"A中文"));
    // The fourth word could hold only the first half of the second Chinese character, so it is set
    // to zero.
    const HcdTextField<4> cut{0x41, 0xD6, 0xD0, 0};
    EXPECT_EQ(field, cut);
    EXPECT_EQ(ReadHcdText(field), u"A中"_qs);
}

TEST(HcdFrame, PathSuffix) {
    EXPECT_TRUE(HasHcdSuffix(u"a.HCD"));
    EXPECT_TRUE(HasHcdSuffix(u"/tmp/pattern.hcd"));
    EXPECT_TRUE(HasHcdSuffix(u"x.Hcd"));
    // A name made of the suffix alone is refused; something must stand before the dot.
    EXPECT_FALSE(HasHcdSuffix(u".HCD"));
    EXPECT_FALSE(HasHcdSuffix(u"a.HCD.bak"));
    EXPECT_FALSE(HasHcdSuffix(u"aHCD"));
    EXPECT_FALSE(HasHcdSuffix(u""));
}

TEST(HcdFrame, ChecksOfAWholeFile) {
    const std::vector<HcdTestPart> parts = mandatoryParts();
    const HcdTestFile made = makeHcdTestFile(parts);
    const std::vector<std::uint8_t>& good = made.bytes;
    // The first part has 7 bytes padded to 8, the second is empty but still takes a 36-byte
    // record, and the third has 64. The total is 6732 bytes.
    ASSERT_EQ(good.size(), 5504u + 1044 + (8 + 36) + (0 + 36) + (64 + 36) + 4);
    EXPECT_EQ(CheckHcdFrame(good), HcdFrameCheck::Valid);

    // Each change works on a fresh copy, so the damage of one case does not reach the next.
    const auto changed = [&good](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return CheckHcdFrame(bytes);
    };
    EXPECT_EQ(changed([](Bytes& b) { b.resize(HcdMinimumFileSize - 1); }), HcdFrameCheck::TooShort);
    EXPECT_EQ(changed([](Bytes& b) { b.clear(); }), HcdFrameCheck::TooShort);
    // Losing a byte upsets the file sum too, but the length is what must be reported, so that
    // check comes before the sum.
    EXPECT_EQ(changed([](Bytes& b) { b.pop_back(); }), HcdFrameCheck::LengthMismatch);
    EXPECT_EQ(changed([](Bytes& b) { b.push_back(0); }), HcdFrameCheck::LengthMismatch);
    // Either length field suffices; the file sum is made to match each time.
    EXPECT_EQ(changed([](Bytes& b) {
                  b[524] ^= 1;
                  StoreHcdFileSum(b);
              }),
              HcdFrameCheck::Valid);
    // The first length field is wrong here and the copy at 524 is right, the reverse of the case
    // before.
    EXPECT_EQ(changed([](Bytes& b) {
                  b[4] ^= 1;
                  StoreHcdFileSum(b);
              }),
              HcdFrameCheck::Valid);
    EXPECT_EQ(changed([](Bytes& b) {
                  b[4] ^= 1;
                  b[524] ^= 1;
                  StoreHcdFileSum(b);
              }),
              HcdFrameCheck::LengthMismatch);
    EXPECT_EQ(changed([](Bytes& b) {
                  b[3] = 'X';
                  StoreHcdFileSum(b);
              }),
              HcdFrameCheck::BadMagic);
    // The header sum and the version are not checked.
    EXPECT_EQ(changed([](Bytes& b) {
                  // Byte 8 belongs to the version and byte 5500 to the header sum.
                  b[8] ^= 0x40;
                  b[5500] ^= 0x40;
                  StoreHcdFileSum(b);
              }),
              HcdFrameCheck::Valid);
    // No sum is renewed in these cases. The places lie in the version, in the directory, in the
    // last byte before the file sum and in the sum itself, so a change anywhere along the file is
    // noticed.
    for (const std::size_t at :
         {std::size_t{9}, std::size_t{6000}, good.size() - 1 - 4, good.size() - 1}) {
        EXPECT_EQ(changed([at](Bytes& b) { b[at] ^= 0x10; }), HcdFrameCheck::BadFileSum) << at;
    }

    // What a modification does: new text, fresh header sum and file sum.
    tagHcdHeader header = made.header;
    ASSERT_TRUE(WriteHcdText(header.text3, u"changed"));
    std::vector<std::uint8_t> modified = good;
    // Writes the changed header into the copy and renews both sums; the part records are not
    // touched.
    resealHeader(modified, header);
    EXPECT_EQ(CheckHcdFrame(modified), HcdFrameCheck::Valid);
}

TEST(HcdPartRecord, OddPartIsPaddedAndItsSumCoversThePadding) {
    const HcdKeyBlock key = makeHcdTestFile(mandatoryParts()).keyBlock;
    tagDataBufferInfo part;
    const std::uint8_t data[] = {0xFF, 0xFE, 0xFD, 0xFC, 0xFB};
    part.data = std::make_unique<std::uint8_t[]>(5);
    std::copy(std::begin(data), std::end(data), part.data.get());
    part.length = 5;
    part.size = 5;
    part.kind = KindGrid;
    // The record keeps just 16 bits of the width, so 0x10005 is stored, and later read back, as 5.
    part.width = 0x10005;
    part.height = 1;

    // The 5 data bytes are padded to 8, and a 32-byte head and a 4-byte sum are added, which makes
    // 8 + 36 = 44.
    const std::optional<HcdPackedPart> packed =
        PackHcdPartRecord(part, 4, 7000, {.start = 9, .variant = HCD_VARIANT_3}, key);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->entry, (tagHcdPartEntry{.partType = 4,
                                              .scrambleStart = 9,
                                              .recordOffset = 7000,
                                              .scrambleVariant = HCD_VARIANT_3,
                                              .recordSize = 8 + 36,
                                              .method = MethodPlain}));
    std::vector<std::uint8_t> plain = packed->record;
    ASSERT_EQ(plain.size(), 44u);
    // Scrambling again with the same key, start and variant undoes it, so one function serves both
    // ways.
    ScrambleWords(key, 9, HCD_VARIANT_3, plain);
    // The length at 0 stays 5 although 8 bytes are stored. The first four data bytes read as
    // 0xFCFDFEFF because the lowest byte comes first, and the sum covers the head and the padded
    // data, 32 + 8 = 40 bytes.
    const FieldAt fields[] = {{0, 4, 5},           {4, 4, 0x50000000},
                              {8, 4, 5},           {24, 2, 1},
                              {26, 2, 5},          {28, 2, 1},
                              {32, 4, 0xFCFDFEFF}, {36, 1, 0xFB},
                              {37, 3, 0},          {40, 4, WordSum(std::span(plain).first(40))}};
    expectFields(plain, fields);

    // Read back from a file that holds the record at its offset.
    std::vector<std::uint8_t> file(7000);
    // The entry's offset counts from the start of the file, so the record has to stand behind
    // exactly 7000 bytes.
    file.insert(file.end(), packed->record.begin(), packed->record.end());
    tagDataBufferInfo read;
    ASSERT_TRUE(ReadHcdPartRecord(file, key, packed->entry, read));
    // The reader gives back the true length and drops the three padding bytes.
    ASSERT_EQ(read.length, 5u);
    EXPECT_TRUE(std::equal(std::begin(data), std::end(data), read.data.get()));
    EXPECT_EQ(read.size, 5u);
    EXPECT_EQ(read.kind, KindGrid);
    EXPECT_EQ(read.width, 5u);
    EXPECT_EQ(read.height, 1u);
}

TEST(HcdPartRecord, CompressedAndEmptyPartsRoundTrip) {
    const HcdKeyBlock key = makeHcdTestFile(mandatoryParts()).keyBlock;
    tagDataBufferInfo compressed;
    // The twelve zero bytes need not be a real compressed stream, since packing and reading carry
    // them without unpacking.
    compressed.data = std::make_unique<std::uint8_t[]>(12);
    compressed.length = 12;
    compressed.size = 5472;
    compressed.method = MethodLzo;
    tagDataBufferInfo empty;
    for (tagDataBufferInfo* part : {&compressed, &empty}) {
        const std::optional<HcdPackedPart> packed =
            PackHcdPartRecord(*part, 3, 0, RandomHcdPartScramble(), key);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->entry.method, part->method);
        tagDataBufferInfo read;
        // The record was packed for offset 0, so it can stand in for the whole file.
        ASSERT_TRUE(ReadHcdPartRecord(packed->record, key, packed->entry, read));
        EXPECT_EQ(read.length, part->length);
        EXPECT_EQ(read.size, part->size);
        EXPECT_EQ(read.method, part->method);
        EXPECT_EQ(read.IsEmpty(), part->IsEmpty());
    }
}

TEST(HcdPartRecord, RefusesWhatItCannotDescribe) {
    const HcdKeyBlock key{};
    tagDataBufferInfo part;
    EXPECT_FALSE(PackHcdPartRecord(part, 19, 0, {}, key));  // no such part type
    part.length = 4;                                        // claims bytes it does not hold
    // A length without a block behind it must be refused before anything is copied from the null
    // pointer.
    EXPECT_FALSE(PackHcdPartRecord(part, 1, 0, {}, key));
}

TEST(HcdPartRecord, ReadRefusesRecordsOutsideTheFileOrWithABadSum) {
    const HcdTestFile made = makeHcdTestFile(mandatoryParts());
    const std::optional<HcdDirectoryAccess> access = OpenHcdDirectory(made.bytes);
    ASSERT_TRUE(access);
    const tagHcdPartEntry cnt = access->directory.entries[0];

    // Holds one byte beforehand so that each refusal can be shown to leave the caller's buffer as
    // it was.
    tagDataBufferInfo kept;
    kept.data = std::make_unique<std::uint8_t[]>(1);
    kept.length = 1;
    const auto refused = [&](std::span<const std::uint8_t> file, const tagHcdPartEntry& entry) {
        EXPECT_FALSE(ReadHcdPartRecord(file, access->keyBlock, entry, kept));
        EXPECT_EQ(kept.length, 1u);
    };
    tagHcdPartEntry beyond = cnt;
    // Leaves 31 bytes up to the end of the file, one fewer than the head needs.
    beyond.recordOffset = static_cast<std::uint32_t>(made.bytes.size() - 31);
    refused(made.bytes, beyond);
    // Near the top of the 32-bit range: adding the 32 bytes of the head would wrap to 0x10 and
    // seem to lie inside the file.
    beyond.recordOffset = 0xFFFFFFF0;
    refused(made.bytes, beyond);
    // The record's tail cut off.
    refused(std::span(made.bytes).first(cnt.recordOffset + cnt.recordSize - 1), cnt);

    // A head claiming the largest stored length must not wrap past the file.
    std::vector<std::uint8_t> huge = made.bytes;
    std::vector<std::uint8_t> head(huge.begin() + cnt.recordOffset,
                                   huge.begin() + cnt.recordOffset + 32);
    // The stored length sits under the scrambling, so the head is unscrambled, changed and
    // scrambled again. Rounding 0xFFFFFFFF up to a multiple of four in 32 bits would give 0, so
    // the bounds need wider arithmetic.
    ScrambleWords(access->keyBlock, cnt.scrambleStart, cnt.scrambleVariant, head);
    std::fill(head.begin(), head.begin() + 4, std::uint8_t{0xFF});
    ScrambleWords(access->keyBlock, cnt.scrambleStart, cnt.scrambleVariant, head);
    std::copy(head.begin(), head.end(), huge.begin() + cnt.recordOffset);
    refused(huge, cnt);

    std::vector<std::uint8_t> damaged = made.bytes;
    // Offset 33 is the second data byte behind the 32-byte head, so the entry and the head stay
    // right and only the part's sum fails.
    damaged[cnt.recordOffset + 33] ^= 0x01;
    refused(damaged, cnt);

    // The same entry and buffer work with the undamaged bytes, so the refusals above came from the
    // changes alone. The length is 7, without the padding byte.
    EXPECT_TRUE(ReadHcdPartRecord(made.bytes, access->keyBlock, cnt, kept));
    EXPECT_EQ(kept.length, 7u);
}
