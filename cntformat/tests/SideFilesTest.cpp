/*
 * Pins the byte layout of the side files by writing small inputs, comparing the result with
 * hand-laid bytes and reading it back. The writers for needle lines and for carrier entries can
 * refuse input, so their tests also check which FormatLimit comes back. The readers face files
 * that are cut short, too long or padded, and each format has its own rule for that. The tests
 * share no state and can run in any order.
 */
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using cntfile::Bytes;
using cntfile::FormatLimit;
using cntfile::PatLine;
using cntfile::tagCarrierPosition;
using cntfile::tagPrmData;
using cntfile::tagYtxRecord;

namespace {

TEST(PatFile, NineNeedleLinesTakeFiveBytes) {
    // Nine codes are an odd count, so the ninth ends up alone in its byte: 9 becomes 0x90 and 14
    // becomes 0xE0. The first code of a pair takes the high half.
    const std::vector<PatLine> lines{{1, 2, 3, 4, 5, 6, 7, 8, 9}, {15, 0, 0, 0, 0, 0, 0, 0, 14}};
    const auto file = cntfile::WritePatFile(9, lines);
    ASSERT_TRUE(file);
    // Header line, two lines of 5 bytes, one pad byte to an even length.
    const Bytes expected{10, 0, 2, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x90, 0xF0, 0, 0, 0, 0xE0, 0};
    EXPECT_EQ(*file, expected);

    const auto pat = cntfile::ReadPatFile(*file);
    ASSERT_TRUE(pat.has_value());
    // The file stores the width rounded up to an even 10, so the original 9 cannot be recovered.
    // The reader returns the filler half byte as a tenth code of 0.
    EXPECT_EQ(pat->width, 10);
    ASSERT_EQ(pat->lines.size(), 2u);
    EXPECT_EQ(pat->lines[0], (PatLine{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    // Line counts from 1, so Line(2) is lines[1], and both 0 and 3 fall outside a two-line file.
    ASSERT_TRUE(pat->Line(2).has_value());
    EXPECT_EQ(PatLine(pat->Line(2)->begin(), pat->Line(2)->end()), pat->lines[1]);
    EXPECT_FALSE(pat->Line(0).has_value());
    EXPECT_FALSE(pat->Line(3).has_value());
}

TEST(PatFile, ReaderLengthRule) {
    // Width 7: four bytes a line, line 1 at byte 4; two lines need 12 bytes.
    Bytes file{7, 0, 2, 0, 0xAB, 0xCD, 0xEF, 0x10, 0x01, 0x23, 0x45, 0x60};
    // Unlike the writer's output, this file carries an odd width. The reader keeps 7 codes a line
    // and drops the low half of the fourth byte, here the 0 of 0x10 and of 0x60.
    const auto pat = cntfile::ReadPatFile(file);
    ASSERT_TRUE(pat.has_value());
    EXPECT_EQ(pat->lines[0], (PatLine{0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0x1}));
    EXPECT_EQ(pat->lines[1], (PatLine{0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6}));

    // Eleven bytes are one short of the 4 + 2 * 4 needed, and the reader refuses the file instead
    // of returning the first line alone.
    file.pop_back();
    EXPECT_FALSE(cntfile::ReadPatFile(file).has_value());
    EXPECT_FALSE(cntfile::ReadPatFile(Bytes{7, 0, 0}).has_value());
    // A line count that claims far more than the file holds.
    EXPECT_FALSE(cntfile::ReadPatFile(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}).has_value());
}

TEST(PatFile, WriterLimits) {
    struct Case {
        const char* name;
        std::size_t width;
        std::vector<PatLine> lines;
        FormatLimit limit;
    };
    // Each row breaks one limit. The width 65535 comes without lines, so the width alone is
    // refused; rounded up to even it would be 65536, too large for the two-byte field.
    const Case cases[] = {
        {"narrow", 6, {PatLine(6)}, FormatLimit::PatLineTooNarrow},
        {"too wide", 65535, {}, FormatLimit::PatLineTooWide},
        {"line of another width", 8, {PatLine(8), PatLine(9)}, FormatLimit::PatLineWidthMismatch},
        {"code 16", 8, {PatLine{0, 0, 0, 16, 0, 0, 0, 0}}, FormatLimit::PatCodeTooLarge},
        {"65536 lines", 8, std::vector<PatLine>(65536, PatLine(8)), FormatLimit::PatTooManyLines},
    };
    for (const Case& c : cases) {
        const auto file = cntfile::WritePatFile(c.width, c.lines);
        // A fatal assertion, because limit() is meaningful here only once the write is known to
        // have failed.
        ASSERT_FALSE(file) << c.name;
        EXPECT_EQ(file.limit(), c.limit) << c.name;
    }
    // 65534 is the largest even width that two bytes hold, and an empty list of lines is accepted.
    EXPECT_TRUE(cntfile::WritePatFile(65534, {}));
}

TEST(PrmFile, SixtyFourRecordsAtLeast) {
    // With no records the file still has 64 zeroed records of 8 bytes, which makes 512.
    EXPECT_EQ(cntfile::WritePrmFile({}), Bytes(512, 0));

    const std::vector<tagPrmData> loops{{0x0103, 0x0208, 0x0005, 1}};
    const Bytes file = cntfile::WritePrmFile(loops);
    ASSERT_EQ(file.size(), 512u);
    // Four 16-bit fields with the low byte first: 0x0103 is stored as 3, 1.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{3, 1, 8, 2, 5, 0, 1, 0}));

    const std::vector<tagPrmData> many(65, tagPrmData{1, 2, 3, 0});
    // 64 is a minimum and not a block size: 65 records give 65 * 8 = 520 bytes.
    EXPECT_EQ(cntfile::WritePrmFile(many).size(), 520u);

    // Three stray bytes make no whole record, so 515 bytes still read as 64 records.
    Bytes withTail = file;
    withTail.insert(withTail.end(), {9, 9, 9});
    const auto read = cntfile::ReadPrmFile(withTail);
    ASSERT_EQ(read.size(), 64u);
    EXPECT_EQ(read[0], loops[0]);
    EXPECT_EQ(read[63], tagPrmData{});
}

TEST(SetFile, RecordZeroAndLength) {
    const Bytes file = cntfile::WriteSetFile(0x0135);
    ASSERT_EQ(file.size(), 8192u);
    // The argument 0x0135 lies at bytes 3 and 4, low byte first.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 16),
              (Bytes{0x13, 1, 0, 0x35, 0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(std::all_of(file.begin() + 16, file.end(), [](std::uint8_t b) { return b == 0; }));

    const auto records = cntfile::ReadSetFile(file);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->front(), (cntfile::tagSetRecord{0x13, 1, 0x0135, 1, {}}));
    // The length must match exactly; one byte less or more is refused, whereas ReadPrmFile
    // tolerates a tail.
    EXPECT_FALSE(cntfile::ReadSetFile(Bytes(8191, 0)).has_value());
    EXPECT_FALSE(cntfile::ReadSetFile(Bytes(8193, 0)).has_value());
}

TEST(YtxFile, EntryBits) {
    const auto start = tagCarrierPosition::Make(true, 5, 0x2A7);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->high, 0xD6);  // used, start, carrier 5, needle bits 8-9 = 2
    EXPECT_EQ(start->low, 0xA7);
    EXPECT_TRUE(start->IsValid());
    EXPECT_EQ(start->Carrier(), 5u);
    EXPECT_EQ(start->Needle(), 0x2A7u);

    const auto end = tagCarrierPosition::Make(false, 15, 1023);
    ASSERT_TRUE(end);
    // 0x80 for used, no start bit, 15 shifted left by 2 (0x3C) and the needle's top bits 3 add up
    // to 0xBF.
    EXPECT_EQ(end->high, 0xBF);
    EXPECT_FALSE(end->IsStart());

    // Values just past the ranges: carriers run from 1 to 15 and needles end at 1023.
    EXPECT_EQ(tagCarrierPosition::Make(true, 0, 1).limit(), FormatLimit::CarrierOutOfRange);
    EXPECT_EQ(tagCarrierPosition::Make(true, 16, 1).limit(), FormatLimit::CarrierOutOfRange);
    EXPECT_EQ(tagCarrierPosition::Make(true, 1, 1024).limit(), FormatLimit::NeedleOutOfRange);
    EXPECT_TRUE(tagCarrierPosition{}.IsSeparator());
}

TEST(YtxFile, RecordsWidenEachByte) {
    tagYtxRecord first;
    first.entries[0] = *tagCarrierPosition::Make(true, 2, 10);
    first.entries[19] = *tagCarrierPosition::Make(false, 2, 300);
    tagYtxRecord second;
    second.entries[1] = {0x12, 0x34};  // unused entry, kept as it stands

    const Bytes file = cntfile::WriteYtxFile(std::vector{first, second});
    // Two records of 20 entries with 2 bytes each, every byte widened to two: 2 * 20 * 2 * 2 =
    // 160. Entry 19 of the first record therefore starts at byte 19 * 4 = 76.
    ASSERT_EQ(file.size(), 160u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0xC8, 0, 10, 0}));
    EXPECT_EQ(Bytes(file.begin() + 76, file.begin() + 80), (Bytes{0x89, 0, 0x2C, 0}));
    EXPECT_EQ(cntfile::ReadYtxRecord(file, 0), first);
    EXPECT_EQ(cntfile::ReadYtxRecord(file, 1), second);
    EXPECT_FALSE(cntfile::ReadYtxRecord(file, 2).has_value());

    // With 159 bytes the second record lacks its last byte, so the count rounds down to 1.
    const Bytes cut(file.begin(), file.end() - 1);
    EXPECT_EQ(cntfile::YtxRecordCount(cut), 1u);
    EXPECT_FALSE(cntfile::ReadYtxRecord(cut, 1).has_value());
}

TEST(YtxFile, EntriesInThePageHighByteFirst) {
    cntfile::CntRecord page{};
    // The entries start at byte 40 of the page, two bytes apart, so entry 19 sits at 40 + 2 * 19 =
    // 78. The low two bits of 0x85 are 1, which gives needle 0x1FF.
    page[40] = 0xC4;
    page[41] = 0x07;
    page[78] = 0x85;
    page[79] = 0xFF;
    const auto record = tagYtxRecord::FromPage(page);
    EXPECT_EQ(record.entries[0], (tagCarrierPosition{0xC4, 0x07}));
    EXPECT_EQ(record.entries[19].Needle(), 0x1FFu);
}

TEST(RowDirections, PaddedTo6144Bytes) {
    const Bytes rows{1, 2, 0, 1};
    const Bytes file = cntfile::WriteRowDirections(rows);
    ASSERT_EQ(file.size(), 6144u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), rows);
    EXPECT_TRUE(std::all_of(file.begin() + 4, file.end(), [](std::uint8_t b) { return b == 0; }));

    // Padding fills up to 6144 bytes but never cuts: a full input gains nothing and 7000 rows stay
    // 7000.
    EXPECT_EQ(cntfile::WriteRowDirections(Bytes(6144, 1)).size(), 6144u);
    EXPECT_EQ(cntfile::WriteRowDirections(Bytes(7000, 2)), Bytes(7000, 2));

    // The second argument is the number of rows wanted; asking for more than the data holds yields
    // nothing, not a shorter result.
    EXPECT_EQ(cntfile::ReadRowDirections(file, 3), (Bytes{1, 2, 0}));
    EXPECT_FALSE(cntfile::ReadRowDirections(rows, 5).has_value());
}

}  // namespace
