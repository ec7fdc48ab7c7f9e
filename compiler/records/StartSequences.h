#pragma once

// The twelve needle-code sequences that a start on a machine without a comb
// knits its first PAT lines with; each repeats with its period. The compile's
// start pages and the KnitCAD comb start both begin with them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace compile {

struct StartSequence {
    std::size_t period;
    std::array<std::uint8_t, 8> codes;
};

// Sequence s is PAT line 12 - s.
inline constexpr std::array<StartSequence, 12> kStartSequences{{
    {8, {4, 0, 0, 0, 5, 0, 0, 0}},
    {6, {5, 5, 5, 4, 4, 4}},
    {6, {4, 2, 4, 5, 3, 5}},
    {2, {4, 5}},
    {2, {4, 5}},
    {2, {4, 5}},
    {4, {5, 5, 4, 4}},
    {4, {4, 4, 5, 5}},
    {8, {5, 5, 5, 5, 4, 4, 4, 4}},
    {8, {4, 2, 2, 4, 5, 3, 3, 5}},
    {4, {4, 0, 5, 0}},
    {2, {4, 5}},
}};

}  // namespace compile
