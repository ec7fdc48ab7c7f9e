#pragma once

#include <array>
#include <cstdint>

namespace compile {

// Four counters of one colour code; the core keeps one per colour.
struct tagColorCount {
    std::array<std::uint8_t, 4> bytes{};

    friend bool operator==(const tagColorCount&, const tagColorCount&) = default;
};
static_assert(sizeof(tagColorCount) == 4);

}  // namespace compile
