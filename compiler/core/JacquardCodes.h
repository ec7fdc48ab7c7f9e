#pragma once

// The needle codes of the jacquard plans. A face stitch code of the colour
// table (1 knit, 4 tuck, 5 and 6) has a fixed code on each bed's plan; the
// generators read a plan's codes back by the same tables.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace compile {

// Index 0 knits; index k (1 to 3) names cam code k.
inline constexpr std::array<std::uint8_t, 4> kFaceStitchCodes{1, 4, 5, 6};
inline constexpr std::array<std::uint8_t, 4> kFrontPlanCodes{1, 4, 11, 6};
inline constexpr std::array<std::uint8_t, 4> kBackPlanCodes{2, 5, 12, 7};

// A knit mark without a stitch code of its own; it knits on whichever plan
// it stands.
inline constexpr std::uint8_t kJacquardKnitMark = 15;

// The intarsia colour, and pass colour, that knits a mark rather than a
// stitch of its own.
inline constexpr std::uint8_t kIntarsiaKnitColour = 16;

// The tie-in mark of a needle that took its backing stitch in an earlier
// step of the row.
inline constexpr std::uint8_t kBackingTaken = 1;

// The step-colour tables of an n-colours row hold this many colours.
inline constexpr std::size_t kMaxColorPassSteps = 20;

// The plan code of a face stitch code on one bed's plan; 0 for a stitch
// code that is no face stitch.
constexpr std::uint8_t JacquardPlanCode(std::uint32_t stitch, bool front) {
    const auto* found = std::find(kFaceStitchCodes.begin(), kFaceStitchCodes.end(), stitch);
    if (found == kFaceStitchCodes.end()) {
        return 0;
    }
    const auto& codes = front ? kFrontPlanCodes : kBackPlanCodes;
    return codes[static_cast<std::size_t>(found - kFaceStitchCodes.begin())];
}

constexpr bool IsFaceStitch(std::uint32_t stitch) {
    return JacquardPlanCode(stitch, true) != 0;
}

}  // namespace compile
