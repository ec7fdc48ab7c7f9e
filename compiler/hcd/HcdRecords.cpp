/*
 * Converts the fixed HCD records between their structs and their bytes. Each record has one visit
 * function that lists its offsets, and the functor passed to it, FieldWriter or FieldReader,
 * decides the direction, so both directions share one layout. The encoders start from zeroed
 * bytes, and those of the header and the directory add their sum last, over the finished bytes.
 * The decoders check no sum, so a caller that needs one verified has to do it itself.
 */
#include "compiler/hcd/HcdRecords.h"

#include "compiler/compression/WordSum.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <type_traits>

namespace compile {

namespace {

using platform::loadLe16;
using platform::loadLe32;
using platform::storeLe16;
using platform::storeLe32;

// Writes each field it is shown at its offset.
class FieldWriter {
public:
    // Only a view is kept, so the bytes must outlive the writer; the encoders pass a temporary
    // writer over their own local array.
    explicit FieldWriter(std::span<std::uint8_t> bytes) : m_bytes(bytes) {}

    // The field's type picks the overload and with it the number of bytes written, so changing a
    // type in a record struct changes the file layout.
    void operator()(std::size_t at, std::uint32_t value) { storeLe32(m_bytes, at, value); }
    void operator()(std::size_t at, std::uint16_t value) { storeLe16(m_bytes, at, value); }
    template <std::size_t N>
    void operator()(std::size_t at, const std::array<std::uint16_t, N>& words) {
        // Cells are two bytes apart: the 16 cells of text2 start at 112, the last one lies at 142,
        // and the field ends at 144, where text3 begins.
        for (std::size_t i = 0; i < N; ++i) {
            storeLe16(m_bytes, at + 2 * i, words[i]);
        }
    }
    template <std::size_t N>
    void operator()(std::size_t at, const std::array<std::uint8_t, N>& bytes) {
        std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }

private:
    std::span<std::uint8_t> m_bytes;
};

// Fills each field it is shown from its offset.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The non-const reference binds only to a field of exactly this type, so a field of another
    // width cannot be filled through a silent conversion.
    void operator()(std::size_t at, std::uint32_t& value) { value = loadLe32(m_bytes, at); }
    void operator()(std::size_t at, std::uint16_t& value) { value = loadLe16(m_bytes, at); }
    template <std::size_t N>
    void operator()(std::size_t at, std::array<std::uint16_t, N>& words) {
        for (std::size_t i = 0; i < N; ++i) {
            words[i] = loadLe16(m_bytes, at + 2 * i);
        }
    }
    template <std::size_t N>
    void operator()(std::size_t at, std::array<std::uint8_t, N>& bytes) {
        const auto from = m_bytes.subspan(at, N);
        std::copy(from.begin(), from.end(), bytes.begin());
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// The one list of header offsets, walked by the writer (over a const header)
// and by the reader.
template <class Header, class Field>
void visitHeader(Header& h, Field&& field) {
    // Encoding deduces Header as a const tagHcdHeader and decoding as a plain one; removing the
    // const lets both pass and rejects other types.
    static_assert(std::is_same_v<std::remove_const_t<Header>, tagHcdHeader>);
    // The fields follow each other without a gap, so a field that changes size must be matched by
    // the offsets after it. For example, text5 at 240 has 136 cells of two bytes and ends at 512,
    // where lastWriteDate starts.
    field(0, h.magic);
    field(4, h.fileLength);
    field(8, h.version);
    field(12, h.creationDay);
    field(16, h.creationSeconds);
    field(20, h.pickVariant);
    field(24, h.hiddenCopyVariant);
    field(28, h.firstCipherVariant);
    field(32, h.chainVariant);
    field(36, h.fillCode);
    field(40, h.machineInfo18);
    field(44, h.machineInfo19);
    field(48, h.text1);
    field(112, h.text2);
    field(144, h.text3);
    field(208, h.text4);
    field(240, h.text5);
    field(512, h.lastWriteDate);
    field(516, h.lastWriteTime);
    field(520, h.modificationCount);
    field(522, h.reserved522);
    field(524, h.fileLengthCopy);
    field(528, h.reserved528);
    field(592, h.keyAreaA);
    field(608, h.knittingSystems);
    field(612, h.machineInfo1);
    field(616, h.cntPageCount);
    field(620, h.machineInfo157);
    field(624, h.firstPatWord);
    field(628, h.secondPatWord);
    field(632, h.machineInfo158);
    field(636, h.machineInfo159);
    field(640, h.machineInfo160);
    field(644, h.machineInfo26And27);
    field(648, h.marker648);
    field(652, h.machineInfo162);
    field(656, h.partFlags);
    field(660, h.machineInfo163);
    field(664, h.machineInfo169And170);
    field(668, h.marker668);
    field(672, h.thumbnailHeight);
    field(674, h.thumbnailWidth);
    field(676, h.reserved676);
    field(704, h.machineInfo20);
    field(708, h.reserved708);
    field(736, h.keyAreaB);
    field(752, h.keyAreaC);
    field(880, h.keyAreaD);
    field(1392, h.thumbnail);
    // Six words end at 5500, where the header sum lies. The sum is no field, so the encoder stores
    // it separately.
    field(5488, h.trailingWords);
}

// Bytes 16-23 and 26-31 of the 32-byte entry belong to no field: they are written as zero and
// ignored when read, so decoding and encoding again does not keep them.
template <class Entry, class Field>
void visitEntry(Entry& e, Field&& field) {
    field(0, e.partType);
    field(2, e.scrambleStart);
    field(4, e.recordOffset);
    field(8, e.scrambleVariant);
    field(12, e.recordSize);
    field(24, e.method);
}

// Bytes 12-23 and 30-31 of the head have no field either and are treated the same way.
template <class Head, class Field>
void visitPartHead(Head& h, Field&& field) {
    field(0, h.storedLength);
    field(4, h.partId);
    field(8, h.uncompressedSize);
    field(24, h.kind);
    field(26, h.width);
    field(28, h.height);
}

}  // namespace

HcdHeaderBytes EncodeHcdHeader(const tagHcdHeader& header) {
    HcdHeaderBytes bytes{};
    visitHeader(header, FieldWriter(bytes));
    // Must follow the visit, because it sums the 5500 bytes the fields have just filled.
    storeLe32(bytes, HcdHeaderSumOffset, WordSum(std::span(bytes).first(HcdHeaderSumOffset)));
    return bytes;
}

tagHcdHeader DecodeHcdHeader(std::span<const std::uint8_t, HcdHeaderSize> bytes) {
    tagHcdHeader header;
    visitHeader(header, FieldReader(bytes));
    return header;
}

HcdPartEntryBytes EncodeHcdPartEntry(const tagHcdPartEntry& entry) {
    HcdPartEntryBytes bytes{};
    visitEntry(entry, FieldWriter(bytes));
    return bytes;
}

tagHcdPartEntry DecodeHcdPartEntry(std::span<const std::uint8_t, HcdPartEntrySize> bytes) {
    tagHcdPartEntry entry;
    visitEntry(entry, FieldReader(bytes));
    return entry;
}

HcdDirectoryBytes EncodeHcdDirectory(const tagHcdDirectory& directory) {
    HcdDirectoryBytes bytes{};
    storeLe32(bytes, 0, directory.entryCount);
    // Every slot is written whatever the count says. Entries start after a 16-byte head, so entry
    // 2 goes to 16 + 2 * 32 = 80 and the last one ends at 1040, where the sum is stored.
    for (std::size_t k = 0; k < HcdDirectoryEntrySlots; ++k) {
        const HcdPartEntryBytes entry = EncodeHcdPartEntry(directory.entries[k]);
        std::copy(entry.begin(), entry.end(),
                  bytes.begin() +
                      static_cast<std::ptrdiff_t>(HcdDirectoryHeadSize + k * HcdPartEntrySize));
    }
    storeLe32(bytes, HcdDirectorySumOffset, WordSum(std::span(bytes).first(HcdDirectorySumOffset)));
    return bytes;
}

HcdPartHeadBytes EncodeHcdPartHead(const HcdPartHead& head) {
    HcdPartHeadBytes bytes{};
    visitPartHead(head, FieldWriter(bytes));
    return bytes;
}

HcdPartHead DecodeHcdPartHead(std::span<const std::uint8_t, HcdPartHeadSize> bytes) {
    HcdPartHead head;
    visitPartHead(head, FieldReader(bytes));
    return head;
}

}  // namespace compile
