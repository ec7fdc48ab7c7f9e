#pragma once

#include "compiler/records/GlovesChain.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

// The encodings that pattern documents give a few records of a compile: the
// gloves chain part by part (four bytes and two little-endian words), and
// four 128-byte tables, each packed by its last byte that is not 0. Every
// encoding lists its fields once, for storing and for loading.
namespace compile {

inline constexpr std::size_t ByteBlockBytes = 128;
inline constexpr std::size_t ByteBlockCount = 4;
inline constexpr std::size_t ByteBlocksBytes = ByteBlockCount * ByteBlockBytes;

VEK_EXPORT void SerializeItem(platform::ArchiveWriter& archive, const tagGlovesChainPart& item);
VEK_EXPORT void SerializeItem(platform::ArchiveReader& archive, tagGlovesChainPart& item);
VEK_EXPORT void SerializeElement(platform::ArchiveWriter& archive,
                                 const tagGlovesChainAction& element);
VEK_EXPORT void SerializeElement(platform::ArchiveReader& archive, tagGlovesChainAction& element);
VEK_EXPORT void SerializeElementTable(platform::ArchiveWriter& archive,
                                      const tagGlovesChainStep& table);
VEK_EXPORT void SerializeElementTable(platform::ArchiveReader& archive, tagGlovesChainStep& table);

// Each block is stored as the index of its last byte that is not 0 (255
// when all are 0) and the bytes up to that index. Loading zeroes the block
// first; a count byte of 128 to 254, which names more bytes than a block
// holds, is refused as a bad format.
VEK_EXPORT void SerializeByteBlocks(platform::ArchiveWriter& archive,
                                    std::span<const std::uint8_t, ByteBlocksBytes> blocks);
VEK_EXPORT void SerializeByteBlocks(platform::ArchiveReader& archive,
                                    std::span<std::uint8_t, ByteBlocksBytes> blocks);

}  // namespace compile
