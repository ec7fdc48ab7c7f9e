#pragma once

#include "cntformat/CntBytes.h"
#include "cntformat/CntRecords.h"
#include "cntformat/FormatLimit.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The CNT file as a whole: a 128-byte header, then one 128-byte page per
// carriage pass, with a checksum that makes all its dwords sum to 0.
namespace cntfile {

// Page numbers are 16-bit wherever the set stores them.
inline constexpr std::size_t CntPageLimit = 65535;

struct CntFile {
    tagPellokCntHeader header;
    std::vector<tagPellokCntPage> pages;

    friend bool operator==(const CntFile&, const CntFile&) = default;
};

inline CntRecordView CntBlockAt(std::span<const std::uint8_t> file, std::size_t index) {
    return file.subspan(CntRecordBytes * index).first<CntRecordBytes>();
}

// How many pages a file holds: those up to and including the first with a
// non-zero end mark, or all of them. A trailing piece shorter than a page is
// not a page and is ignored, as every reader of the set does.
inline std::size_t CntPagesOf(std::span<const std::uint8_t> file) {
    const std::size_t blocks = file.size() / CntRecordBytes;
    for (std::size_t i = 1; i < blocks; ++i) {
        if (PageIsEnd(CntBlockAt(file, i))) {
            return i;
        }
    }
    return blocks > 0 ? blocks - 1 : 0;
}

// The header and the pages CntPagesOf counts; a file without a whole
// header is refused.
inline std::optional<CntFile> ReadCntFile(std::span<const std::uint8_t> file) {
    if (file.size() < CntRecordBytes) {
        return std::nullopt;
    }
    CntFile result;
    result.header = tagPellokCntHeader::FromBytes(CntBlockAt(file, 0));
    const std::size_t pages = CntPagesOf(file);
    result.pages.reserve(pages);
    for (std::size_t i = 1; i <= pages; ++i) {
        result.pages.push_back(tagPellokCntPage::FromBytes(CntBlockAt(file, i)));
    }
    return result;
}

inline Checked<Bytes> WriteCntFile(const CntFile& cnt) {
    if (cnt.pages.size() > CntPageLimit) {
        return FormatLimit::CntTooManyPages;
    }
    Bytes bytes;
    bytes.reserve(CntRecordBytes * (cnt.pages.size() + 1));
    const CntRecord header = cnt.header.ToBytes();
    bytes.insert(bytes.end(), header.begin(), header.end());
    for (const tagPellokCntPage& page : cnt.pages) {
        const CntRecord record = page.ToBytes();
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

// Adds the 32 dwords of a 128-byte block to a running sum, wrapping.
inline std::uint32_t AddBlockSum(CntRecordView block, std::uint32_t sum) {
    for (std::size_t at = 0; at < CntRecordBytes; at += 4) {
        sum += platform::loadLe32(block, at);
    }
    return sum;
}

// True when the page makes the header's action flag 0: in its first
// `systems` systems (1 to 4), a half with action code 13 whose select word 0
// has any of bits 0-14 set, a system whose two halves both have code 1, or
// any half with code 7, 11, 14 or 15.
inline bool ClearsActionFlag(CntRecordView page, std::size_t systems = PassSystems) {
    const auto flagged = [](const tagPellokCntBedHalf& half) {
        switch (half.actionCode) {
            case 7:
            case 11:
            case 14:
            case 15:
                return true;
            case 13:
                return (half.selectWord0 & 0x7FFF) != 0;
            default:
                return false;
        }
    };
    for (std::size_t system = 1; system <= std::min(systems, tagPellokCntPage::SystemCount);
         ++system) {
        const tagPellokCntSystemArea area = PageSystemArea(page, system);
        if (flagged(area.front) || flagged(area.back) ||
            (area.front.actionCode == 1 && area.back.actionCode == 1)) {
            return true;
        }
    }
    return false;
}

namespace detail {

inline std::size_t WholePages(std::span<const std::uint8_t> file) {
    return file.size() / CntRecordBytes - 1;
}

}  // namespace detail

// Completes the header of a CNT file held whole in memory: the action flag
// from every whole page, then the checksum over header and pages, so that
// all their dwords sum to 0 modulo 2^32. The other header words stay as
// they are. A file without a whole header is left alone and refused.
inline bool CompleteCntHeader(std::span<std::uint8_t> file) {
    if (file.size() < CntRecordBytes) {
        return false;
    }
    std::uint32_t sum = 0;
    bool plain = true;
    for (std::size_t i = 1; i <= detail::WholePages(file); ++i) {
        const CntRecordView block = CntBlockAt(file, i);
        sum = AddBlockSum(block, sum);
        plain = plain && !ClearsActionFlag(block);
    }
    tagPellokCntHeader header = tagPellokCntHeader::FromBytes(CntBlockAt(file, 0));
    header.checksum = 0;
    header.actionFlag = plain ? 1 : 0;
    header.checksum = 0u - AddBlockSum(header.ToBytes(), sum);
    const CntRecord bytes = header.ToBytes();
    std::copy(bytes.begin(), bytes.end(), file.begin());
    return true;
}

// True when the dwords of the header and of every whole page sum to 0.
inline bool HasValidCntChecksum(std::span<const std::uint8_t> file) {
    if (file.size() < CntRecordBytes) {
        return false;
    }
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i <= detail::WholePages(file); ++i) {
        sum = AddBlockSum(CntBlockAt(file, i), sum);
    }
    return sum == 0;
}

}  // namespace cntfile
