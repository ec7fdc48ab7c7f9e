#pragma once

#include "compiler/cnt/CntDataPage.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The record in front of the pages of a CNT part. The part is the header
// record and one 580-byte record per page, rounded up to a multiple of 4.
namespace compile {

inline constexpr std::size_t CntHeaderDwords = 26;
inline constexpr std::size_t CntHeaderBytes = 4 * CntHeaderDwords;
// Dword 0: the bytes "KCWK" in file order.
inline constexpr std::uint32_t CntPartMagic = 0x4B57434B;

struct VEK_EXPORT tagCntFileHeader {
    // Numbered as the CNT part stores them: 2 systems, 3 pages, 4 pages with
    // no working system, 5 carriers in use, 6 and 7 carriers first used on
    // odd and even pages, 15 set while every page is simple.
    std::array<std::uint32_t, CntHeaderDwords> dwords{};

    void Init();

    std::uint32_t& operator[](std::size_t index) { return dwords[index]; }
    std::uint32_t operator[](std::size_t index) const { return dwords[index]; }

    // The header at the start of a CNT part; bytes the part lacks read as 0.
    static tagCntFileHeader Read(std::span<const std::uint8_t> part);
    // Makes the first record of `part` this header, zero behind it.
    void WriteTo(std::span<std::uint8_t> part) const;
};

// A CNT part of the compiler's layout starts with the header's magic word;
// the CNT file of the three-system compile program (128-byte records) and
// anything else do not.
VEK_EXPORT bool IsCompilerCntPart(std::span<const std::uint8_t> part);

// The pages a CNT part of `length` bytes holds; none when it is shorter than
// its header record.
VEK_EXPORT std::uint32_t CntPageCountOf(std::size_t length);

// Page `number` (1-based) of a CNT part that holds it.
VEK_EXPORT tagCntDataPage CntPageOf(std::span<const std::uint8_t> part, std::uint32_t number);

// A system whose beds knit plainly: no action kind 3, not action kind 2 on
// both beds, no bed with both an action kind and a cam code, no cam code 2 or 3.
VEK_EXPORT bool IsSimplePageSystem(std::uint16_t kindFront, std::uint16_t camFront,
                                   std::uint16_t kindBack, std::uint16_t camBack);

// Counts page `pageNumber` into the header's carrier, empty-page and
// simple-page values, for a machine of `systems` knitting systems.
VEK_EXPORT void AddPageToCntHeader(tagCntFileHeader& header, const tagCntDataPage& page,
                                   int systems, std::uint32_t pageNumber);

}  // namespace compile
