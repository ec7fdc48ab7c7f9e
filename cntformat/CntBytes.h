#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The byte buffers of the CNT file set; every number in them is little-endian.
namespace cntfile {

using Bytes = std::vector<std::uint8_t>;

// The CNT header and every CNT page are 128-byte records.
inline constexpr std::size_t CntRecordBytes = 128;
using CntRecord = std::array<std::uint8_t, CntRecordBytes>;
using CntRecordView = std::span<const std::uint8_t, CntRecordBytes>;

}  // namespace cntfile
