#pragma once

#include "platform/support/Export.h"

#include <cstdint>

namespace compile {

// A value 0 .. n - 1 (0 when n is 0) from the library's random source,
// seeded once per process with the time on first use. It chooses start
// indices, variant codes and key material of machine files; it is not a
// source of secrets.
VEK_EXPORT std::uint32_t HcdRandom(std::uint32_t n);

}  // namespace compile
