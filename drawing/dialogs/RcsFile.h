#pragma once

#include "platform/support/Export.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace sketchkit {

// A colour-replacement file (.RCS), little-endian: the word 0x0100, the row
// count n (u32), the length L of the pairs (u32, 2n when written), then n
// pairs of bytes: a row's colour number and its replacement number.
struct ColorReplacementPair {
    std::uint8_t source = 0;
    std::uint8_t replacement = 0;

    bool operator==(const ColorReplacementPair&) const = default;
};

VEK_EXPORT QByteArray RcsFileBytes(const std::vector<ColorReplacementPair>& pairs);

// The pairs of the file: as many of the n as its L bytes hold. Nothing for a
// file of another version, with no rows or no pairs, or whose L reaches
// beyond its end.
VEK_EXPORT std::optional<std::vector<ColorReplacementPair>> ReadRcsFile(const QByteArray& file);

}  // namespace sketchkit
