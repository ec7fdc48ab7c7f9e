#pragma once

#include <cstddef>

// The layout of a document's yarn-setting (YSY) part: a head, then one record
// a yarn.

namespace compile {

inline constexpr std::size_t kYsyHeadBytes = 128;
inline constexpr std::size_t kYsyRecordBytes = 1024;

}  // namespace compile
