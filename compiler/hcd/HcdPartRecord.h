#pragma once

#include "compiler/hcd/HcdKeySteps.h"
#include "compiler/hcd/HcdRecords.h"
#include "compiler/records/PartBuffers.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One part of an HCD file: its directory entry and its record (head, data
// padded to a multiple of 4, part sum), scrambled as one run with the
// entry's start index and variant code.
namespace compile {

struct HcdPartScramble {
    std::uint32_t start = 0;  // 0-31
    std::uint32_t variant = HCD_VARIANT_1;
};

// A start index and a variant code at random, as each part gets them.
VEK_EXPORT HcdPartScramble RandomHcdPartScramble();

struct HcdPackedPart {
    tagHcdPartEntry entry;
    std::vector<std::uint8_t> record;
};

// Packs `part` as it stands (compressed or plain, by its method word) as the
// record of `partType` at `recordOffset`. The caller's buffer is not changed.
// Nothing for a part type the format has no part id for, a buffer that does
// not hold the bytes its length claims, or a record whose size a 32-bit
// field cannot hold.
VEK_EXPORT std::optional<HcdPackedPart> PackHcdPartRecord(const tagDataBufferInfo& part,
                                                          std::uint16_t partType,
                                                          std::uint32_t recordOffset,
                                                          HcdPartScramble scramble,
                                                          const HcdKeyBlock& keyBlock);

// Reads the record of `entry` into `part`: the stored data with the head's
// uncompressed size, kind, width and height, and the entry's method. False,
// with `part` left as it was, when the record does not lie inside the file
// or fails its part sum.
VEK_EXPORT bool ReadHcdPartRecord(std::span<const std::uint8_t> file, const HcdKeyBlock& keyBlock,
                                  const tagHcdPartEntry& entry, tagDataBufferInfo& part);

}  // namespace compile
