/*
 * Opens a sub-row in a fixed order: copy, clear, then the coded bed pass.
 */
#include "cntcompiler/routine/RowStart.h"

#include <algorithm>

namespace pellok {

bool StartRowPasses(CCntEngine& engine, std::span<std::uint8_t> colours, int moveClear,
                    int oneByOne, std::vector<std::uint8_t>& saved) {
    // The copy comes before the clearing, so `saved` still holds the racked colours the coded bed
    // line is built from.
    saved.assign(colours.begin(), colours.end());
    if (moveClear == 1) {
        const ColourActionTable& table = engine.State().colourActions;
        std::ranges::replace_if(
            colours, [&](std::uint8_t colour) { return table[colour].rackCode != 0; },
            std::uint8_t{0});
    }
    return engine.KnitLines().BuildCodedBedLine(saved, static_cast<int>(saved.size()), oneByOne);
}

}  // namespace pellok
