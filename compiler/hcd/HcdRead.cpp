/*
 * Loads an HCD file into memory, checks its frame and unpacks its parts into buffers. OpenHcdFile
 * supplies the bytes, and the two part readers then work on that span alone, in either order. Both
 * look parts up through the directory, whose access also carries the key block that a part record
 * is read with; a thumbnail can also come straight from the header.
 */
#include "compiler/hcd/HcdRead.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdPartRecord.h"
#include "compiler/hcd/HcdPartTypes.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/workparams/WorkParams.h"

#include <algorithm>
#include <optional>

namespace compile {

namespace {

constexpr std::uint16_t ThumbnailPartType = 17;

HcdOpenStatus statusOf(HcdFrameCheck check) {
    switch (check) {
        case HcdFrameCheck::Valid:
            return HcdOpenStatus::Opened;
        case HcdFrameCheck::TooShort:
            return HcdOpenStatus::TooShort;
        case HcdFrameCheck::LengthMismatch:
            return HcdOpenStatus::LengthMismatch;
        case HcdFrameCheck::BadMagic:
            return HcdOpenStatus::BadMagic;
        case HcdFrameCheck::BadFileSum:
            break;
    }
    return HcdOpenStatus::BadFileSum;
}

// The header's thumbnail as a grid; false when the header holds none, or
// claims more cells than its thumbnail area has.
bool readHeaderThumbnail(std::span<const std::uint8_t> file, tagDataBufferInfo& thumbnail) {
    const std::optional<tagHcdHeader> header = ReadHcdHeader(file);
    if (!header || header->thumbnailWidth == 0 || header->thumbnailHeight == 0) {
        return false;
    }
    // One side is widened before the multiplication. The limit is the 4096 bytes of the header's
    // area: 64 by 64 cells fit, while 65 by 64 give 4160 and are refused before a buffer is made.
    const std::size_t cells = std::size_t{header->thumbnailWidth} * header->thumbnailHeight;
    if (cells > HcdThumbnailBytes ||
        !thumbnail.Create(header->thumbnailWidth, header->thumbnailHeight, 0)) {
        return false;
    }
    std::copy_n(header->thumbnail.begin(), cells, thumbnail.data.get());
    return true;
}

// The work parameters come out uncompressed and, unless the caller asks for
// the block itself, in the older layout.
bool convertWorkPart(tagDataBufferInfo& part, HcdWorkPartForm form) {
    if (!UncompressBuffer(part)) {
        return false;
    }
    if (form == HcdWorkPartForm::Block) {
        return true;
    }
    // The conversion works in place on a byte vector, so the block is copied out and the result
    // goes into a new buffer; `part` is replaced only once that allocation has succeeded.
    WorkBytes bytes(part.bytes().begin(), part.bytes().end());
    OlderFromWorkBlock(bytes);
    tagDataBufferInfo older;
    if (!older.Alloc(bytes)) {
        return false;
    }
    part = std::move(older);
    return true;
}

}  // namespace

HcdOpenStatus OpenHcdFile(const QString& path, std::vector<std::uint8_t>& file) {
    file.clear();
    if (!HasHcdSuffix(path)) {
        return HcdOpenStatus::BadSuffix;
    }
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) {
        return HcdOpenStatus::Unreadable;
    }
    const HcdOpenStatus status = statusOf(CheckHcdFrame(*bytes));
    if (status == HcdOpenStatus::Opened) {
        file = std::move(*bytes);
    }
    return status;
}

bool ReadHcdParts(std::span<const std::uint8_t> file, tagHcdBufferInfo& parts,
                  HcdWorkPartForm workForm) {
    // Read first, so that a directory part can replace it below. The result is ignored because a
    // file without a header thumbnail can still be read.
    readHeaderThumbnail(file, parts.parts[ThumbnailSlot]);
    const std::optional<HcdDirectoryAccess> access = OpenHcdDirectory(file);
    if (!access) {
        parts.parts[ThumbnailSlot].Release();
        return false;
    }
    for (std::size_t k = 0; k < access->directory.entryCount; ++k) {
        const tagHcdPartEntry& entry = access->directory.entries[k];
        const std::optional<std::size_t> slot = SlotOfPartType(entry.partType);
        if (!slot) {
            continue;
        }
        tagDataBufferInfo& part = parts.parts[*slot];
        // The header's thumbnail is dropped before the record is tried, so a thumbnail record that
        // fails does not leave the header's picture in its place.
        if (entry.partType == ThumbnailPartType) {
            part.Release();
        }
        if (!ReadHcdPartRecord(file, access->keyBlock, entry, part)) {
            continue;
        }
        if (*slot == WorkPartSlot && !convertWorkPart(part, workForm)) {
            // Otherwise the slot would keep bytes that are not in the form the caller asked for.
            part.Release();
        }
    }
    return true;
}

bool ReadHcdPart(std::span<const std::uint8_t> file, std::uint16_t number,
                 tagDataBufferInfo& part) {
    part.Release();
    if (number == HcdHeaderThumbnailPart) {
        return readHeaderThumbnail(file, part);
    }
    const std::optional<std::uint16_t> partType = HcdPartTypeOfSinglePart(number);
    if (!partType) {
        return false;
    }
    const std::optional<HcdDirectoryAccess> access = OpenHcdDirectory(file);
    if (!access) {
        return false;
    }
    // A failed record does not end the search, so a later entry of the same type can still answer.
    // Work parameters are not converted here, unlike in a full read.
    for (std::size_t k = 0; k < access->directory.entryCount; ++k) {
        const tagHcdPartEntry& entry = access->directory.entries[k];
        if (entry.partType == *partType && ReadHcdPartRecord(file, access->keyBlock, entry, part)) {
            return true;
        }
    }
    return false;
}

}  // namespace compile
