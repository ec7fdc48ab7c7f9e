#pragma once

#include <cstddef>
#include <cstdint>

// Sizes, places and fixed values of the HCD machine file: a plain header, a
// scrambled directory, one scrambled record per part and a closing sum of all
// bytes before it. All values are little-endian.
namespace compile {

inline constexpr std::uint32_t HCD_FORMAT_VERSION = 0x01020111;

// "VEKH" as the little-endian dword at offset 0.
inline constexpr std::uint32_t HcdMagic = 0x484B4556;

inline constexpr std::size_t HcdHeaderSize = 5504;
inline constexpr std::size_t HcdDirectorySize = 1044;
inline constexpr std::size_t HcdDirectoryOffset = HcdHeaderSize;
inline constexpr std::size_t HcdFirstPartOffset = HcdDirectoryOffset + HcdDirectorySize;
inline constexpr std::size_t HcdFileSumSize = 4;
// The smallest file a reader looks into: header and directory.
inline constexpr std::size_t HcdMinimumFileSize = HcdFirstPartOffset;

// Directory: a count, 12 zero bytes, the entry slots, the directory sum.
inline constexpr std::size_t HcdDirectoryEntrySlots = 32;
inline constexpr std::size_t HcdDirectoryHeadSize = 16;
inline constexpr std::size_t HcdPartEntrySize = 32;
inline constexpr std::size_t HcdDirectorySumOffset =
    HcdDirectoryHeadSize + HcdDirectoryEntrySlots * HcdPartEntrySize;

// Part record: a head, the data padded to a multiple of 4, the part sum.
inline constexpr std::size_t HcdPartHeadSize = 32;
inline constexpr std::size_t HcdPartSumSize = 4;
inline constexpr std::size_t HcdPartFrameSize = HcdPartHeadSize + HcdPartSumSize;

inline constexpr std::size_t HcdThumbnailBytes = 4096;

// Bits of the header's part flags.
inline constexpr std::uint32_t HcdHasSavPart = 1u << 0;
inline constexpr std::uint32_t HcdHasSectionedWorkParameters = 1u << 1;

// A variant code that is none of the three selects the default variant.
inline constexpr std::uint32_t HcdDefaultVariant = 0;

// The value of the two marker dwords of the header.
inline constexpr std::uint32_t HcdMarker = 0xFFFFFFFF;

// n rounded up to a multiple of 4, in 64 bits so that no 32-bit length wraps.
constexpr std::uint64_t pad4(std::uint64_t n) {
    return (n + 3) & ~std::uint64_t{3};
}

}  // namespace compile
