#pragma once

// Kinds of palette colours and of weave-mode bytes that row preparation,
// the conversion and the row handlers tell apart. Each reads only its byte.

#include <cstdint>

namespace compile {

// The plain knit colour.
inline constexpr std::uint8_t kPlainKnit = 16;
// A needle without a colour of its own.
inline constexpr std::uint8_t kNoColour = 254;

// Weave-mode bytes.
inline constexpr std::uint8_t kVNeck = 91;
inline constexpr std::uint8_t kStructureSteps = 101;
inline constexpr std::uint8_t kVNeckFixedSystem = 192;

constexpr bool IsBackJacquardMode(std::uint8_t mode) {
    return mode == 19 || mode == 119;
}

// Colours that move a loop to the paired needle: 18, 19, 28, 29, ... 58, 59.
constexpr bool IsPairedTransferColor(std::uint8_t colour) {
    return colour >= 18 && colour <= 59 && (colour % 10 == 8 || colour % 10 == 9);
}

constexpr bool IsMarkerColor(std::uint8_t colour) {
    return colour == 243 || colour == 253 || colour == 254;
}

constexpr bool IsPlainOrSpecialColor(std::uint8_t colour) {
    return colour == 0 || colour == 255 || IsMarkerColor(colour);
}

// No colour, the plain knit colour 16 and the empty needle 255.
constexpr bool IsPlainKnitColor(std::uint8_t colour) {
    return colour == 0 || colour == 16 || colour == 255;
}

constexpr bool IsSpecialStitchColor(std::uint8_t colour) {
    return colour == 15 || colour == 17 || (colour >= 249 && colour <= 251);
}

constexpr bool IsSpecialTransferColor(std::uint8_t colour) {
    return colour >= 188 && colour <= 190;
}

// The n-colours weave modes 21, 31, ... 71.
constexpr bool IsColorsWeaveMode(std::uint8_t mode) {
    return mode >= 21 && mode <= 71 && mode % 10 == 1;
}

constexpr bool IsColorsWeaveModeHigh(std::uint8_t mode) {
    return (mode >= 121 && mode <= 171 && mode % 10 == 1) || mode == 172;
}

// The n-colours rows that knit every colour of their intarsia row, and
// their transfer forms; their yarn sequence is loaded again on every row.
constexpr bool IsTransferWeaveMode(std::uint8_t mode) {
    return mode == 71 || mode == 171 || mode == 172;
}

constexpr bool IsIntarsiaWeaveMode(std::uint8_t mode) {
    return mode == 81;
}

constexpr bool IsVNeckWeaveMode(std::uint8_t mode) {
    return mode == 91;
}

}  // namespace compile
