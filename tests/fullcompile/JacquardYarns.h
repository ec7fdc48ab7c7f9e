#pragma once

// The jacquard sample's two yarn pages as the plug-in's yarn settings hold
// them: colour n knits with yarn n + 2, a system each.

#include "tests/expand/SavedPattern.h"

#include <cstdint>

namespace fullcompiletest {

inline void SetJacquardYarns(expandtest::TestMachine& machine) {
    for (std::size_t page = 0; page < 2; ++page) {
        auto& record = machine.YarnSettings()[page];
        record.fill(0);
        // One entry a colour, a system each: {colour, yarn colour}.
        for (std::uint8_t colour = 1; colour <= page + 2; ++colour) {
            record[(colour - 1U) * 4] = colour;
            record[(colour - 1U) * 4 + 1] = static_cast<std::uint8_t>(colour + 2);
        }
    }
}

}  // namespace fullcompiletest
