#pragma once

#include <cstdint>

// The plain stitch colours the compile tests draw with.
namespace pellok::test {

inline constexpr std::uint8_t Jersey = 1;    // knits on the front bed
inline constexpr std::uint8_t BackKnit = 2;  // knits on the back bed

}  // namespace pellok::test
