#pragma once

#include "cntformat/CntBytes.h"
#include "cntformat/FormatLimit.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The side files of a CNT set: page cycles (PRM), the fixed parameter block
// (SET), yarn-carrier stop positions (YTX) and the row directions
// (AVAIL.YND).
namespace cntfile {

// --- PRM ------------------------------------------------------------------

struct tagPrmData {
    std::uint16_t startPage = 0;
    std::uint16_t endPage = 0;
    std::uint16_t times = 0;
    std::uint16_t level = 0;  // 0 = economy 1, 1 = economy 2

    friend bool operator==(const tagPrmData&, const tagPrmData&) = default;
};

inline constexpr std::size_t PrmRecordBytes = 8;
inline constexpr std::size_t PrmFileRecords = 64;

// Every 8-byte record; trailing bytes beyond a multiple of 8 are ignored.
inline std::vector<tagPrmData> ReadPrmFile(std::span<const std::uint8_t> file) {
    std::vector<tagPrmData> records(file.size() / PrmRecordBytes);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto at = PrmRecordBytes * i;
        records[i] = {platform::loadLe16(file, at), platform::loadLe16(file, at + 2),
                      platform::loadLe16(file, at + 4), platform::loadLe16(file, at + 6)};
    }
    return records;
}

// The records, then zero records up to 64; more than 64 are all written.
inline Bytes WritePrmFile(std::span<const tagPrmData> records) {
    Bytes file(PrmRecordBytes * std::max(records.size(), PrmFileRecords), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto at = PrmRecordBytes * i;
        platform::storeLe16(file, at, records[i].startPage);
        platform::storeLe16(file, at + 2, records[i].endPage);
        platform::storeLe16(file, at + 4, records[i].times);
        platform::storeLe16(file, at + 6, records[i].level);
    }
    return file;
}

// --- SET ------------------------------------------------------------------

// The controller's parameter record; only the compile's record 0 has a
// known content ({0x13, 1, used width, 1}).
struct tagSetRecord {
    std::uint8_t code = 0;
    std::uint16_t word1 = 0;
    std::uint16_t width = 0;
    std::uint16_t word3 = 0;
    std::array<std::uint8_t, 9> spare{};

    friend bool operator==(const tagSetRecord&, const tagSetRecord&) = default;
};

inline constexpr std::size_t SetRecordBytes = 16;
inline constexpr std::size_t SetFileRecords = 512;
inline constexpr std::size_t SetFileBytes = SetRecordBytes * SetFileRecords;

// Exactly 512 records; any other length is refused.
inline std::optional<std::vector<tagSetRecord>> ReadSetFile(std::span<const std::uint8_t> file) {
    if (file.size() != SetFileBytes) {
        return std::nullopt;
    }
    std::vector<tagSetRecord> records(SetFileRecords);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto record = file.subspan(SetRecordBytes * i, SetRecordBytes);
        tagSetRecord& out = records[i];
        out.code = record[0];
        out.word1 = platform::loadLe16(record, 1);
        out.width = platform::loadLe16(record, 3);
        out.word3 = platform::loadLe16(record, 5);
        std::copy(record.begin() + 7, record.end(), out.spare.begin());
    }
    return records;
}

// The compile's SET file for a pattern of `usedWidth` needles (before any
// rounding): record 0 filled, records 1 to 511 zero.
inline Bytes WriteSetFile(std::uint16_t usedWidth) {
    Bytes file(SetFileBytes, 0);
    file[0] = 0x13;
    platform::storeLe16(file, 1, 1);
    platform::storeLe16(file, 3, usedWidth);
    platform::storeLe16(file, 5, 1);
    return file;
}

// --- YTX ------------------------------------------------------------------

// One entry of a carrier position list. High byte: bit 7 entry used, bit 6
// start (1) or end (0) of a carrier's run, bits 2-5 carrier, bits 0-1 needle
// bits 8-9; low byte: needle bits 0-7. Two zero bytes separate systems.
struct tagCarrierPosition {
    std::uint8_t high = 0;
    std::uint8_t low = 0;

    static Checked<tagCarrierPosition> Make(bool start, unsigned carrier, unsigned needle) {
        if (carrier < 1 || carrier > 15) {
            return FormatLimit::CarrierOutOfRange;
        }
        if (needle > 1023) {
            return FormatLimit::NeedleOutOfRange;
        }
        return tagCarrierPosition{
            static_cast<std::uint8_t>(0x80 | (start ? 0x40 : 0) | (carrier << 2) | (needle >> 8)),
            static_cast<std::uint8_t>(needle & 0xFF)};
    }

    bool IsValid() const { return (high & 0x80) != 0; }
    bool IsStart() const { return (high & 0x40) != 0; }
    bool IsSeparator() const { return high == 0 && low == 0; }
    unsigned Carrier() const { return (high >> 2) & 0x0Fu; }
    unsigned Needle() const { return ((high & 0x03u) << 8) | low; }

    friend bool operator==(const tagCarrierPosition&, const tagCarrierPosition&) = default;
};

inline constexpr std::size_t CarrierPositions = 20;
inline constexpr std::size_t YtxRecordBytes = 4 * CarrierPositions;

// The 20 entries of one pass. In the YTX file each byte is widened to a
// 16-bit word: entry j is {high, 0, low, 0} at 4j, and the reader takes
// bytes 0 and 2 alone.
struct tagYtxRecord {
    std::array<tagCarrierPosition, CarrierPositions> entries{};

    static tagYtxRecord FromBytes(std::span<const std::uint8_t, YtxRecordBytes> bytes) {
        tagYtxRecord record;
        for (std::size_t j = 0; j < CarrierPositions; ++j) {
            record.entries[j] = {bytes[4 * j], bytes[4 * j + 2]};
        }
        return record;
    }

    std::array<std::uint8_t, YtxRecordBytes> ToBytes() const {
        std::array<std::uint8_t, YtxRecordBytes> bytes{};
        for (std::size_t j = 0; j < CarrierPositions; ++j) {
            bytes[4 * j] = entries[j].high;
            bytes[4 * j + 2] = entries[j].low;
        }
        return bytes;
    }

    // Machines with other than three systems keep the entries in the page
    // itself, at bytes 40 to 79, two bytes an entry with the high byte first.
    static tagYtxRecord FromPage(CntRecordView page) {
        tagYtxRecord record;
        for (std::size_t j = 0; j < CarrierPositions; ++j) {
            record.entries[j] = {page[40 + 2 * j], page[41 + 2 * j]};
        }
        return record;
    }

    friend bool operator==(const tagYtxRecord&, const tagYtxRecord&) = default;
};

// A carrier's stop range on one system, as a reader pairs the entries of a
// pass: the carrier as a mask of one bit, -1 for a needle not found.
struct tagYtxYarnInfo {
    std::uint8_t system = 0;
    std::uint32_t carrier = 0;
    std::int32_t start = -1;
    std::int32_t end = -1;
    std::uint32_t spare = 0;
};

inline std::size_t YtxRecordCount(std::span<const std::uint8_t> file) {
    return file.size() / YtxRecordBytes;
}

// Record `index` (a page's bytes 114-115), or nothing when the file ends
// before its last byte.
inline std::optional<tagYtxRecord> ReadYtxRecord(std::span<const std::uint8_t> file,
                                                 std::size_t index) {
    if (index >= YtxRecordCount(file)) {
        return std::nullopt;
    }
    return tagYtxRecord::FromBytes(file.subspan(YtxRecordBytes * index).first<YtxRecordBytes>());
}

inline Bytes WriteYtxFile(std::span<const tagYtxRecord> records) {
    Bytes file;
    file.reserve(YtxRecordBytes * records.size());
    for (const tagYtxRecord& record : records) {
        const auto bytes = record.ToBytes();
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

// --- AVAIL.YND ------------------------------------------------------------

// One direction byte per row (byte r - 1 for row r): 1 when the row's first
// pass is on an odd page, 2 on an even page, 0 for none.
inline constexpr std::size_t RowDirectionFileBytes = 6144;

// The compile's file: the rows' bytes, then zeros up to 6144 bytes (no
// padding when there are as many rows or more).
inline Bytes WriteRowDirections(std::span<const std::uint8_t> directions) {
    Bytes file(directions.begin(), directions.end());
    if (file.size() < RowDirectionFileBytes) {
        file.resize(RowDirectionFileBytes, 0);
    }
    return file;
}

// The bytes of rows 1 to rowCount; refused when the file is shorter.
inline std::optional<Bytes> ReadRowDirections(std::span<const std::uint8_t> file,
                                              std::size_t rowCount) {
    if (file.size() < rowCount) {
        return std::nullopt;
    }
    return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(rowCount));
}

}  // namespace cntfile
