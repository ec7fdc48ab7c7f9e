/*
 * Turns a part buffer into its scrambled record plus directory entry, and back. Packing lays out
 * head, data, padding and sum, then scrambles them as one run; reading descrambles with the start
 * index and variant kept in the entry, so a record cannot be read without its entry. Both
 * directions need the same key block.
 */
#include "compiler/hcd/HcdPartRecord.h"

#include "compiler/compression/HcdRandom.h"
#include "compiler/compression/WordSum.h"
#include "compiler/hcd/HcdPartTypes.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace compile {

namespace {

// The entry holds the record size in a dword; with the 36 frame bytes, the longest data that fits
// is 4294967256 bytes.
constexpr std::uint64_t MaxRecordSize = std::numeric_limits<std::uint32_t>::max();

// Keeps the low 16 bits only, so 65537 becomes 1.
constexpr std::uint16_t low16(std::uint32_t value) {
    return static_cast<std::uint16_t>(value);
}

// The run starts at the entry's start index, so bytes must begin at the first byte of the record.
std::vector<std::uint8_t> descrambled(std::span<const std::uint8_t> bytes,
                                      const HcdKeyBlock& keyBlock, const tagHcdPartEntry& entry) {
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    ScrambleWords(keyBlock, entry.scrambleStart, entry.scrambleVariant, copy);
    return copy;
}

}  // namespace

HcdPartScramble RandomHcdPartScramble() {
    return {HcdRandom(HcdDirectoryEntrySlots), HcdRandomVariant()};
}

std::optional<HcdPackedPart> PackHcdPartRecord(const tagDataBufferInfo& part,
                                               std::uint16_t partType, std::uint32_t recordOffset,
                                               HcdPartScramble scramble,
                                               const HcdKeyBlock& keyBlock) {
    const std::optional<HcdPartType> type = FindHcdPartType(partType);
    const std::span<const std::uint8_t> data = part.bytes();
    const std::uint64_t padded = pad4(part.length);
    if (!type || data.size() != part.length || padded + HcdPartFrameSize > MaxRecordSize) {
        return std::nullopt;
    }
    // For a plain part the size field is ignored and the length is written as the uncompressed
    // size.
    const HcdPartHead head{
        .storedLength = part.length,
        .partId = type->partId,
        .uncompressedSize = part.method == MethodPlain ? part.length : part.size,
        .kind = part.kind,
        .width = low16(part.width),
        .height = low16(part.height),
    };
    HcdPackedPart packed;
    // resize zero-fills, so the padding is zero and counts in the sum. A length of 5 pads to 8:
    // data at 32-36, padding at 37-39, sum at 40, 44 bytes in all.
    packed.record.resize(padded + HcdPartFrameSize);
    const std::span<std::uint8_t> record(packed.record);
    const HcdPartHeadBytes headBytes = EncodeHcdPartHead(head);
    std::copy(headBytes.begin(), headBytes.end(), record.begin());
    std::copy(data.begin(), data.end(), record.begin() + HcdPartHeadSize);
    const std::size_t sumAt = HcdPartHeadSize + padded;
    platform::storeLe32(record, sumAt, WordSum(record.first(sumAt)));
    // Scrambling comes after the sum is stored, so the sum is scrambled too and covers the plain
    // bytes.
    ScrambleWords(keyBlock, scramble.start, scramble.variant, record);

    packed.entry = {
        .partType = partType,
        .scrambleStart = low16(scramble.start),
        .recordOffset = recordOffset,
        .scrambleVariant = scramble.variant,
        .recordSize = static_cast<std::uint32_t>(record.size()),
        .method = part.method,
    };
    return packed;
}

bool ReadHcdPartRecord(std::span<const std::uint8_t> file, const HcdKeyBlock& keyBlock,
                       const tagHcdPartEntry& entry, tagDataBufferInfo& part) {
    // Widened to 64 bits so that the additions below cannot wrap past the file size check.
    const std::uint64_t offset = entry.recordOffset;
    if (offset + HcdPartHeadSize > file.size()) {
        return false;
    }
    // The head is descrambled alone first, because only its stored length tells how far the record
    // reaches.
    const std::vector<std::uint8_t> headBytes =
        descrambled(file.subspan(offset, HcdPartHeadSize), keyBlock, entry);
    const HcdPartHead head = DecodeHcdPartHead(std::span(headBytes).first<HcdPartHeadSize>());
    const std::uint64_t padded = pad4(head.storedLength);
    if (offset + padded + HcdPartFrameSize > file.size()) {
        return false;
    }
    // Descrambled again from the record's start, head included, since the sum covers the head and
    // the run must begin at the same index.
    const std::vector<std::uint8_t> record =
        descrambled(file.subspan(offset, padded + HcdPartFrameSize), keyBlock, entry);
    const std::size_t sumAt = HcdPartHeadSize + padded;
    if (WordSum(std::span(record).first(sumAt)) != platform::loadLe32(record, sumAt)) {
        return false;
    }
    // Filled apart from part and moved over only at the end, which keeps part unchanged on every
    // failure. A stored length of 0 allocates no buffer.
    tagDataBufferInfo read;
    if (head.storedLength != 0) {
        read.data = std::make_unique<std::uint8_t[]>(head.storedLength);
        std::copy_n(record.begin() + HcdPartHeadSize, head.storedLength, read.data.get());
    }
    read.length = head.storedLength;
    read.size = head.uncompressedSize;
    read.kind = head.kind;
    read.width = head.width;
    read.height = head.height;
    // The method comes from the entry because packing writes it there and not into the head.
    read.method = entry.method;
    part = std::move(read);
    return true;
}

}  // namespace compile
