#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The corrections a transfer reply asks of the side files that the service
// does not send back.
namespace compile {

// A PAT file without its lines 1 to `rows` (the lines behind the header
// line, each word 0 / 2 bytes long), with words 1 and 2 lowered by `rows`
// (word 2 not below 0). Nothing when the file does not hold that many lines
// or its word 1 counts fewer rows.
VEK_EXPORT std::optional<std::vector<std::uint8_t>> DropPatRows(std::span<const std::uint8_t> pat,
                                                                std::uint32_t rows);

// Lowers by `shift` each of the two leading 16-bit row numbers of every
// 8-byte PRM record that is at least `shift`.
VEK_EXPORT void ShiftPrmRows(std::span<std::uint8_t> prm, std::uint32_t shift);

}  // namespace compile
