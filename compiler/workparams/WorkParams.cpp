/*
 * Converts work parameters between three byte forms: a fixed block of 16-bit words, older packed
 * layouts that store most tables as bytes, and a sectioned form of a head followed by tables with
 * an id and a count. Conversions pass through WorkParamBlock or OlderWorkLayout, so each byte form
 * has one reader and one writer. The Normalise functions bring a buffer of another form to the
 * block or the sectioned form, and the WorkParamsFrom functions fill a tagWorkParamData.
 * Multi-byte values are little-endian throughout, and a form is recognised by its exact size, its
 * rounded size or its magic word.
 */
#include "compiler/workparams/WorkParams.h"

#include "platform/support/ByteOrder.h"

#include <algorithm>

namespace compile {

namespace {

// Fields of the sectioned form's head besides the magic word and version.
constexpr std::size_t HeadValueOffset = 6;
constexpr std::size_t HeadTotalOffset = 8;
constexpr std::size_t HeadCountOffset = 12;

void appendWord(WorkBytes& buffer, std::uint16_t value) {
    std::array<std::uint8_t, 2> bytes{};
    platform::storeLe16(bytes, 0, value);
    AppendBytes(buffer, bytes);
}

void appendDword(WorkBytes& buffer, std::uint32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    platform::storeLe32(bytes, 0, value);
    AppendBytes(buffer, bytes);
}

// Narrowing keeps the low 8 bits and does not clamp: 300 becomes 44.
std::uint8_t lowByte(std::uint16_t word) {
    return static_cast<std::uint8_t>(word & 0xFF);
}

constexpr std::size_t roundUpTo4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// Two bytes of value, the first table as words, then 256 bytes for the byte tables and the last
// table together. 512, 256 and 192 words give 1282, 770 and 642 bytes.
constexpr std::size_t olderLayoutBytes(std::size_t tableWords) {
    return 2 * tableWords + 258;
}

// Words of the block that the n-th value of a shorter layout's first table
// goes to: groups of 8 values fill the even words, then the odd words, of
// the first half of a 16-word stretch.
constexpr std::size_t groupedTableWord(std::size_t n) {
    // Value 1 goes to word 2 and value 4 to word 1. Value 13 is in group 1 at place 5, so it goes
    // to 16 + 2 + 1 = 19. Words 8 to 15 of each stretch are never a target.
    const std::size_t group = n / 8;
    const std::size_t inGroup = n % 8;
    return 16 * group + (inGroup < 4 ? 2 * inGroup : 2 * (inGroup - 4) + 1);
}

// Both lengths are rounded up to a multiple of 4 before comparing, so a buffer padded to that
// boundary is still recognised. The 512-word layout of 1282 bytes matches any length from 1281 to
// 1284; the three ranges do not overlap.
std::optional<std::size_t> olderTableWordsOf(std::size_t length) {
    for (const std::size_t tableWords : {std::size_t{512}, std::size_t{256}, std::size_t{192}}) {
        if (roundUpTo4(length) == roundUpTo4(olderLayoutBytes(tableWords))) {
            return tableWords;
        }
    }
    return std::nullopt;
}

bool allZero(std::span<const std::uint16_t> values) {
    return std::all_of(values.begin(), values.end(), [](std::uint16_t v) { return v == 0; });
}

// A table to be stored as one section; at most 13 of them, each of at most
// 1024 values, so no count or total can overflow its field.
struct SectionSource {
    std::uint32_t id;
    std::vector<std::uint16_t> values;
};

// Writes the head first, appends the sections, then goes back to fill in the total and the count,
// which are known only at the end. The total covers the sections without the head.
WorkBytes writeSectioned(std::uint16_t value, const std::vector<SectionSource>& tables) {
    WorkBytes buffer(SectionedHeadBytes);
    InitSectionedHead(
        std::span<std::uint8_t, SectionedHeadBytes>(buffer.data(), SectionedHeadBytes));
    platform::storeLe16(buffer, HeadValueOffset, value);
    std::uint16_t count = 0;
    for (const SectionSource& table : tables) {
        // An all-zero table gets no section and is not counted, so a reader cannot tell it from a
        // table that was never given.
        if (allZero(table.values)) {
            continue;
        }
        appendDword(buffer, table.id);
        appendDword(buffer, static_cast<std::uint32_t>(table.values.size()));
        for (const std::uint16_t v : table.values) {
            appendWord(buffer, v);
        }
        ++count;
    }
    platform::storeLe32(buffer, HeadTotalOffset,
                        static_cast<std::uint32_t>(buffer.size() - SectionedHeadBytes));
    platform::storeLe16(buffer, HeadCountOffset, count);
    return buffer;
}

std::vector<std::uint16_t> bytesAsValues(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Keeps only what the older layout can hold: the first OlderTableWords words of the block and the
// low byte of each word in the other tables. The rest of the block is lost, so going there and
// back does not restore it.
OlderWorkLayout olderLayoutOf(const WorkParamBlock& block) {
    OlderWorkLayout layout;
    layout.value = block.words[WorkValueWord];
    std::copy_n(block.words.begin(), OlderTableWords, layout.firstTable.begin());
    for (std::size_t t = 0; t < OlderByteTableWords.size(); ++t) {
        for (std::size_t i = 0; i < OlderByteTableBytes; ++i) {
            layout.byteTables[t][i] = lowByte(block.words[OlderByteTableWords[t] + i]);
        }
    }
    for (std::size_t i = 0; i < OlderLastTableBytes; ++i) {
        layout.lastTable[i] = lowByte(block.words[OlderLastTableWord + i]);
    }
    return layout;
}

}  // namespace

// --- Work-parameter block -------------------------------------------------

std::optional<WorkParamBlock> WorkParamBlock::FromBytes(std::span<const std::uint8_t> bytes) {
    // Size is the only check, since a block carries no mark of its own; any buffer of exactly this
    // size is taken as one.
    if (bytes.size() != WorkBlockBytes) {
        return std::nullopt;
    }
    WorkParamBlock block;
    for (std::size_t i = 0; i < WorkBlockWords; ++i) {
        block.words[i] = platform::loadLe16(bytes, 2 * i);
    }
    return block;
}

WorkBytes WorkParamBlock::ToBytes() const {
    WorkBytes bytes(WorkBlockBytes);
    for (std::size_t i = 0; i < WorkBlockWords; ++i) {
        platform::storeLe16(bytes, 2 * i, words[i]);
    }
    return bytes;
}

// Sets starting values for the tables from word 0 to 1919 and from 2080 to 2207; the words between
// and after them are left as they were.
void InitWorkBlock(WorkParamBlock& block) {
    const auto fill = [&block](std::size_t first, std::size_t count, std::uint16_t value) {
        std::fill_n(block.words.begin() + static_cast<std::ptrdiff_t>(first), count, value);
    };
    fill(0, 1024, 180);
    fill(1024, 384, 40);
    for (std::size_t i = 0; i < 256; ++i) {
        // The mask drops the lowest bit and all bits above 8, giving pairs 6, 6, 8, 8 up to 20, 20
        // that repeat every 16 words. For i = 5 the value is 4 + 6 = 10.
        block.words[1408 + i] = static_cast<std::uint16_t>((i & 14) + 6);
    }
    fill(1664, 256, 200);
    fill(2080, 128, 40);
}

// --- Older layouts --------------------------------------------------------

std::optional<OlderWorkLayout> ReadOlderLayout(std::span<const std::uint8_t> bytes) {
    const std::optional<std::size_t> tableWords = olderTableWordsOf(bytes.size());
    if (!tableWords) {
        return std::nullopt;
    }
    // A length one byte short of the layout still fits; its missing byte is 0.
    std::array<std::uint8_t, OlderLayoutBytes> storage{};
    const std::span<std::uint8_t> padded(storage.data(), olderLayoutBytes(*tableWords));
    // Padding beyond the layout is cut off and a missing byte stays 0: of 1284 bytes the last two
    // are dropped, while 1281 are completed with one zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());

    OlderWorkLayout layout;
    layout.value = platform::loadLe16(padded, 0);
    std::size_t offset = 2;
    // The offset runs on from here into the byte tables, so they are found behind a first table of
    // any length. With 192 words it ends at 386, which leaves 256 of the 642 bytes.
    for (std::size_t n = 0; n < *tableWords; ++n, offset += 2) {
        const std::size_t word = *tableWords == OlderTableWords ? n : groupedTableWord(n);
        layout.firstTable[word] = platform::loadLe16(padded, offset);
    }
    for (auto& table : layout.byteTables) {
        std::copy_n(padded.begin() + static_cast<std::ptrdiff_t>(offset), table.size(),
                    table.begin());
        offset += table.size();
    }
    std::copy_n(padded.begin() + static_cast<std::ptrdiff_t>(offset), layout.lastTable.size(),
                layout.lastTable.begin());
    return layout;
}

WorkBytes WriteOlderLayout(const OlderWorkLayout& layout) {
    WorkBytes bytes;
    bytes.reserve(OlderLayoutBytes);
    appendWord(bytes, layout.value);
    for (const std::uint16_t v : layout.firstTable) {
        appendWord(bytes, v);
    }
    for (const auto& table : layout.byteTables) {
        AppendBytes(bytes, table);
    }
    AppendBytes(bytes, layout.lastTable);
    return bytes;
}

// Overwrites only the parts of the block that the older layout covers, widening bytes to words;
// everything else keeps the caller's values. On a length it does not know it returns false before
// touching the block.
bool WorkBlockFromOlder(WorkParamBlock& block, std::span<const std::uint8_t> bytes) {
    const std::optional<OlderWorkLayout> layout = ReadOlderLayout(bytes);
    if (!layout) {
        return false;
    }
    block.words[WorkValueWord] = layout->value;
    block.words[WorkValueWord + 1] = 0;
    // Clears the whole 1024-word table first, because the older one is shorter and earlier values
    // would otherwise remain behind it.
    std::fill_n(block.words.begin(), 1024, std::uint16_t{0});
    std::copy(layout->firstTable.begin(), layout->firstTable.end(), block.words.begin());
    for (std::size_t t = 0; t < OlderByteTableWords.size(); ++t) {
        std::copy(layout->byteTables[t].begin(), layout->byteTables[t].end(),
                  block.words.begin() + static_cast<std::ptrdiff_t>(OlderByteTableWords[t]));
    }
    std::copy(layout->lastTable.begin(), layout->lastTable.end(),
              block.words.begin() + static_cast<std::ptrdiff_t>(OlderLastTableWord));
    return true;
}

void OlderFromWorkBlock(WorkBytes& buffer) {
    // A buffer of any other size is left as it is, with no sign to the caller. The block is a
    // copy, so the buffer can be replaced from it.
    if (const std::optional<WorkParamBlock> block = WorkParamBlock::FromBytes(buffer)) {
        buffer = WriteOlderLayout(olderLayoutOf(*block));
    }
}

// --- Sectioned form -------------------------------------------------------

bool IsSectioned(std::span<const std::uint8_t> bytes) {
    // Looks at the magic word alone; version and sections are checked in ReadSectioned, which can
    // still refuse such a buffer.
    return bytes.size() >= 2 && platform::loadLe16(bytes, 0) == SectionedMagic;
}

std::optional<SectionedWorkParams> ReadSectioned(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < SectionedHeadBytes || platform::loadLe16(bytes, 0) != SectionedMagic ||
        platform::loadLe16(bytes, 2) != SectionedVersion) {
        return std::nullopt;
    }
    SectionedWorkParams form;
    form.value = platform::loadLe16(bytes, HeadValueOffset);
    const std::uint16_t count = platform::loadLe16(bytes, HeadCountOffset);
    std::size_t offset = SectionedHeadBytes;
    for (std::uint16_t s = 0; s < count; ++s) {
        // The offset never passes the end, so this unsigned subtraction cannot wrap. The head's
        // total is not consulted, and bytes after the last counted section are ignored.
        if (bytes.size() - offset < SectionHeadBytes) {
            return std::nullopt;
        }
        WorkSection section;
        section.id = platform::loadLe32(bytes, offset);
        const std::uint64_t valueCount = platform::loadLe32(bytes, offset + 4);
        offset += SectionHeadBytes;
        // Dividing the space left avoids multiplying a count taken from the data: 7 bytes left
        // hold 3 values, so a count of 4 is refused. It must come before the resize, or a false
        // count could ask for gigabytes.
        if ((bytes.size() - offset) / 2 < valueCount) {
            return std::nullopt;
        }
        section.values.resize(static_cast<std::size_t>(valueCount));
        for (std::uint16_t& v : section.values) {
            v = platform::loadLe16(bytes, offset);
            offset += 2;
        }
        form.sections.push_back(std::move(section));
    }
    return form;
}

void InitSectionedHead(std::span<std::uint8_t, SectionedHeadBytes> head) {
    std::fill(head.begin(), head.end(), std::uint8_t{0});
    platform::storeLe16(head, 0, SectionedMagic);
    platform::storeLe16(head, 2, SectionedVersion);
}

void SectionedFromWorkBlock(const WorkParamBlock& block, WorkBytes& sectioned) {
    // A buffer that already starts with the magic word is kept, so calling this again does not
    // replace an existing sectioned form.
    if (IsSectioned(sectioned)) {
        return;
    }
    std::vector<SectionSource> tables;
    for (const WorkSectionTable& table : WorkSectionTables) {
        const auto first = block.words.begin() + static_cast<std::ptrdiff_t>(table.firstWord);
        tables.push_back({table.id, {first, first + static_cast<std::ptrdiff_t>(table.wordCount)}});
    }
    sectioned = writeSectioned(block.words[WorkValueWord], tables);
}

void SectionedFromOlder(std::span<const std::uint8_t> older, WorkBytes& sectioned) {
    // Takes the full older layout at its exact size only, although ReadOlderLayout would also
    // accept the shorter ones and padded lengths.
    if (older.size() != OlderLayoutBytes || IsSectioned(sectioned)) {
        return;
    }
    const std::optional<OlderWorkLayout> layout = ReadOlderLayout(older);
    if (!layout) {
        return;
    }
    const std::vector<SectionSource> tables{
        {101, {layout->firstTable.begin(), layout->firstTable.end()}},
        {102, bytesAsValues(layout->byteTables[0])},
        {103, bytesAsValues(layout->byteTables[1])},
        {104, bytesAsValues(layout->byteTables[2])},
        {107, bytesAsValues(layout->byteTables[3])},
        {108, bytesAsValues(layout->lastTable)},
    };
    sectioned = writeSectioned(layout->value, tables);
}

// --- Buffers --------------------------------------------------------------

void AppendBytes(WorkBytes& buffer, std::span<const std::uint8_t> bytes) {
    // The bytes must not be a view into the buffer itself, since the insertion may move its
    // storage.
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

void SetBufferBytes(WorkBytes& buffer, std::size_t count,
                    std::optional<std::span<const std::uint8_t>> source) {
    // Clears before copying, so a source that views this same buffer would be lost. Without a
    // source the buffer is all zeros; a source of 5 bytes for a count of 8 leaves three zeros at
    // the end.
    buffer.assign(count, 0);
    if (source) {
        std::copy_n(source->begin(), std::min(count, source->size()), buffer.begin());
    }
}

bool NormaliseWorkBuffer(WorkBytes& buffer) {
    if (buffer.empty()) {
        return false;
    }
    if (buffer.size() == WorkBlockBytes) {
        return true;
    }
    WorkParamBlock block;
    // The starting values must be in place before the conversion, which leaves the words outside
    // its tables alone. The buffer is rewritten only after success.
    InitWorkBlock(block);
    if (!WorkBlockFromOlder(block, buffer)) {
        return false;
    }
    const WorkBytes bytes = block.ToBytes();
    SetBufferBytes(buffer, bytes.size(), bytes);
    return true;
}

bool NormaliseSectionedBuffer(WorkBytes& buffer) {
    if (buffer.empty()) {
        return false;
    }
    if (IsSectioned(buffer)) {
        return true;
    }
    WorkParamBlock block;
    if (const std::optional<WorkParamBlock> whole = WorkParamBlock::FromBytes(buffer)) {
        block = *whole;
    } else if (!WorkBlockFromOlder(block, buffer)) {
        return false;
    }
    // The buffer is source and target at once, which works because the block already holds a copy.
    // The earlier IsSectioned check also means the call below will not return early.
    SectionedFromWorkBlock(block, buffer);
    return true;
}

// --- Work parameters handed out -------------------------------------------

WorkBytes tagWorkParamData::ToBytes() const {
    // The older layout takes the front of lastTable, and whatever is left of it is appended after
    // the layout, so the output begins with a complete older layout.
    OlderWorkLayout layout{value, firstTable, byteTables, {}};
    std::copy_n(lastTable.begin(), layout.lastTable.size(), layout.lastTable.begin());
    WorkBytes bytes = WriteOlderLayout(layout);
    AppendBytes(bytes, std::span(lastTable).subspan(layout.lastTable.size()));
    return bytes;
}

bool WorkParamsFromSectioned(std::span<const std::uint8_t> sectioned, tagWorkParamData& data) {
    const std::optional<SectionedWorkParams> form = ReadSectioned(sectioned);
    if (!form) {
        return false;
    }
    // Works on a copy, so a refused form leaves data untouched. Tables without a section keep the
    // values data came in with; as all-zero tables are written without one, they are not reset to
    // 0 here.
    tagWorkParamData result = data;
    result.value = form->value;
    for (const WorkSection& section : form->sections) {
        const std::span<const std::uint16_t> values = section.values;
        const auto copyLowBytes = [&values](std::span<std::uint8_t> table) {
            std::transform(
                values.begin(),
                values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), table.size())),
                table.begin(), lowByte);
        };
        switch (section.id) {
            case 101:
                std::copy_n(values.begin(), std::min(values.size(), result.firstTable.size()),
                            result.firstTable.begin());
                break;
            case 102:
                copyLowBytes(result.byteTables[0]);
                break;
            case 103:
                copyLowBytes(result.byteTables[1]);
                break;
            case 104:
                copyLowBytes(result.byteTables[2]);
                break;
            case 107:
                copyLowBytes(result.byteTables[3]);
                break;
            case 108:
                // Another count skips this table without failing the call. With 128 values, any
                // bytes of lastTable beyond them keep their earlier contents.
                if (values.size() == 128 || values.size() == 256) {
                    copyLowBytes(result.lastTable);
                }
                break;
            default:
                // One id outside these six rejects the whole form, even if the sections before it
                // were read.
                return false;
        }
    }
    data = result;
    return true;
}

bool WorkParamsFromBlock(std::span<const std::uint8_t> block, tagWorkParamData& data) {
    const std::optional<WorkParamBlock> whole = WorkParamBlock::FromBytes(block);
    if (!whole) {
        return false;
    }
    const OlderWorkLayout layout = olderLayoutOf(*whole);
    data.value = layout.value;
    data.firstTable = layout.firstTable;
    data.byteTables = layout.byteTables;
    // Read from the block again, because the layout holds only the first OlderLastTableBytes of
    // this table and data may have room for more.
    for (std::size_t i = 0; i < data.lastTable.size(); ++i) {
        data.lastTable[i] = lowByte(whole->words[OlderLastTableWord + i]);
    }
    return true;
}

}  // namespace compile
