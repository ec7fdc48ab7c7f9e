#pragma once

#include "compiler/compression/WordScramble.h"
#include "compiler/hcd/HcdLayout.h"
#include "platform/support/Export.h"

#include <array>
#include <cstdint>
#include <span>

// The fixed records of an HCD file with their byte codecs. Each record is
// written and read field by field at the offsets given beside it; the sums of
// the header and of the directory are computed by the encoders and are not
// kept in the records.
namespace compile {

// A text field: one byte of the code-page form of the text per 16-bit cell,
// in the low byte (HcdText.h).
template <std::size_t Characters>
using HcdTextField = std::array<std::uint16_t, Characters>;

// The plain 5504-byte header. The reserved ranges are kept as they were read,
// so that a header read and written again keeps every byte; new headers have
// them zero.
struct tagHcdHeader {
    std::uint32_t magic = HcdMagic;                           // 0
    std::uint32_t fileLength = 0;                             // 4
    std::uint32_t version = HCD_FORMAT_VERSION;               // 8
    std::uint32_t creationDay = 0;                            // 12, day number (HcdCalendar.h)
    std::uint32_t creationSeconds = 0;                        // 16, seconds since midnight
    std::uint32_t pickVariant = 0;                            // 20, key step A
    std::uint32_t hiddenCopyVariant = 0;                      // 24, key step E
    std::uint32_t firstCipherVariant = 0;                     // 28, key step B
    std::uint32_t chainVariant = 0;                           // 32, key step D
    std::uint32_t fillCode = HCD_VARIANT_1;                   // 36
    std::uint32_t machineInfo18 = 0;                          // 40
    std::uint32_t machineInfo19 = 0;                          // 44
    HcdTextField<32> text1{};                                 // 48
    HcdTextField<16> text2{};                                 // 112
    HcdTextField<32> text3{};                                 // 144
    HcdTextField<16> text4{};                                 // 208
    HcdTextField<136> text5{};                                // 240
    std::uint32_t lastWriteDate = 0;                          // 512, decimal yyyymmdd
    std::uint32_t lastWriteTime = 0;                          // 516, decimal hhmmss
    std::uint16_t modificationCount = 0;                      // 520
    std::array<std::uint8_t, 2> reserved522{};                // 522
    std::uint32_t fileLengthCopy = 0;                         // 524
    std::array<std::uint8_t, 64> reserved528{};               // 528
    std::array<std::uint16_t, 8> keyAreaA{};                  // 592
    std::uint32_t knittingSystems = 0;                        // 608, machine information dword 7
    std::uint32_t machineInfo1 = 0;                           // 612
    std::uint32_t cntPageCount = 0;                           // 616
    std::uint32_t machineInfo157 = 0;                         // 620
    std::uint32_t firstPatWord = 0;                           // 624
    std::uint32_t secondPatWord = 0;                          // 628
    std::uint32_t machineInfo158 = 0;                         // 632
    std::uint32_t machineInfo159 = 0;                         // 636
    std::uint32_t machineInfo160 = 0;                         // 640
    std::uint32_t machineInfo26And27 = 0;                     // 644, dword 26 << 16 | dword 27
    std::uint32_t marker648 = HcdMarker;                      // 648
    std::uint32_t machineInfo162 = 0;                         // 652
    std::uint32_t partFlags = 0;                              // 656, HcdHasSavPart | ...
    std::uint32_t machineInfo163 = 0;                         // 660
    std::uint32_t machineInfo169And170 = 0;                   // 664, dword 169 << 16 | dword 170
    std::uint32_t marker668 = HcdMarker;                      // 668
    std::uint16_t thumbnailHeight = 0;                        // 672, rows
    std::uint16_t thumbnailWidth = 0;                         // 674, bytes
    std::array<std::uint8_t, 28> reserved676{};               // 676
    std::uint32_t machineInfo20 = 0;                          // 704
    std::array<std::uint8_t, 28> reserved708{};               // 708
    std::array<std::uint16_t, 8> keyAreaB{};                  // 736
    std::array<std::uint16_t, 64> keyAreaC{};                 // 752
    std::array<std::uint16_t, 256> keyAreaD{};                // 880
    std::array<std::uint8_t, HcdThumbnailBytes> thumbnail{};  // 1392, palette indices
    std::array<std::uint16_t, 6> trailingWords{};             // 5488
    // 5500: the header sum, the word sum of bytes 0-5499.

    bool operator==(const tagHcdHeader&) const = default;
};

inline constexpr std::size_t HcdHeaderSumOffset = 5500;

using HcdHeaderBytes = std::array<std::uint8_t, HcdHeaderSize>;

// The header's bytes, with a fresh header sum.
VEK_EXPORT HcdHeaderBytes EncodeHcdHeader(const tagHcdHeader& header);
// Every field; the stored header sum is not looked at.
VEK_EXPORT tagHcdHeader DecodeHcdHeader(std::span<const std::uint8_t, HcdHeaderSize> bytes);

// One directory entry; an entry of part type 0 is unused and all zero.
struct tagHcdPartEntry {
    std::uint16_t partType = 0;         // 0 (HcdPartTypes.h)
    std::uint16_t scrambleStart = 0;    // 2, 0-31
    std::uint32_t recordOffset = 0;     // 4, file offset of the part record
    std::uint32_t scrambleVariant = 0;  // 8
    std::uint32_t recordSize = 0;       // 12, pad4(stored length) + 36
    std::uint16_t method = 0;           // 24, compression method of the data

    bool operator==(const tagHcdPartEntry&) const = default;
};

using HcdPartEntryBytes = std::array<std::uint8_t, HcdPartEntrySize>;

VEK_EXPORT HcdPartEntryBytes EncodeHcdPartEntry(const tagHcdPartEntry& entry);
VEK_EXPORT tagHcdPartEntry
DecodeHcdPartEntry(std::span<const std::uint8_t, HcdPartEntrySize> bytes);

// The directory before scrambling. Files are written with all 32 slots; a
// reader accepts a count of 1-32, and slots from the count on read as unused.
struct tagHcdDirectory {
    std::uint32_t entryCount = HcdDirectoryEntrySlots;
    std::array<tagHcdPartEntry, HcdDirectoryEntrySlots> entries{};

    bool operator==(const tagHcdDirectory&) const = default;
};

using HcdDirectoryBytes = std::array<std::uint8_t, HcdDirectorySize>;

// The plain directory: count, 12 zero bytes, 32 entries and the sum of bytes
// 0-1039 at 1040, whatever the count says.
VEK_EXPORT HcdDirectoryBytes EncodeHcdDirectory(const tagHcdDirectory& directory);

// The 32-byte head of a part record before scrambling.
struct HcdPartHead {
    std::uint32_t storedLength = 0;      // 0, data bytes as stored
    std::uint32_t partId = 0;            // 4
    std::uint32_t uncompressedSize = 0;  // 8
    std::uint16_t kind = 0;              // 24, 1 = 2-D bytes
    std::uint16_t width = 0;             // 26, low 16 bits of the buffer's width
    std::uint16_t height = 0;            // 28, low 16 bits of the buffer's height

    bool operator==(const HcdPartHead&) const = default;
};

using HcdPartHeadBytes = std::array<std::uint8_t, HcdPartHeadSize>;

VEK_EXPORT HcdPartHeadBytes EncodeHcdPartHead(const HcdPartHead& head);
VEK_EXPORT HcdPartHead DecodeHcdPartHead(std::span<const std::uint8_t, HcdPartHeadSize> bytes);

}  // namespace compile
