/*
 * Builds an HCD file in memory from the part buffers and writes it out in one go. The order is
 * fixed by what each step needs. Slots 2 and 17 are brought to their final form first, because the
 * file length in the header depends on their stored lengths. The header is completed next, since
 * the key block made from it is needed to pack the parts and the directory. The directory follows
 * the parts, whose packing yields its entries, and the file sum goes in last.
 */
#include "compiler/hcd/HcdBuild.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdCalendar.h"
#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdKeySteps.h"
#include "compiler/hcd/HcdLayout.h"
#include "compiler/hcd/HcdPartRecord.h"
#include "compiler/hcd/HcdText.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/workparams/WorkParams.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace compile {

namespace {

// Slots 0-2 are written even when empty.
constexpr std::size_t MandatorySlots = 3;

// Slot 2 becomes the 5472-byte block, compressed; slot 17 the sectioned form
// of what slot 2 held, compressed, or nothing when it is not kept.
HcdBuildStatus prepareWorkParameters(tagHcdBufferInfo& parts, const HcdBuildOptions& options) {
    tagDataBufferInfo& slot2 = parts.parts[WorkPartSlot];
    tagDataBufferInfo& slot17 = parts.parts[SectionedSlot];
    if (!UncompressBuffer(slot2)) {
        return HcdBuildStatus::BadWorkParameters;
    }
    // This is a view into slot 2, not a copy. Slot 2 must keep its buffer until slot 17 has been
    // derived from these bytes, which is why its new block is stored only at the end.
    const std::span<const std::uint8_t> given = slot2.bytes();
    WorkParamBlock block;
    std::optional<WorkParamBlock> exact = WorkParamBlock::FromBytes(given);
    // Three cases follow: bytes that parse as a block are used as they are, other bytes count as
    // the older form, and an empty slot gets the initial block alone.
    const bool older = !given.empty() && !exact;
    if (exact) {
        block = *exact;
    } else {
        InitWorkBlock(block);
        if (older) {
            WorkBlockFromOlder(block, given);
        }
    }

    // A compressed slot 17 is taken to be the sectioned form already.
    const bool refreshSectioned = !options.presentOnly || !slot17.IsEmpty();
    // With presentOnly set and slot 17 empty, nothing is made and the slot stays empty.
    if (refreshSectioned && slot17.method == MethodPlain) {
        // The converters receive what slot 17 already holds and change this copy, which then
        // replaces the slot's contents.
        WorkBytes sectioned(slot17.bytes().begin(), slot17.bytes().end());
        if (older) {
            SectionedFromOlder(given, sectioned);
        } else {
            SectionedFromWorkBlock(block, sectioned);
        }
        if (!slot17.Alloc(sectioned)) {
            return HcdBuildStatus::BadPart;
        }
    }
    if (slot17.method == MethodPlain && !slot17.IsEmpty() && !CompressBuffer(slot17, MethodLzo)) {
        return HcdBuildStatus::BadPart;
    }
    // Dropping the slot comes after the conversion, so a failure there is still reported when the
    // result is not kept. An empty slot 17 then gets no record and no flag in the header.
    if (options.info.keepSectioned == 0) {
        slot17.Release();
    }
    if (!slot2.Alloc(block.ToBytes()) || !CompressBuffer(slot2, MethodLzo)) {
        return HcdBuildStatus::BadPart;
    }
    return HcdBuildStatus::Built;
}

// Lists the slots to write in ascending order. The position in this list, not the slot number, is
// the directory index: with data in slots 0, 1, 2, 5 and 17, slot 17 becomes entry 4.
std::vector<std::size_t> presentSlots(const tagHcdBufferInfo& parts) {
    std::vector<std::size_t> present;
    for (std::size_t slot = 0; slot < SlotPartTypes.size(); ++slot) {
        if (slot < MandatorySlots || parts.parts[slot].length != 0) {
            present.push_back(slot);
        }
    }
    return present;
}

// A compressed buffer has its stored length in `length` and its original one in `size`. The page
// count relies on the original: 1740 bytes in records of 580 give 1740 / 580 - 1 = 2 pages.
std::uint32_t uncompressedSize(const tagDataBufferInfo& part) {
    return part.method == MethodPlain ? part.length : part.size;
}

// Packs two 16-bit values into one word, so 12 and 2 give 0x000C0002. The mask keeps a large low
// value from spilling into the high half; upper bits of the high value are shifted out.
std::uint32_t halves(std::uint32_t high, std::uint32_t low) {
    return high << 16 | (low & 0xFFFF);
}

// The fields a rebuild takes from the old header; on a first build they come
// from the machine information and the clock.
bool setKeptFields(tagHcdHeader& header, const tagHcdBufferInfo& parts,
                   const tagMachineCompileInfo& machine, const std::optional<tagHcdHeader>& old,
                   const QDateTime& now) {
    if (old) {
        header.creationDay = old->creationDay;
        header.creationSeconds = old->creationSeconds;
        header.pickVariant = old->pickVariant;
        header.hiddenCopyVariant = old->hiddenCopyVariant;
        header.firstCipherVariant = old->firstCipherVariant;
        header.chainVariant = old->chainVariant;
        header.fillCode = old->fillCode;
        header.machineInfo18 = old->machineInfo18;
        header.machineInfo19 = old->machineInfo19;
        header.text1 = old->text1;
        header.text2 = old->text2;
        header.text3 = old->text3;
        header.text4 = old->text4;
        header.text5 = old->text5;
        // The count is 16 bits wide and goes from 65535 back to 0.
        header.modificationCount = static_cast<std::uint16_t>(old->modificationCount + 1);
        header.knittingSystems = old->knittingSystems;
        header.machineInfo1 = old->machineInfo1;
        header.firstPatWord = old->firstPatWord;
        header.secondPatWord = old->secondPatWord;
        header.machineInfo26And27 = old->machineInfo26And27;
        header.machineInfo169And170 = old->machineInfo169And170;
        header.machineInfo20 = old->machineInfo20;
        return true;
    }
    header.creationDay = HcdDayNumber(HcdDecimalDate(now.date()));
    header.creationSeconds = HcdSecondsOfTime(HcdDecimalTime(now.time()));
    // The variants are drawn on a first build only; a rebuild carries the old ones over.
    header.pickVariant = HcdRandomVariant();
    header.hiddenCopyVariant = HcdRandomVariant();
    header.firstCipherVariant = HcdRandomVariant();
    header.chainVariant = HcdRandomVariant();
    header.fillCode = HCD_VARIANT_1;
    header.machineInfo18 = machine.factoryId;
    header.machineInfo19 = machine.machineId;
    header.modificationCount = 0;
    header.knittingSystems = machine.knittingSystems;
    header.machineInfo1 = machine.cntMarks;
    const tagDataBufferInfo& pat = parts.parts[PatSlot];
    // The first words of a compressed pattern part would be compressed data, so the values noted
    // in the machine information stand in for them.
    const bool patPlain = pat.method == MethodPlain;
    header.firstPatWord = patPlain ? pat.GetWord(0) : machine.patWords[0];
    header.secondPatWord = patPlain ? pat.GetWord(1) : machine.patWords[1];
    header.machineInfo26And27 = halves(machine.cntMachineValue8, machine.cntMachineValue9);
    header.machineInfo169And170 = halves(machine.cntPatternWidth, machine.cntUserRows);
    header.machineInfo20 = machine.headerValue20;
    // The chain stops at the first text that cannot be encoded, and the build then ends with
    // TextNotEncodable.
    return WriteHcdText(header.text1, machine.texts[0]) &&
           WriteHcdText(header.text2, machine.texts[1]) &&
           WriteHcdText(header.text3, machine.texts[2]) &&
           WriteHcdText(header.text4, machine.texts[3]) &&
           WriteHcdText(header.text5, machine.texts[4]);
}

// A plain grid that fits the header's thumbnail area; anything else leaves
// the header without a thumbnail.
void setThumbnail(tagHcdHeader& header, const tagDataBufferInfo& thumbnail) {
    // The product is taken in 64 bits because 65536 * 65536 would come out as 0 in 32 bits.
    const std::uint64_t cells = std::uint64_t{thumbnail.width} * thumbnail.height;
    if (thumbnail.method != MethodPlain || thumbnail.length == 0 || cells != thumbnail.length ||
        cells > HcdThumbnailBytes || !thumbnail.data) {
        return;
    }
    // Both sides are non-zero here, so neither can exceed HcdThumbnailBytes.
    header.thumbnailHeight = static_cast<std::uint16_t>(thumbnail.height);
    header.thumbnailWidth = static_cast<std::uint16_t>(thumbnail.width);
    std::copy_n(thumbnail.data.get(), cells, header.thumbnail.begin());
}

// The key block is kept with the header it was computed from, as the two must match in the file.
struct BuiltHeader {
    tagHcdHeader header;
    HcdKeyBlock keyBlock{};
};

std::optional<BuiltHeader> buildHeader(const tagHcdBufferInfo& parts,
                                       const tagMachineCompileInfo& machine,
                                       const std::optional<tagHcdHeader>& old,
                                       std::uint32_t fileLength) {
    // The clock is read once, so on a first build the creation and last-write stamps name the same
    // moment.
    const QDateTime now = QDateTime::currentDateTime();
    BuiltHeader built;
    tagHcdHeader& header = built.header;
    if (!setKeptFields(header, parts, machine, old, now)) {
        return std::nullopt;
    }
    header.fileLength = fileLength;
    header.fileLengthCopy = fileLength;
    header.lastWriteDate = HcdDecimalDate(now.date());
    header.lastWriteTime = HcdDecimalTime(now.time());
    // The page count of a record size of 0 is left open by the format; 0 is
    // written.
    header.cntPageCount = machine.cntRecordSize == 0
                              ? 0
                              : uncompressedSize(parts.parts[CntSlot]) / machine.cntRecordSize - 1;
    // These values come from the machine information on a rebuild too, unlike the fields set by
    // setKeptFields.
    header.machineInfo157 = machine.cntCarriersInUse;
    header.machineInfo158 = machine.cntEmptyPages;
    header.machineInfo159 = machine.cntOddPageCarriers;
    header.machineInfo160 = machine.cntEvenPageCarriers;
    header.machineInfo162 = machine.cntDword12;
    header.machineInfo163 = machine.cntSimplePages;
    header.partFlags =
        (parts.parts[SavSlot].length != 0 ? HcdHasSavPart : 0u) |
        (parts.parts[SectionedSlot].length != 0 ? HcdHasSectionedWorkParameters : 0u);
    FillHcdRandomAreas(header);
    setThumbnail(header, parts.parts[ThumbnailSlot]);
    // Runs after every other field is filled; a header changed later might no longer agree with
    // its key block.
    built.keyBlock = RunHcdKeySteps(header);
    return built;
}

}  // namespace

HcdBuildStatus BuildHcdFile(const QString& path, tagHcdBufferInfo& parts,
                            const tagMachineCompileInfo& machine, const HcdBuildOptions& options) {
    if (const HcdBuildStatus status = prepareWorkParameters(parts, options);
        status != HcdBuildStatus::Built) {
        return status;
    }
    const std::vector<std::size_t> present = presentSlots(parts);
    // Each part adds its length rounded up to 4 plus the frame, so a 10-byte part adds 12 +
    // HcdPartFrameSize. This total must equal the size of the file assembled below.
    std::uint64_t fileLength = HcdFirstPartOffset + HcdFileSumSize;
    for (const std::size_t slot : present) {
        fileLength += pad4(parts.parts[slot].length) + HcdPartFrameSize;
    }
    // The limit is checked before the length is narrowed to 32 bits for the header.
    if (fileLength > MaxBlockBytes) {
        return HcdBuildStatus::TooLarge;
    }
    const std::optional<BuiltHeader> built =
        buildHeader(parts, machine, options.oldHeader, static_cast<std::uint32_t>(fileLength));
    if (!built) {
        return HcdBuildStatus::TextNotEncodable;
    }

    std::vector<std::uint8_t> file;
    file.reserve(static_cast<std::size_t>(fileLength));
    const HcdHeaderBytes header = EncodeHcdHeader(built->header);
    file.assign(header.begin(), header.end());
    // Fills the space up to the first part with zeros; the directory is copied into it after the
    // loop.
    file.resize(HcdFirstPartOffset);
    tagHcdDirectory directory;
    for (std::size_t k = 0; k < present.size(); ++k) {
        const std::optional<HcdPackedPart> packed = PackHcdPartRecord(
            parts.parts[present[k]], SlotPartTypes[present[k]],
            static_cast<std::uint32_t>(file.size()), RandomHcdPartScramble(), built->keyBlock);
        // Nothing has been written to disk yet, so a failure here leaves an existing file alone.
        if (!packed) {
            return HcdBuildStatus::BadPart;
        }
        directory.entries[k] = packed->entry;
        file.insert(file.end(), packed->record.begin(), packed->record.end());
    }
    const HcdDirectoryBytes directoryBytes = PackHcdDirectory(directory, built->keyBlock);
    std::copy(directoryBytes.begin(), directoryBytes.end(),
              file.begin() + static_cast<std::ptrdiff_t>(HcdDirectoryOffset));
    // The space for the sum is added first and the sum stored last, once all other bytes are
    // final.
    file.resize(file.size() + HcdFileSumSize);
    StoreHcdFileSum(file);
    return WriteWholeFile(path, file) ? HcdBuildStatus::Built : HcdBuildStatus::WriteFailed;
}

}  // namespace compile
