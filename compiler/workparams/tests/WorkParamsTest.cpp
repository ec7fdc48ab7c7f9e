/*
 * Checks how work parameters are read, written and converted between the block, the older layouts,
 * the sectioned form and the record handed out. Input comes from small builders that write fields
 * one after another or from a block of defaults, and each test builds its own buffers, so no state
 * passes between tests. Golden tests compare whole buffers, and round trips feed the result of one
 * conversion into the next. Several tests of refused or partial input first plant non-zero
 * markers, so that a stray write or a missing one shows.
 */
#include "compiler/workparams/WorkParams.h"
#include "platform/support/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

using compile::OlderWorkLayout;
using compile::tagWorkParamData;
using compile::WorkBytes;
using compile::WorkParamBlock;

namespace {

// Little-endian bytes written one field at a time.
struct ByteWriter {
    WorkBytes bytes;

    ByteWriter& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ByteWriter& u16(std::uint16_t v) {
        bytes.resize(bytes.size() + 2);
        platform::storeLe16(bytes, bytes.size() - 2, v);
        return *this;
    }
    ByteWriter& u32(std::uint32_t v) {
        bytes.resize(bytes.size() + 4);
        platform::storeLe32(bytes, bytes.size() - 4, v);
        return *this;
    }
    ByteWriter& zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
};

// Distinct values per field of an older layout, so a misplaced byte shows:
// value 0x0102, first-table value k is 0x1000 + k, byte table t holds
// 0x20 * (t + 1) + i, the last table 0x80 + i.
std::uint16_t firstValue(std::size_t k) {
    // No value is 0 for the table sizes used here (0x1000 to 0x11FF for 512 words), so a word that
    // a shorter table does not reach can be told from a copied one.
    return static_cast<std::uint16_t>(0x1000 + k);
}
std::uint8_t tableByte(std::size_t t, std::size_t i) {
    return static_cast<std::uint8_t>(0x20 * (t + 1) + i);
}
std::uint8_t lastByte(std::size_t i) {
    return static_cast<std::uint8_t>(0x80 + i);
}

// Writes 2 + 2 * tableWords + 4 * 32 + 128 bytes: 1282 for 512 words, 770 for 256 and 642 for 192.
// The first table goes out in file order, so a shorter one is not yet spread over block words.
WorkBytes olderBytes(std::size_t tableWords) {
    ByteWriter w;
    w.u16(0x0102);
    for (std::size_t k = 0; k < tableWords; ++k) {
        w.u16(firstValue(k));
    }
    for (std::size_t t = 0; t < 4; ++t) {
        for (std::size_t i = 0; i < 32; ++i) {
            w.u8(tableByte(t, i));
        }
    }
    for (std::size_t i = 0; i < 128; ++i) {
        w.u8(lastByte(i));
    }
    return w.bytes;
}

// The member initialiser zeroes every word first, as InitWorkBlock needs: it leaves words without
// a default as they are.
WorkParamBlock defaultBlock() {
    WorkParamBlock block;
    compile::InitWorkBlock(block);
    return block;
}

// The fields fill 14 bytes and the 18 zeros bring the head to its 32: value at offset 6, byte
// total at 8, section count at 12. Total and count are taken as given, so a test can state ones
// that do not match what follows.
ByteWriter sectionedHead(std::uint16_t value, std::uint32_t total, std::uint16_t count) {
    ByteWriter w;
    w.u16(0x5750).u16(256).u16(0).u16(value).u32(total).u16(count).zeros(18);
    return w;
}

// A section takes 8 bytes of head and 2 per value, and its head counts values, not bytes: 32
// values give a count of 32 and 72 bytes in all.
void appendSection(ByteWriter& w, std::uint32_t id, const std::vector<std::uint16_t>& values) {
    w.u32(id).u32(static_cast<std::uint32_t>(values.size()));
    for (const std::uint16_t v : values) {
        w.u16(v);
    }
}

std::vector<std::uint16_t> valuesFrom(std::uint16_t first, std::size_t count) {
    std::vector<std::uint16_t> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = static_cast<std::uint16_t>(first + i);
    }
    return values;
}

std::vector<std::uint32_t> sectionIds(const WorkBytes& sectioned) {
    const auto form = compile::ReadSectioned(sectioned);
    // A function that returns a value cannot use ASSERT_TRUE, which returns without one, so a form
    // that fails to read is reported here and yields an empty list.
    EXPECT_TRUE(form.has_value());
    std::vector<std::uint32_t> ids;
    if (form) {
        for (const auto& section : form->sections) {
            ids.push_back(section.id);
        }
    }
    return ids;
}

}  // namespace

TEST(WorkParamBlock, DefaultsAsTheBlockSpecifiesThem) {
    const WorkParamBlock block = defaultBlock();
    struct Range {
        std::size_t first, count;
        std::uint16_t value;
    };
    // These ranges join without a gap up to word 2735 except for words 1408 to 1663, which the
    // cycle below covers, so together they check all 2736 words.
    for (const Range& r : {Range{0, 1024, 180}, Range{1024, 384, 40}, Range{1664, 256, 200},
                           Range{1920, 160, 0}, Range{2080, 128, 40}, Range{2208, 528, 0}}) {
        for (std::size_t w = r.first; w < r.first + r.count; ++w) {
            ASSERT_EQ(block.words[w], r.value) << "word " << w;
        }
    }
    // The yarn-stop table of the block: 6, 6, 8, 8 ... 20, 20, every 16 words.
    const std::vector<std::uint16_t> cycle{6,  6,  8,  8,  10, 10, 12, 12,
                                           14, 14, 16, 16, 18, 18, 20, 20};
    for (std::size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(block.words[1408 + i], cycle[i % 16]) << "entry " << i;
    }
}

TEST(WorkParamBlock, BytesAreLittleEndianWordsOfExactlyOneBlock) {
    WorkParamBlock block;
    block.words[0] = 0x1234;
    // The last word lands in bytes 5470 and 5471, so a block cut short or shifted by a word would
    // show here.
    block.words[2735] = 0xABCD;
    const WorkBytes bytes = block.ToBytes();
    ASSERT_EQ(bytes.size(), 5472u);
    EXPECT_EQ(bytes[0], 0x34);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[5470], 0xCD);
    EXPECT_EQ(bytes[5471], 0xAB);
    // An empty optional never equals a block, so this also fails if FromBytes refuses the bytes.
    EXPECT_EQ(WorkParamBlock::FromBytes(bytes), block);

    for (const std::size_t length : {0u, 5471u, 5473u, 1282u}) {
        EXPECT_FALSE(WorkParamBlock::FromBytes(WorkBytes(length, 1))) << length;
    }
}

TEST(OlderWorkLayout, FullLayoutReadsFieldByFieldAndWritesBack) {
    const WorkBytes bytes = olderBytes(512);
    ASSERT_EQ(bytes.size(), 1282u);
    const std::optional<OlderWorkLayout> layout = compile::ReadOlderLayout(bytes);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->value, 0x0102);
    for (std::size_t k = 0; k < 512; ++k) {
        ASSERT_EQ(layout->firstTable[k], firstValue(k));
    }
    for (std::size_t t = 0; t < 4; ++t) {
        for (std::size_t i = 0; i < 32; ++i) {
            ASSERT_EQ(layout->byteTables[t][i], tableByte(t, i));
        }
    }
    for (std::size_t i = 0; i < 128; ++i) {
        ASSERT_EQ(layout->lastTable[i], lastByte(i));
    }
    EXPECT_EQ(compile::WriteOlderLayout(*layout), bytes);
}

TEST(OlderWorkLayout, ShorterFirstTablesSpreadInGroupsOfEight) {
    for (const std::size_t tableWords : {256u, 192u}) {
        SCOPED_TRACE(tableWords);
        const auto layout = compile::ReadOlderLayout(olderBytes(tableWords));
        ASSERT_TRUE(layout);
        // Group g: values 8g..8g+7 go to words 16g + 0, 2, 4, 6, 1, 3, 5, 7.
        const std::vector<std::size_t> spread{0, 2, 4, 6, 1, 3, 5, 7};
        std::vector<std::uint16_t> expected(512, 0);
        for (std::size_t k = 0; k < tableWords; ++k) {
            // Value 9 is in group 1 at place 1, so it goes to word 16 + 2 = 18. The last of 256
            // values goes to word 503, the last of 192 to word 375.
            expected[16 * (k / 8) + spread[k % 8]] = firstValue(k);
        }
        EXPECT_EQ(std::vector<std::uint16_t>(layout->firstTable.begin(), layout->firstTable.end()),
                  expected);
        EXPECT_EQ(layout->firstTable[9], 0);  // word 16g + 8 of a group stays 0
        EXPECT_EQ(layout->byteTables[3][31], tableByte(3, 31));
        EXPECT_EQ(layout->lastTable[127], lastByte(127));
    }
}

TEST(OlderWorkLayout, LengthRules) {
    struct Case {
        std::size_t length;
        std::size_t tableWords;  // 0: fits no layout
    };
    // Lengths match by rounding up to a multiple of 4: 1281 to 1284 all round to 1284, as 1282
    // does, while 1285 rounds to 1288 and 1280 stays 1280, so neither fits.
    const Case cases[] = {{1281, 512}, {1282, 512}, {1283, 512}, {1284, 512}, {769, 256},
                          {770, 256},  {772, 256},  {641, 192},  {642, 192},  {644, 192},
                          {1285, 0},   {1280, 0},   {773, 0},    {768, 0},    {645, 0},
                          {640, 0},    {0, 0},      {5472, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        if (c.tableWords == 0) {
            EXPECT_FALSE(compile::ReadOlderLayout(WorkBytes(c.length, 7)));
            continue;
        }
        const WorkBytes full = olderBytes(c.tableWords);
        WorkBytes bytes = full;
        // Cuts the layout or pads it with 0xEE, a value that would stand out if a reader took
        // padding for table data.
        bytes.resize(c.length, 0xEE);
        const auto layout = compile::ReadOlderLayout(bytes);
        ASSERT_TRUE(layout);
        OlderWorkLayout expected = *compile::ReadOlderLayout(full);
        // The accepted lengths fall short by one byte at most, so only the final entry of the last
        // table can be lost.
        if (c.length < full.size()) {
            expected.lastTable[127] = 0;  // the missing byte reads as 0
        }
        EXPECT_EQ(*layout, expected);
    }
}

TEST(WorkBlockFromOlder, PlacesTheCarriedTablesAndKeepsTheRest) {
    WorkParamBlock block = defaultBlock();
    // Neither the defaults nor the older layout's value supply this word, so a marker is needed to
    // show that it is cleared.
    block.words[2721] = 0x7777;
    ASSERT_TRUE(compile::WorkBlockFromOlder(block, olderBytes(256)));

    EXPECT_EQ(block.words[2720], 0x0102);
    EXPECT_EQ(block.words[2721], 0);
    EXPECT_EQ(block.words[2], firstValue(1));
    EXPECT_EQ(block.words[8], 0);    // not reached by a shorter table
    EXPECT_EQ(block.words[700], 0);  // words 512-1023 are cleared
    const std::size_t byteTableWords[] = {1024, 1088, 1152, 1344};
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_EQ(block.words[byteTableWords[t] + 5], tableByte(t, 5));
    }
    EXPECT_EQ(block.words[1408 + 127], lastByte(127));
    // Not carried by the older layout: the defaults stay.
    EXPECT_EQ(block.words[1056], 40);
    EXPECT_EQ(block.words[1216], 40);
    EXPECT_EQ(block.words[1408 + 128], 6);
    EXPECT_EQ(block.words[1664], 200);

    // 1285 bytes round up to 1288 and fit no layout, and the full comparison shows that a refusal
    // comes before the clearing of words 0 to 1023.
    const WorkParamBlock before = block;
    EXPECT_FALSE(compile::WorkBlockFromOlder(block, WorkBytes(1285, 1)));
    EXPECT_EQ(block, before);
}

TEST(OlderFromWorkBlock, GoldenLayoutAndOtherLengthsUntouched) {
    WorkParamBlock block;
    block.words[2720] = 0x0A0B;
    block.words[0] = 0x0102;
    block.words[511] = 0x0304;
    block.words[512] = 0x9999;   // beyond the older layout
    block.words[1024] = 0x1234;  // only the low byte is carried
    block.words[1088 + 31] = 0x56;
    block.words[1152] = 0x07;
    block.words[1344] = 0x08;
    block.words[1408 + 127] = 0x09;
    block.words[1408 + 128] = 0x0C;  // beyond the 128-byte table

    ByteWriter expected;
    // The value and the first table take 2 + 2 + 1020 + 2 = 1026 bytes; the byte tables add 128
    // and the last table another 128, which makes 1282.
    expected.u16(0x0A0B).u16(0x0102).zeros(2 * 510).u16(0x0304);
    expected.u8(0x34).zeros(31);
    expected.zeros(31).u8(0x56);
    expected.u8(0x07).zeros(31);
    expected.u8(0x08).zeros(31);
    expected.zeros(127).u8(0x09);

    WorkBytes buffer = block.ToBytes();
    compile::OlderFromWorkBlock(buffer);
    EXPECT_EQ(buffer, expected.bytes);

    compile::OlderFromWorkBlock(buffer);  // 1282 bytes: not a block
    EXPECT_EQ(buffer, expected.bytes);
}

// Only a full first table survives this trip: the layout written takes words 0 to 511 as they
// stand, so a shorter input would come back as 1282 bytes with its values spread.
TEST(OlderFromWorkBlock, RoundTripsThroughTheBlock) {
    const WorkBytes older = olderBytes(512);
    WorkParamBlock block = defaultBlock();
    ASSERT_TRUE(compile::WorkBlockFromOlder(block, older));
    WorkBytes buffer = block.ToBytes();
    compile::OlderFromWorkBlock(buffer);
    EXPECT_EQ(buffer, older);
}

TEST(SectionedForm, GoldenBytesOfASparseBlock) {
    WorkParamBlock block;
    block.words[2720] = 7;
    block.words[1024] = 5;           // table 102
    block.words[2144 + 31] = 0x109;  // table 113
    WorkBytes sectioned;
    compile::SectionedFromWorkBlock(block, sectioned);

    std::vector<std::uint16_t> table102(32, 0);
    table102[0] = 5;
    std::vector<std::uint16_t> table113(32, 0);
    table113[31] = 0x109;
    // The byte total leaves out the 32-byte head: two sections of 8 head bytes and 32 words each
    // give 2 * 72 = 144.
    ByteWriter expected = sectionedHead(7, 2 * (8 + 64), 2);
    appendSection(expected, 102, table102);
    appendSection(expected, 113, table113);
    EXPECT_EQ(sectioned, expected.bytes);
}

TEST(SectionedForm, DefaultsGiveElevenSectionsThatTheDataReaderRefuses) {
    const WorkParamBlock block = defaultBlock();
    WorkBytes sectioned;
    compile::SectionedFromWorkBlock(block, sectioned);
    // Tables 110 and 111 lie in words 1920 to 2079, whose defaults are 0, so 11 of the 13 tables
    // remain.
    EXPECT_EQ(sectionIds(sectioned),
              (std::vector<std::uint32_t>{101, 102, 103, 104, 105, 106, 107, 108, 109, 112, 113}));
    ASSERT_GE(sectioned.size(), 32u);
    EXPECT_EQ(sectioned[12], 11);
    const std::size_t total = sectioned.size() - 32;
    EXPECT_EQ(platform::loadLe32(sectioned, 8), total);

    // The export then falls back to the block.
    tagWorkParamData data;
    // Section 105 is enough for a refusal, because the record has no place for that table.
    EXPECT_FALSE(compile::WorkParamsFromSectioned(sectioned, data));
    EXPECT_TRUE(compile::WorkParamsFromBlock(block.ToBytes(), data));
    EXPECT_EQ(data.firstTable[0], 180);
    EXPECT_EQ(data.lastTable[255], 20);
}

TEST(SectionedForm, BuildsRoundTripTheTablesOfTheBlock) {
    WorkParamBlock block = defaultBlock();
    block.words[2720] = 321;
    // One non-zero word is enough to bring in the whole 64-word table, which makes 12 sections;
    // only table 111 is still left out.
    block.words[1920 + 63] = 0xFFFF;  // table 110, zero by default
    WorkBytes sectioned;
    compile::SectionedFromWorkBlock(block, sectioned);
    const auto form = compile::ReadSectioned(sectioned);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->value, 321);
    ASSERT_EQ(form->sections.size(), 12u);
    for (const auto& section : form->sections) {
        SCOPED_TRACE(section.id);
        const auto table =
            std::find_if(compile::WorkSectionTables.begin(), compile::WorkSectionTables.end(),
                         [&section](const auto& t) { return t.id == section.id; });
        ASSERT_NE(table, compile::WorkSectionTables.end());
        const auto first = block.words.begin() + static_cast<std::ptrdiff_t>(table->firstWord);
        EXPECT_EQ(section.values,
                  std::vector<std::uint16_t>(
                      first, first + static_cast<std::ptrdiff_t>(table->wordCount)));
    }
}

TEST(SectionedForm, AnExistingSectionedBufferIsKept) {
    WorkBytes sectioned;
    compile::SectionedFromWorkBlock(defaultBlock(), sectioned);
    const WorkBytes before = sectioned;

    compile::SectionedFromWorkBlock(WorkParamBlock{}, sectioned);
    EXPECT_EQ(sectioned, before);
    compile::SectionedFromOlder(olderBytes(512), sectioned);
    EXPECT_EQ(sectioned, before);
}

TEST(SectionedForm, FromTheOlderLayout) {
    WorkBytes older = olderBytes(512);
    // Byte table 2 all zero: its section is left out.
    std::fill(older.begin() + 2 + 1024 + 32, older.begin() + 2 + 1024 + 64, 0);
    WorkBytes sectioned{1, 2, 3};  // not sectioned: replaced
    compile::SectionedFromOlder(older, sectioned);

    const auto form = compile::ReadSectioned(sectioned);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->value, 0x0102);
    std::vector<std::pair<std::uint32_t, std::size_t>> shape;
    for (const auto& section : form->sections) {
        shape.emplace_back(section.id, section.values.size());
    }
    // Section 103 is the zeroed table. Each byte of a byte table becomes a 16-bit value, so 108
    // counts 128 values, not the 256 of the block's table.
    EXPECT_EQ(shape, (std::vector<std::pair<std::uint32_t, std::size_t>>{
                         {101, 512}, {102, 32}, {104, 32}, {107, 32}, {108, 128}}));
    EXPECT_EQ(form->sections[4].values[127], lastByte(127));

    // Round trip into the data the export hands out; the last table's second
    // half is not carried and keeps what the record held.
    tagWorkParamData data;
    data.lastTable[200] = 0x55;
    ASSERT_TRUE(compile::WorkParamsFromSectioned(sectioned, data));
    const OlderWorkLayout layout = *compile::ReadOlderLayout(older);
    EXPECT_EQ(data.value, layout.value);
    EXPECT_EQ(data.firstTable, layout.firstTable);
    // Section 103 is absent and so writes nothing; its table matches only because the record
    // starts zeroed.
    EXPECT_EQ(data.byteTables, layout.byteTables);
    EXPECT_TRUE(
        std::equal(layout.lastTable.begin(), layout.lastTable.end(), data.lastTable.begin()));
    EXPECT_EQ(data.lastTable[200], 0x55);

    WorkBytes untouched;
    // Only 1282 bytes are taken here. ReadOlderLayout would accept both 770 and 1284 bytes, but
    // this conversion does not round lengths.
    compile::SectionedFromOlder(olderBytes(256), untouched);
    compile::SectionedFromOlder(WorkBytes(1284, 1), untouched);
    EXPECT_TRUE(untouched.empty());
}

TEST(WorkParamsFromSectioned, SectionRules) {
    ByteWriter w = sectionedHead(9, 0, 5);  // the byte total is not checked
    // The first table has room for 512 values, so the last 88 of these 600 are dropped.
    appendSection(w, 101, valuesFrom(0x2000, 600));
    appendSection(w, 102, valuesFrom(0x0100, 40));
    appendSection(w, 107, valuesFrom(0x0300, 3));
    appendSection(w, 108, valuesFrom(0x0400, 100));  // neither 128 nor 256: ignored
    // Sections are placed by id, so one that comes out of order still reaches its table.
    appendSection(w, 103, valuesFrom(0x0200, 32));
    w.zeros(6);  // bytes after the last section are ignored

    tagWorkParamData data;
    data.lastTable[0] = 0x77;
    data.byteTables[3][5] = 0x66;
    ASSERT_TRUE(compile::WorkParamsFromSectioned(w.bytes, data));
    EXPECT_EQ(data.value, 9);
    EXPECT_EQ(data.firstTable[0], 0x2000);
    EXPECT_EQ(data.firstTable[511], 0x2000 + 511);
    EXPECT_EQ(data.byteTables[0][0], 0x00);  // low bytes of 0x0100...
    EXPECT_EQ(data.byteTables[0][31], 31);   // ...only the first 32 of 40
    EXPECT_EQ(data.byteTables[1][31], 31);
    EXPECT_EQ(data.byteTables[3][2], 2);
    EXPECT_EQ(data.byteTables[3][5], 0x66);  // beyond a short section
    // The 100-value section 108 is skipped without a refusal, so the marker stays.
    EXPECT_EQ(data.lastTable[0], 0x77);

    ByteWriter full = sectionedHead(0, 0, 1);
    appendSection(full, 108, valuesFrom(0x0500, 256));
    ASSERT_TRUE(compile::WorkParamsFromSectioned(full.bytes, data));
    EXPECT_EQ(data.lastTable[255], 255);
}

TEST(WorkParamsFromSectioned, RefusesDamagedBuffersAndLeavesTheDataAlone) {
    // The count and n go into the heads as stated while valuesHeld sets what is written, so a
    // buffer can claim more than it has.
    const auto withSections = [](std::uint16_t count, std::uint32_t id, std::uint32_t n,
                                 std::size_t valuesHeld) {
        ByteWriter w = sectionedHead(1, 0, count);
        w.u32(id).u32(n);
        for (std::size_t i = 0; i < valuesHeld; ++i) {
            w.u16(1);
        }
        return w.bytes;
    };
    WorkBytes shortHead = sectionedHead(1, 0, 0).bytes;
    shortHead.pop_back();
    WorkBytes wrongVersion = sectionedHead(1, 0, 0).bytes;
    wrongVersion[2] = 1;
    WorkBytes wrongMagic = sectionedHead(1, 0, 0).bytes;
    wrongMagic[0] = 'Q';
    WorkBytes sectionHeadCut = withSections(1, 101, 0, 0);
    sectionHeadCut.resize(32 + 7);

    // In 32 bits, 8 + 2 * 0xFFFFFFFF wraps to 6 and would seem to fit, so the huge count checks
    // that the section size is not computed that way. The two id cases are whole buffers and are
    // refused for their ids alone.
    const std::pair<const char*, WorkBytes> cases[] = {
        {"empty", {}},
        {"short head", shortHead},
        {"wrong magic", wrongMagic},
        {"wrong version", wrongVersion},
        {"section head cut", sectionHeadCut},
        {"values cut", withSections(1, 101, 4, 3)},
        {"huge count", withSections(1, 101, 0xFFFFFFFF, 4)},
        {"more sections counted than held", withSections(2, 101, 4, 4)},
        {"id 105", withSections(1, 105, 4, 4)},
        {"id 0", withSections(1, 0, 0, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        tagWorkParamData data;
        // Both markers differ from the record's zero defaults, so a reset of the record shows as
        // well as a partial write.
        data.value = 0xBEEF;
        data.firstTable[0] = 0x4242;
        const tagWorkParamData before = data;
        EXPECT_FALSE(compile::WorkParamsFromSectioned(bytes, data));
        EXPECT_EQ(data, before);
    }
}

TEST(WorkParamsFromBlock, TakesTheCarriedTablesOfExactlyOneBlock) {
    WorkParamBlock block = defaultBlock();
    block.words[2720] = 0x0405;
    block.words[511] = 0xFEDC;
    // A byte table keeps the low byte of each word, so 0x1A7 comes out as 0xA7 and 0x2B1 below as
    // 0xB1.
    block.words[1344 + 31] = 0x1A7;
    block.words[1408 + 200] = 0x2B1;
    tagWorkParamData data;
    ASSERT_TRUE(compile::WorkParamsFromBlock(block.ToBytes(), data));
    EXPECT_EQ(data.value, 0x0405);
    EXPECT_EQ(data.firstTable[511], 0xFEDC);
    EXPECT_EQ(data.byteTables[3][31], 0xA7);
    // Entry 200 lies past the 128 bytes of the older layout; the block fills all 256 entries of
    // the record.
    EXPECT_EQ(data.lastTable[200], 0xB1);
    EXPECT_EQ(data.lastTable[1], 6);

    const tagWorkParamData before = data;
    EXPECT_FALSE(compile::WorkParamsFromBlock(olderBytes(512), data));
    EXPECT_FALSE(compile::WorkParamsFromBlock(WorkBytes(5471, 0), data));
    EXPECT_EQ(data, before);
}

TEST(WorkParamData, RecordBytesBeginWithTheOlderLayout) {
    WorkParamBlock block = defaultBlock();
    ASSERT_TRUE(compile::WorkBlockFromOlder(block, olderBytes(512)));
    tagWorkParamData data;
    ASSERT_TRUE(compile::WorkParamsFromBlock(block.ToBytes(), data));
    const WorkBytes bytes = data.ToBytes();
    ASSERT_EQ(bytes.size(), 1410u);
    // The record's last table starts at 2 + 1024 + 128 = 1154, so the first 128 of its entries end
    // the older layout at 1282 and the other 128 bring the record to 1410.
    EXPECT_EQ(WorkBytes(bytes.begin(), bytes.begin() + 1282), olderBytes(512));
    EXPECT_EQ(bytes[1282], 6);  // yarn-stop entry 128 of the block's defaults
    EXPECT_EQ(bytes[1409], 20);
}

TEST(NormaliseWorkBuffer, BringsEveryFormToTheBlock) {
    WorkBytes empty;
    EXPECT_FALSE(compile::NormaliseWorkBuffer(empty));

    WorkBytes whole = defaultBlock().ToBytes();
    // The default word 0 is 180, or 0xB4 in its low byte, so 0x11 shows that a whole block is kept
    // and not refilled with defaults.
    whole[0] = 0x11;
    const WorkBytes wholeBefore = whole;
    EXPECT_TRUE(compile::NormaliseWorkBuffer(whole));
    EXPECT_EQ(whole, wholeBefore);

    // An older layout fills a block of defaults: the tables it does not carry
    // are the block's defaults, not zeros.
    WorkBytes older = olderBytes(192);
    ASSERT_TRUE(compile::NormaliseWorkBuffer(older));
    const auto block = WorkParamBlock::FromBytes(older);
    ASSERT_TRUE(block);
    WorkParamBlock expected = defaultBlock();
    ASSERT_TRUE(compile::WorkBlockFromOlder(expected, olderBytes(192)));
    EXPECT_EQ(*block, expected);
    EXPECT_EQ(block->words[1216], 40);
    EXPECT_EQ(block->words[1408 + 255], 20);

    // A length that fits no form is refused, not reported as converted.
    WorkBytes odd(1285, 3);
    EXPECT_FALSE(compile::NormaliseWorkBuffer(odd));
    EXPECT_EQ(odd, WorkBytes(1285, 3));
}

TEST(NormaliseSectionedBuffer, BringsEveryFormToTheSectionedForm) {
    WorkBytes empty;
    EXPECT_FALSE(compile::NormaliseSectionedBuffer(empty));

    WorkBytes sectioned = sectionedHead(4, 0, 0).bytes;
    const WorkBytes sectionedBefore = sectioned;
    EXPECT_TRUE(compile::NormaliseSectionedBuffer(sectioned));
    EXPECT_EQ(sectioned, sectionedBefore);

    WorkBytes whole = defaultBlock().ToBytes();
    ASSERT_TRUE(compile::NormaliseSectionedBuffer(whole));
    WorkBytes fromBlock;
    compile::SectionedFromWorkBlock(defaultBlock(), fromBlock);
    EXPECT_EQ(whole, fromBlock);

    // An older layout goes through a zeroed block: only its own tables.
    WorkBytes older = olderBytes(512);
    ASSERT_TRUE(compile::NormaliseSectionedBuffer(older));
    EXPECT_EQ(sectionIds(older), (std::vector<std::uint32_t>{101, 102, 103, 104, 107, 108}));
    tagWorkParamData data;
    EXPECT_TRUE(compile::WorkParamsFromSectioned(older, data));
    EXPECT_EQ(data.lastTable[127], lastByte(127));
    // The zeroed block yields section 108 with all 256 words, so entries 128 to 255 come out as 0
    // and not as the defaults 6 to 20.
    EXPECT_EQ(data.lastTable[128], 0);

    WorkBytes odd{1, 2, 3, 4, 5};
    EXPECT_FALSE(compile::NormaliseSectionedBuffer(odd));
    EXPECT_EQ(odd, (WorkBytes{1, 2, 3, 4, 5}));
}
