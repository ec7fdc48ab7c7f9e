#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace cntfile {

using Bytes = std::vector<std::uint8_t>;

// The CNT header and every CNT page are 128-byte records.
inline constexpr std::size_t CntRecordBytes = 128;
using CntRecord = std::array<std::uint8_t, CntRecordBytes>;
using CntRecordView = std::span<const std::uint8_t, CntRecordBytes>;

namespace detail {

// Every number of the file set is little-endian. Callers pass offsets that
// lie inside the bytes: constants within fixed-size records, or positions a
// reader has checked against the length first.
inline std::uint16_t LoadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t LoadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(LoadU16(bytes, at)) |
           (static_cast<std::uint32_t>(LoadU16(bytes, at + 2)) << 16);
}

inline void StoreU16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void StoreU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    StoreU16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
    StoreU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace detail
}  // namespace cntfile
