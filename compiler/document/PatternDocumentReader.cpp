/*
 * Walks the archive of a saved pattern once, front to back, and spreads its contents over three
 * records the caller owns. The version found at the head steers the rest: it decides which
 * sections are expected, whether they carry tags and how wide their tables are. The order of the
 * calls in Read is the order of the stream, so moving one makes the following reads take the wrong
 * bytes. Counts and sizes are compared with the bytes left or a fixed limit before memory is made
 * for them, and a failed check leaves as an exception.
 */
#include "compiler/document/PatternDocumentReader.h"

#include "compiler/document/ArchiveEncodings.h"
#include "compiler/document/YsyLayout.h"
#include "platform/archive/Archive.h"
#include "platform/memory/PagesFaultedIn.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace compile {
namespace {

// Versions: the editor's 0x100 to 0x108 and the two later families.
constexpr std::uint32_t kFirstTaggedVersion = 0x108;
constexpr std::uint32_t kMachineTypeVersion = 0x101;
constexpr std::uint32_t kMachineNameVersion = 0x103;
constexpr std::uint32_t kFactoryVersion = 0x104;
constexpr std::uint32_t kMachineFieldsVersion = 0x105;
constexpr std::uint32_t kFullWorkTableVersion = 0x106;
constexpr std::uint32_t kHalfWorkTableVersion = 0x102;
constexpr std::uint32_t kCanvasSizeVersion = 0x107;
constexpr std::uint32_t kWideYsyVersion = 0x201;
constexpr std::uint32_t kPaletteVersion = 0x202;
constexpr std::uint32_t kMachineWorkVersion = 0x203;
constexpr std::uint32_t kCntValuesVersion = 0x205;
constexpr std::uint32_t kPackedCellsVersion = 0x206;
constexpr std::uint32_t kThumbVersion = 0x207;
constexpr std::uint32_t kFloatAreaVersion = 0x208;
constexpr std::uint32_t kFloatAreaValueVersion = 0x209;
constexpr std::uint32_t kOptionsVersion = 0x214;
constexpr std::uint32_t kDocumentValue3Version = 0x213;
constexpr std::uint32_t kByteBlocksVersion = 0x215;
constexpr std::uint32_t kGlovesChainVersion = 0x217;
// A version the head accepts, but one that Read turns down at the latest when it reaches the work
// pages.
constexpr std::uint32_t kVersionWithoutPages = 0x100;

constexpr std::uint32_t kMachineTypeOfFlatMachines = 2;
constexpr int kReservedStartWords = 5;
constexpr std::size_t kOldYsyHeadBytes = 16;
constexpr std::size_t kYsyRecords = 32;
constexpr std::size_t kOldYsyRecordBytes = 256;
// 128 + 32 * 1024 = 32896 bytes, the size of the part for narrow and wide documents alike.
constexpr std::size_t kYsyBytes = kYsyHeadBytes + kYsyRecords * kYsyRecordBytes;
constexpr std::int32_t kMaxPaletteEntries = 256;
constexpr std::int32_t kMaxCanvasSide = std::numeric_limits<std::uint16_t>::max();
// The largest canvas the editor makes or stores.
constexpr qsizetype kMaxCanvasCells = qsizetype{1} << 28;
// The threads that fault a large canvas's pages in while its cells are read.
constexpr std::size_t kCanvasFaultBands = 4;
// Stands where a run's row would stand, so no column or count follows it.
constexpr std::int32_t kEndOfRuns = -1;
constexpr std::uint32_t kEndOfOptions = 0xFFFFFFFF;
// Four 32-bit sides and 8 bytes; from version 0x209 on a 4-byte value follows, which makes 28.
constexpr qsizetype kFloatAreaBytes = 16 + 8;
constexpr std::uint16_t kUnreadWorkWord = 180;

// The ranges leave gaps: 0x109 to 0x200 and 0x20A to 0x20F are refused although they lie between
// known versions. A new version has to be let in here before any threshold above can apply to it.
bool IsKnownVersion(std::uint32_t version) {
    return (version >= 0x100 && version <= 0x108) || (version >= 0x201 && version <= 0x209) ||
           (version >= 0x210 && version <= 0x218);
}

// Documents of versions 0x210 and 0x211 store 256 bytes where the work
// block's last table holds 128: their first 128 bytes are kept, as the
// table of every other version is read, and the rest is passed over.
std::size_t StoredLastTableBytes(std::uint32_t version) {
    return version == 0x210 || version == 0x211 ? 256 : OlderLastTableBytes;
}

// The words of the work block that a "Work Parameters" page of an older
// document stores; the others keep the default.
std::size_t StoredWorkWords(std::uint32_t version) {
    if (version >= kFullWorkTableVersion) {
        return OlderTableWords;
    }
    // Version 0x105 stores 256 words, version 0x101 only 192.
    return version >= kHalfWorkTableVersion ? 256 : 192;
}

// Every refusal in this reader ends here with the cause BadFormat, a failed allocation included,
// so only the text tells them apart.
[[noreturn]] void Refuse(const std::string& reason) {
    throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat, reason);
}

// Serves one read of one document. The methods share the archive's position and m_version, and
// ReadHead must set the version before any other section is read.
class DocumentReader {
public:
    DocumentReader(platform::ArchiveReader& archive, tagHcdBufferInfo& set,
                   tagMachineCompileInfo& info, tagCompileDocument& document)
        : m_archive(archive), m_set(set), m_info(info), m_document(document) {}

    void Read() {
        ReadHead();
        ReadStart();
        ExpectTag(u"DOC");
        // Version 0x100 does not store this value, so there the check sees what the caller put
        // into the record.
        if (m_document.values[0] != static_cast<std::int32_t>(kMachineTypeOfFlatMachines)) {
            Refuse("the document is not of a flat machine");
        }
        ReadMachine();
        ReadYsy();
        ReadUwd();
        ReadOneByOne();
        ReadMachineExtras();
        ReadCanvases();
        ExpectTag(u"ACTION");
        // Checked this late, so the canvases of such a document are already in the set when it is
        // refused.
        if (m_version == kVersionWithoutPages) {
            Refuse("a document of version 0x100 has no work pages");
        }
        ReadWorkPages();
        // Reading stops here; bytes after this tag are left in the archive for the caller to
        // notice.
        ExpectTag(u"END");
    }

private:
    bool Tagged() const { return m_version >= kFirstTaggedVersion; }

    // Documents before the tagged version carry no tags.
    void ExpectTag(QStringView tag) {
        // An untagged document must not lose a string here, since the next bytes already belong to
        // the section's data.
        if (Tagged()) {
            ExpectAlwaysTag(tag);
        }
    }

    // For sections that exist only from version 0x202 on, where tags are certain. The comparison
    // minds case, unlike those of view types and page names.
    void ExpectAlwaysTag(QStringView tag) {
        if (m_archive.readString() != tag) {
            Refuse("the section " + tag.toString().toStdString() + " is missing");
        }
    }

    // Reads a count and holds it against the bytes left, given the least each element takes. With
    // 10 bytes left and 4 bytes each, 2 passes and 3 is refused. Passing 0 refuses negative counts
    // only; it suits elements of varying size, where a count that is too large runs into the end
    // of the archive instead.
    std::int32_t ReadCount(qsizetype bytesEach) {
        const std::int32_t count = m_archive.readI32();
        if (count < 0 || qsizetype{count} * bytesEach > m_archive.remaining()) {
            Refuse("a count is larger than the document");
        }
        return count;
    }

    void ReadHead() {
        // This string comes before the version, so its form cannot depend on it.
        m_document.pluginFile = m_archive.readString();
        m_version = m_archive.readU32();
        if (!IsKnownVersion(m_version)) {
            Refuse("the document version is unknown");
        }
        if (m_version >= kThumbVersion) {
            ExpectAlwaysTag(u"THUMB");
            // Passes over 8 fixed bytes, then a length and as many bytes as it gives; nothing of
            // them is kept.
            m_archive.skip(8);
            m_archive.skip(ReadCount(1));
        }
    }

    void ReadStart() {
        ExpectTag(u"START");
        if (m_version >= kMachineTypeVersion) {
            m_document.values[0] = m_archive.readI32();
            m_archive.skip(kReservedStartWords * 4);
        }
        // Version 0x103 stores texts[1] alone; 0x104 adds texts[0] and the two ids behind it,
        // hence the index order.
        if (m_version >= kMachineNameVersion) {
            m_info.texts[1] = m_archive.readString();
        }
        if (m_version >= kFactoryVersion) {
            m_info.texts[0] = m_archive.readString();
            m_info.factoryId = m_archive.readU32();
            m_info.machineId = m_archive.readU32();
        }
    }

    void ReadMachine() {
        ExpectTag(u"MACHINE");
        if (m_version >= kCanvasSizeVersion) {
            m_document.values[1] = m_archive.readI32();
            m_document.values[2] = m_archive.readI32();
        }
        if (m_version < kMachineFieldsVersion) {
            return;
        }
        // The list is the stored order of the first ten words, and the loop below takes the next
        // six. Reordering an entry puts values into the wrong fields without any error, because no
        // tag stands between them.
        for (std::uint32_t* field :
             {&m_info.field0, &m_info.cntMarks, &m_info.field2, &m_info.machineValue3, &m_info.inch,
              &m_info.machineValue5, &m_info.machineValue6, &m_info.knittingSystems,
              &m_info.machineValue8, &m_info.glovesMachine}) {
            *field = m_archive.readU32();
        }
        for (std::uint32_t& field : m_info.machineValues10To15) {
            field = m_archive.readU32();
        }
    }

    // Brings both widths to one layout. An older document gives 16 head bytes and 256 bytes for
    // each record, but these are placed at the wide offsets, record 1 at 128 + 1024 = 1152. The
    // bytes in between keep what Alloc left there, which the tests expect to be 0.
    void ReadYsy() {
        ExpectTag(u"YSY");
        tagDataBufferInfo& ysy = m_set.parts[YsySlot];
        Allocate(ysy.Alloc(kYsyBytes));
        const bool wide = m_version >= kWideYsyVersion;
        ReadInto(ysy.bytes().first(wide ? kYsyHeadBytes : kOldYsyHeadBytes));
        for (std::size_t record = 0; record < kYsyRecords; ++record) {
            ReadInto(ysy.bytes().subspan(kYsyHeadBytes + record * kYsyRecordBytes,
                                         wide ? kYsyRecordBytes : kOldYsyRecordBytes));
        }
    }

    void ReadUwd() {
        ExpectTag(u"UWD");
        const std::int32_t length = ReadCount(1);
        // An empty block leaves the slot as the caller handed it over.
        if (length != 0) {
            const QByteArrayView bytes = m_archive.viewBytes(length);
            Allocate(
                m_set.parts[UwdSlot].Alloc(static_cast<std::uint32_t>(length),
                                           reinterpret_cast<const std::uint8_t*>(bytes.data())));
        }
    }

    void ReadOneByOne() {
        ExpectTag(u"1X1");
        const std::int32_t rows = m_archive.readI32();
        const std::int32_t columns = m_archive.readI32();
        // Has to come before the conversion below, which would turn -1 into a huge unsigned
        // number.
        if (rows < 0 || columns < 0) {
            Refuse("the 1X1 map has a negative size");
        }
        // Taken in 64 bits: 65536 rows by 65536 columns would come out as 0 in 32 bits and pass
        // for an empty map.
        const std::uint64_t cells = std::uint64_t(rows) * std::uint64_t(columns);
        if (cells == 0) {
            return;
        }
        // A cell takes 4 bytes in the document, so 24 bytes left allow a map of 6 cells.
        if (cells > static_cast<std::uint64_t>(m_archive.remaining() / 4)) {
            Refuse("the 1X1 map is larger than the document");
        }
        tagDataBufferInfo& map = m_set.parts[OneByOneSlot];
        // The document gives rows first, while Create takes the columns first.
        Allocate(
            map.Create(static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows), 0));
        for (std::uint8_t& cell : map.bytes()) {
            // Four stored bytes shrink to one cell, and any value other than 0 counts as 1.
            cell = m_archive.readU32() != 0 ? 1 : 0;
        }
    }

    // The sections that only the later version families carry, in file order.
    void ReadMachineExtras() {
        // The file order is not the order in which versions added the sections: the areas of 0x208
        // come first and the palette of 0x202 last.
        if (m_version >= kFloatAreaVersion) {
            ReadFloatAreas();
        }
        if (m_version >= kMachineWorkVersion) {
            ReadMachineWork();
        }
        if (m_version >= kCntValuesVersion) {
            // These two words and the byte blocks after them have no tag, so a wrong position here
            // shows up only in a later section.
            m_info.cntMachineValue8 = m_archive.readU32();
            m_info.cntMachineValue9 = m_archive.readU32();
        }
        if (m_version >= kByteBlocksVersion) {
            SerializeByteBlocks(m_archive, std::span(m_info.documentTables));
        }
        if (m_version >= kGlovesChainVersion) {
            ReadGlovesChain();
        }
        if (m_version >= kOptionsVersion) {
            ReadOptions();
        }
        if (m_version >= kPaletteVersion) {
            ReadPalette();
        }
    }

    void ReadFloatAreas() {
        ExpectAlwaysTag(u"FTA");
        const bool valued = m_version >= kFloatAreaValueVersion;
        const std::int32_t count = ReadCount(kFloatAreaBytes + (valued ? 4 : 0));
        // The count has passed the size check by now, so the reserve is bounded by the bytes left.
        m_info.buoyancyAreas.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            tagBuoyancyLineArea& area = m_info.buoyancyAreas.emplace_back();
            area.area = ReadRect();
            ReadInto(area.bytes);
            // Version 0x208 has no such value, and the area keeps its default.
            if (valued) {
                area.value = m_archive.readI32();
            }
        }
    }

    // Handles the work block of versions from 0x203 on, which stands here among the machine's
    // sections and not in a work page.
    void ReadMachineWork() {
        ExpectAlwaysTag(u"WORK");
        if (m_version >= kDocumentValue3Version) {
            m_document.values[3] = m_archive.readI32();
        }
        OlderWorkLayout& block = m_document.workBlock;
        ReadWorkTables(block, OlderTableWords);
        // The view spans the stored size, 128 or 256 bytes, so that the archive moves past the
        // whole table while the copy takes only what the block holds.
        const QByteArrayView table =
            m_archive.viewBytes(static_cast<qsizetype>(StoredLastTableBytes(m_version)));
        std::copy_n(table.begin(), block.lastTable.size(), block.lastTable.begin());
        const WorkBytes bytes = WriteOlderLayout(block);
        // The part must be made now, because ReadWorkPages later resets the block it is written
        // from.
        Allocate(m_set.parts[WorkPartSlot].Alloc(bytes));
        // Entries 0 and 1 came from the START section.
        for (std::size_t text = 2; text < m_info.texts.size(); ++text) {
            m_info.texts[text] = m_archive.readString();
        }
    }

    void ReadGlovesChain() {
        ExpectAlwaysTag(u"GCS");
        // The check uses the size of a step in memory. Should that grow beyond the stored size,
        // valid documents could be refused.
        const std::int32_t count = ReadCount(sizeof(tagGlovesChainStep));
        m_info.glovesChain.resize(static_cast<std::size_t>(count));
        for (tagGlovesChainStep& step : m_info.glovesChain) {
            SerializeElementTable(m_archive, step);
        }
    }

    void ReadOptions() {
        ExpectAlwaysTag(u"COMPILE");
        // The list has no count: it runs to its end pair or to the end of the archive. Entries
        // from before the read are dropped first.
        m_document.options.clear();
        for (;;) {
            QString name = m_archive.readString();
            const std::uint32_t value = m_archive.readU32();
            // Both halves must match. An empty name with the value 3 is an ordinary option, and so
            // is a named one with 0xFFFFFFFF, which is kept as -1.
            if (name.isEmpty() && value == kEndOfOptions) {
                return;
            }
            // For a name that occurs twice the later value stays.
            m_document.options[std::move(name)] = static_cast<std::int32_t>(value);
        }
    }

    void ReadPalette() {
        ExpectAlwaysTag(u"PALETTE");
        const std::int32_t count = ReadCount(4);
        if (count > kMaxPaletteEntries) {
            Refuse("the palette has more than 256 colours");
        }
        if (count == 0) {
            return;
        }
        tagDataBufferInfo& palette = m_set.parts[PaletteSlot];
        // Two colours make a part of 8 bytes, copied as they are stored.
        Allocate(palette.Alloc(static_cast<std::uint32_t>(count) * 4));
        ReadInto(palette.bytes());
    }

    void ReadCanvases() {
        ExpectTag(u"CANVAS");
        const std::int32_t count = ReadCount(0);
        for (std::int32_t canvas = 0; canvas < count; ++canvas) {
            ReadCanvas();
        }
    }

    void ReadCanvas() {
        ExpectTag(u"VIEW");
        // Must live as long as this method, because record may point to it.
        CanvasInfoTag scratch;
        const QString viewType = m_archive.readString();
        auto [record, slot] = CanvasTarget(viewType, scratch);
        // A view type may occur twice; without this the second canvas would keep rectangles of the
        // first.
        ClearCanvasRecord(*record);
        record->viewType = viewType;
        record->width = m_archive.readI32();
        record->height = m_archive.readI32();
        // Later steps turn both sides into unsigned numbers and rely on them lying between 0 and
        // 65535.
        if (record->width < 0 || record->height < 0 || record->width > kMaxCanvasSide ||
            record->height > kMaxCanvasSide) {
            Refuse("a canvas is larger than 65535 cells a side");
        }
        record->data = ReadRect();
        record->funcCount = m_archive.readI32();
        // Checked before the loop, since the count is the bound for indexing the fixed table of
        // items.
        if (record->funcCount < 0 || record->funcCount > CanvasInfoTag::kMaxFuncItems) {
            Refuse("a canvas has more than 100 function-line items");
        }
        for (std::int32_t item = 0; item < record->funcCount; ++item) {
            record->funcColumns[static_cast<std::size_t>(item)] = ReadRect();
        }
        ExpectTag(u"BITMAP");
        ReadCanvasCells(*record, slot);
    }

    // The record and the slot a view type goes to; a view type the compile
    // does not read goes to the scratch record and no slot.
    std::pair<CanvasInfoTag*, tagDataBufferInfo*> CanvasTarget(const QString& viewType,
                                                               CanvasInfoTag& scratch) {
        // Built on each call because the entries point into this reader's records. A further view
        // type needs a record, a slot and a line here.
        const std::array<std::tuple<QStringView, CanvasInfoTag*, std::size_t>, 4> targets{{
            {u"VIEW_TYPE_KNIT", &m_document.knit, KnitImageSlot},
            {u"VIEW_TYPE_INTARSIA", &m_document.intarsia, IntarsiaImageSlot},
            {u"VIEW_TYPE_FUNC_LINE", &m_document.funcLine, FuncLineImageSlot},
            {u"VIEW_TYPE_JACQUARD", &m_document.jacquard, JacquardImageSlot},
        }};
        for (const auto& [name, record, slot] : targets) {
            // Case is ignored, so "view_type_func_line" finds its slot too.
            if (viewType.compare(name, Qt::CaseInsensitive) == 0) {
                return {record, &m_set.parts[slot]};
            }
        }
        return {&scratch, nullptr};
    }

    // The editor stores cells only for a canvas with a size and a data
    // rectangle; another canvas is a zeroed grid of its size. Cells of a
    // canvas without a slot are checked and passed over.
    void ReadCanvasCells(const CanvasInfoTag& canvas, tagDataBufferInfo* slot) {
        const auto width = static_cast<std::uint32_t>(canvas.width);
        const auto height = static_cast<std::uint32_t>(canvas.height);
        // 65535 by 65535 passes the check of the sides but makes about 4.29 billion cells, so the
        // product needs the wide type and a limit of its own. A canvas of 16384 by 16384 just
        // reaches that limit.
        const qsizetype cells = qsizetype{width} * height;
        const bool stored = !canvas.data.isEmpty() && cells != 0;
        // Plain cells take one byte each and can be held against the bytes left. Packed runs may
        // describe a large canvas in a few bytes, so for them only the fixed limit applies.
        if (cells > kMaxCanvasCells ||
            (stored && m_version < kPackedCellsVersion && cells > m_archive.remaining())) {
            Refuse("a canvas is larger than the document");
        }
        if (slot != nullptr) {
            // The grid comes with unset memory. Each path below therefore has to write every cell,
            // or old memory contents would appear in the image.
            Allocate(slot->CreateUnfilled(width, height, BlockPages::Small));
        }
        // Beside the read, which is no faster than the faults of a canvas's
        // fresh pages on one thread.
        const platform::PagesFaultedIn faultedIn(
            slot != nullptr ? slot->bytes() : std::span<std::uint8_t>(), kCanvasFaultBands);
        // The cells are not all set until the read ends.
        try {
            if (!stored) {
                if (slot != nullptr) {
                    std::ranges::fill(slot->bytes(), 0);
                }
            } else if (m_version < kPackedCellsVersion) {
                // Without a slot the cells still have to be passed over, or the next canvas would
                // be read from the middle of this one.
                if (slot == nullptr) {
                    m_archive.skip(cells);
                } else {
                    ReadInto(slot->bytes());
                }
            } else {
                ReadCellRuns(width, height, slot);
            }
        } catch (...) {
            // Keeps a grid with unset cells from reaching the caller; the rethrow below preserves
            // the cause.
            if (slot != nullptr) {
                slot->Release();
            }
            throw;
        }
    }

    // Runs of cells, each within one row; the cells no run gives are 0. A
    // row is cleared before its first run unless that run fills it, so that
    // the canvas is written about once.
    void ReadCellRuns(std::uint32_t width, std::uint32_t height, tagDataBufferInfo* slot) {
        // Left empty without a slot, which also keeps the loop at the end from touching the null
        // slot.
        std::vector<bool> rowWritten(slot != nullptr ? height : 0);
        for (;;) {
            const std::int32_t row = m_archive.readI32();
            // Tested before the range check, which refuses all other negative rows.
            if (row == kEndOfRuns) {
                break;
            }
            const std::int32_t column = m_archive.readI32();
            const std::int32_t count = m_archive.readI32();
            // In a row of 6 cells, column 4 with count 2 ends at 6 and passes, while count 3 is
            // refused. The sum is taken in 64 bits because two large 32-bit values would overflow.
            if (row < 0 || std::uint32_t(row) >= height || column < 0 || count < 0 ||
                std::int64_t{column} + count > std::int64_t{width}) {
                Refuse("a run of canvas cells lies outside its canvas");
            }
            if (slot == nullptr) {
                m_archive.skip(count);
                continue;
            }
            const auto at = static_cast<std::size_t>(row);
            const std::span<std::uint8_t> line = slot->GetLinePtr(static_cast<std::uint32_t>(row));
            // A later run in the same row must not clear it again, since that would erase cells
            // already read. A first run of no cells still clears its row.
            if (!rowWritten[at] && std::uint32_t(count) != width) {
                std::ranges::fill(line, 0);
            }
            rowWritten[at] = true;
            ReadInto(
                line.subspan(static_cast<std::size_t>(column), static_cast<std::size_t>(count)));
        }
        // Rows without a run still hold unset memory at this point.
        for (std::uint32_t row = 0; row < rowWritten.size(); ++row) {
            if (!rowWritten[row]) {
                std::ranges::fill(slot->GetLinePtr(row), 0);
            }
        }
    }

    void ReadWorkPages() {
        ExpectTag(u"WORK");
        const std::int32_t count = ReadCount(0);
        // For versions from 0x203 on this discards the values ReadMachineWork put into the record;
        // the part in the set keeps them.
        ResetWorkBlock(m_document.workBlock);
        for (std::int32_t page = 0; page < count; ++page) {
            ExpectTag(u"PAGE");
            const QString name = m_archive.readString();
            // This page consists of its name alone.
            if (name.compare(u"View CNT", Qt::CaseInsensitive) == 0) {
                continue;
            }
            if (name.compare(u"Work Parameters", Qt::CaseInsensitive) != 0) {
                Refuse("the work page is unknown");
            }
            // Later versions store nothing after the name here, their parameters having been read
            // with the machine's sections.
            if (m_version < kMachineWorkVersion) {
                ReadOlderWorkPage();
            }
        }
    }

    // The work parameters of an older document, brought to the block form.
    void ReadOlderWorkPage() {
        OlderWorkLayout& block = m_document.workBlock;
        const std::size_t stored = StoredWorkWords(m_version);
        // In version 0x102 this sets words 256 to 511; from 0x106 on the range is empty.
        std::fill(block.firstTable.begin() + static_cast<std::ptrdiff_t>(stored),
                  block.firstTable.end(), kUnreadWorkWord);
        ReadWorkTables(block, stored);
        ReadInto(block.lastTable);
        WorkParamBlock converted;
        InitWorkBlock(converted);
        WorkBlockFromOlder(converted, WriteOlderLayout(block));
        // The part's form depends on the version: here it is the converted block, while
        // ReadMachineWork stores the older layout. Code using the slot has to tell the two lengths
        // apart.
        Allocate(m_set.parts[WorkPartSlot].Alloc(converted.ToBytes()));
    }

    // The value, the first `words` words of the first table and the four
    // byte tables.
    void ReadWorkTables(OlderWorkLayout& block, std::size_t words) {
        // The caller keeps `words` within the table. The last table is not read here because its
        // stored size varies by version.
        block.value = m_archive.readU16();
        for (std::size_t word = 0; word < words; ++word) {
            block.firstTable[word] = m_archive.readU16();
        }
        for (auto& table : block.byteTables) {
            ReadInto(table);
        }
    }

    // Takes 16 bytes and does not check that the sides are in order.
    platform::Rect ReadRect() {
        platform::Rect rect;
        rect.left = m_archive.readI32();
        rect.top = m_archive.readI32();
        rect.right = m_archive.readI32();
        rect.bottom = m_archive.readI32();
        return rect;
    }

    void ReadInto(std::span<std::uint8_t> bytes) { m_archive.readInto(bytes); }

    // Wraps each allocation so that a false result ends the read before the buffer is used.
    static void Allocate(bool allocated) {
        if (!allocated) {
            Refuse("out of memory");
        }
    }

    platform::ArchiveReader& m_archive;
    tagHcdBufferInfo& m_set;
    tagMachineCompileInfo& m_info;
    tagCompileDocument& m_document;
    // Holds 0 until ReadHead, which lies below every threshold and would make any section look
    // like an untagged, oldest one.
    std::uint32_t m_version = 0;
};

}  // namespace

void ReadPatternDocument(platform::ArchiveReader& archive, tagHcdBufferInfo& documentSet,
                         tagMachineCompileInfo& info, tagCompileDocument& document) {
    DocumentReader(archive, documentSet, info, document).Read();
}

}  // namespace compile
