/*
 * Builds a complete HCD file in memory and keeps its plain header, key block and directory beside
 * the bytes, so a test can compare or change them. makeHcdTestFile settles the header first,
 * derives the key block from it, then packs the parts and the directory with that block. The file
 * sum is stored last, once all other bytes are in place. resealHeader replaces only the header and
 * the sum, so parts and directory stay packed with the earlier key block.
 */
#pragma once

#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdKeySteps.h"
#include "compiler/hcd/HcdPartRecord.h"
#include "compiler/hcd/HcdRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// A small HCD file put together the way the build puts one together: random
// key areas and variant codes, key steps, one record per part, directory,
// file sum.
struct HcdTestPart {
    std::uint16_t partType;
    std::vector<std::uint8_t> data;
};

struct HcdTestFile {
    compile::tagHcdHeader header;
    compile::HcdKeyBlock keyBlock{};
    compile::tagHcdDirectory directory;
    std::vector<std::uint8_t> bytes;
};

inline HcdTestFile makeHcdTestFile(std::span<const HcdTestPart> parts) {
    using namespace compile;
    HcdTestFile file;
    FillHcdRandomAreas(file.header);
    file.header.pickVariant = HcdRandomVariant();
    file.header.hiddenCopyVariant = HcdRandomVariant();
    file.header.firstCipherVariant = HcdRandomVariant();
    file.header.chainVariant = HcdRandomVariant();
    // The length has to be known before the key steps and the header encoding, because both take
    // the header with its length filled in.
    std::uint64_t length = HcdFirstPartOffset + HcdFileSumSize;
    for (const HcdTestPart& part : parts) {
        length += pad4(part.data.size()) + HcdPartFrameSize;
    }
    file.header.fileLength = static_cast<std::uint32_t>(length);
    file.header.fileLengthCopy = file.header.fileLength;
    file.keyBlock = RunHcdKeySteps(file.header);

    const HcdHeaderBytes header = EncodeHcdHeader(file.header);
    file.bytes.assign(header.begin(), header.end());
    // Makes room for the directory, which is copied in only after the parts have filled its
    // entries.
    file.bytes.resize(HcdFirstPartOffset);
    auto offset = static_cast<std::uint32_t>(HcdFirstPartOffset);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        tagDataBufferInfo buffer;
        // The extra byte gives an empty part a buffer too; length and size leave it out.
        buffer.data = std::make_unique<std::uint8_t[]>(parts[k].data.size() + 1);
        std::copy(parts[k].data.begin(), parts[k].data.end(), buffer.data.get());
        buffer.length = static_cast<std::uint32_t>(parts[k].data.size());
        buffer.size = buffer.length;
        const std::optional<HcdPackedPart> packed = PackHcdPartRecord(
            buffer, parts[k].partType, offset, RandomHcdPartScramble(), file.keyBlock);
        EXPECT_TRUE(packed);
        file.directory.entries[k] = packed->entry;
        file.bytes.insert(file.bytes.end(), packed->record.begin(), packed->record.end());
        // The next record starts where this one ends, and its offset is an input to its packing.
        offset += packed->entry.recordSize;
    }
    const HcdDirectoryBytes directory = PackHcdDirectory(file.directory, file.keyBlock);
    std::copy(directory.begin(), directory.end(), file.bytes.begin() + HcdDirectoryOffset);
    file.bytes.resize(file.bytes.size() + HcdFileSumSize);
    StoreHcdFileSum(file.bytes);
    return file;
}

// The three parts every file has.
inline std::vector<HcdTestPart> mandatoryParts() {
    // A length that is no multiple of four, an empty part and a longer run of one value.
    return {{1, {1, 2, 3, 4, 5, 6, 7}}, {2, {}}, {3, std::vector<std::uint8_t>(64, 0x5A)}};
}

// Writes `header` back into the file with a fresh header sum and file sum, as
// a modification does.
inline void resealHeader(std::vector<std::uint8_t>& file, const compile::tagHcdHeader& header) {
    const compile::HcdHeaderBytes bytes = compile::EncodeHcdHeader(header);
    std::copy(bytes.begin(), bytes.end(), file.begin());
    compile::StoreHcdFileSum(file);
}
