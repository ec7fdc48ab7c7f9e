#pragma once

#include <cstdint>

// Colour indices of the pattern bitmap with a meaning of their own, which more
// than one stage reads.
namespace pellok {

inline constexpr std::uint8_t FrontTuck = 4;
inline constexpr std::uint8_t BackTuck = 5;
// A coded line's needle whose colour has no code of its own.
inline constexpr std::uint8_t UncodedColour = 16;
// The colours below this one are the basic stitches, coded as they are.
inline constexpr std::uint8_t BasicColourLimit = 18;
// A needle of a carrier's area or pass without a stitch of its own.
inline constexpr std::uint8_t CarrierAreaColour = 254;

}  // namespace pellok
