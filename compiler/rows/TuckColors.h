#pragma once

// The pass colours of the tucks that hold a yarn: a tuck or a tuck knit on
// either bed, and the tuck knit of an edge.

#include <cstdint>

namespace compile {

inline constexpr std::uint8_t kFrontTuck = 8;
inline constexpr std::uint8_t kBackTuck = 9;
inline constexpr std::uint8_t kFrontTuckKnit = 4;
inline constexpr std::uint8_t kBackTuckKnit = 5;
inline constexpr std::uint8_t kFrontEdgeTuckKnit = 244;
inline constexpr std::uint8_t kBackEdgeTuckKnit = 245;

// A tuck (with `tuck`) or a tuck knit on the front or back bed.
constexpr std::uint8_t TuckOnBed(bool front, bool tuck) {
    if (front) {
        return tuck ? kFrontTuck : kFrontTuckKnit;
    }
    return tuck ? kBackTuck : kBackTuckKnit;
}

constexpr std::uint8_t EdgeTuckKnitOnBed(bool front) {
    return front ? kFrontEdgeTuckKnit : kBackEdgeTuckKnit;
}

// How a tuck holds an intarsia float: a tuck, or a tuck knit.
enum class TuckKind : std::uint8_t {
    Tuck = 1,
    TuckKnit = 4,
};

// The spacing of compile option 24's tucks: every `interval` needles a
// tuck knit (1 to 9) or a tuck (10 to 18); none for other values.
struct FloatTuckSpacing {
    std::int64_t interval = 1;
    TuckKind kind = TuckKind::TuckKnit;
};

}  // namespace compile
