#pragma once

#include "cntcompiler/engine/CntEngine.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pellok {

// The start of a jacquard or intarsia sub-row: keeps its colours in `saved`
// for the closing passes, takes the racked colours out of `colours` when
// `moveClear` is 1, and makes the pass of the colours with a coded bed.
// False when a machine file refused a line.
bool StartRowPasses(CCntEngine& engine, std::span<std::uint8_t> colours, int moveClear,
                    int oneByOne, std::vector<std::uint8_t>& saved);

}  // namespace pellok
