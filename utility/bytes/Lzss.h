#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <span>

namespace handykit {

// The LZSS stream of older pattern and design files: a 4096-byte ring of
// zeros written from position 4078; each flag byte gives eight items, lowest
// bit first, 1 for a literal byte and 0 for a two-byte reference (low byte L,
// high byte H) to (H & 15) + 3 bytes at ring position L | (H & 0xF0) << 4.

// Expands `packed` into `out` until either runs out and zero-fills the rest
// of `out`, so that every byte of it is written; a reference cut short at the
// end of `packed` is dropped. False when the stream holds more than `out`
// takes: `out` is then full with its first bytes.
VEK_EXPORT bool ExpandLzss(std::span<std::uint8_t> out, std::span<const std::uint8_t> packed);

}  // namespace handykit
