#pragma once

#include <cstdint>

namespace compile {

// One yarn pass of an n-colours row: the system it goes to (1-4), its
// colour (9 marks an entry that is no pass step) and up to two yarns
// (0 = none).
struct tagYarnArrayEntry {
    std::uint8_t system = 0;
    std::uint8_t colour = 0;
    std::uint8_t yarn = 0;
    std::uint8_t secondYarn = 0;

    friend bool operator==(const tagYarnArrayEntry&, const tagYarnArrayEntry&) = default;
};
static_assert(sizeof(tagYarnArrayEntry) == 4);

}  // namespace compile
