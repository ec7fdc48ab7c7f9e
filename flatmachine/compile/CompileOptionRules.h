#pragma once

#include <algorithm>

// The bounds the compile option pages hold their values to. N is the
// machine's needles per inch.
namespace velmar::rules {

constexpr bool IsThumbSize(int size) {
    return size >= 32 && size <= 64;
}

constexpr bool IsReduceRocking(int value) {
    return value > 0 && value <= 16;
}

// The fewest safe needles a yarn keeps from the pattern.
constexpr int YarnSafeNeedles(int needlesPerInch) {
    return needlesPerInch * 3;
}
// The same for an intarsia area and for a v neck.
constexpr int AreaSafeNeedles(int needlesPerInch) {
    return std::max(5, needlesPerInch / 2);
}

// Values below 2 mean 1 per cent, values above 99 the whole part.
constexpr int PartKnitProportion(int value) {
    return value < 2 ? 1 : value > 99 ? 100 : value;
}

// The fewest expand needles: eight inches when some used yarn expands into a
// yarn of its own last digit, else three.
constexpr int ExpandNeedles(int needlesPerInch, bool matchingExpandYarn) {
    return needlesPerInch * (matchingExpandYarn ? 8 : 3);
}

}  // namespace velmar::rules
