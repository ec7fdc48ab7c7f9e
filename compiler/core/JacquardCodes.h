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

// Each bed's plan code of each stitch code up to the last face stitch, 0
// for those that are no face stitch: looked up, as the backing builds do
// for every colour of every pass.
template <bool Front>
inline constexpr auto kPlanCodeOfStitch = [] {
    std::array<std::uint8_t,
               *std::max_element(kFaceStitchCodes.begin(), kFaceStitchCodes.end()) + 1>
        codes{};
    for (std::size_t k = 0; k < kFaceStitchCodes.size(); ++k) {
        codes[kFaceStitchCodes[k]] = Front ? kFrontPlanCodes[k] : kBackPlanCodes[k];
    }
    return codes;
}();

// The plan code of a face stitch code on one bed's plan; 0 for a stitch
// code that is no face stitch.
constexpr std::uint8_t JacquardPlanCode(std::uint32_t stitch, bool front) {
    const auto& codes = front ? kPlanCodeOfStitch<true> : kPlanCodeOfStitch<false>;
    return stitch < codes.size() ? codes[stitch] : std::uint8_t{0};
}

constexpr bool IsFaceStitch(std::uint32_t stitch) {
    return JacquardPlanCode(stitch, true) != 0;
}

}  // namespace compile
