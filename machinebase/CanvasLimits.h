#pragma once

#include <cstdint>

namespace stitchbed {

// The most cells a canvas may have: far above any machine's pattern, low
// enough that neither a document nor a typed size makes us allocate without
// limit.
inline constexpr std::int64_t kMaxCanvasCells = std::int64_t{1} << 28;

}  // namespace stitchbed
