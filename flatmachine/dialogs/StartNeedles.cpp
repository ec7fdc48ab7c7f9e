/*
 * Checks a new pattern's start needles against the canvas width and the ribbing's cycle, and
 * reports the first check that fails.
 */
#include "flatmachine/dialogs/StartNeedles.h"

namespace velmar {

StartNeedleCheck CheckStartNeedles(const StartRibbing& ribbing, int canvasWidth, bool ribbingMode,
                                   const RibbingCatalogue& catalogue) {
    constexpr int kFewestStartNeedles = 33;
    if (!ribbing.ticked) {
        return StartNeedleCheck::Passed;
    }
    // On a canvas 100 wide, 33 to 99 needles pass and 100 is refused.
    if (ribbing.needles < kFewestStartNeedles || ribbing.needles >= canvasWidth) {
        return StartNeedleCheck::OutOfRange;
    }
    if (ribbingMode && catalogue.cycleOf) {
        const RibbingCycle cycle = catalogue.cycleOf(ribbing.kind, ribbing.variant);
        // Starts 1 and 1 with a cycle of 4: 34 needles leave 32 and pass.
        const int rest = ribbing.needles - cycle.frontStart - cycle.backStart;
        if (cycle.cycle != 0 && rest % cycle.cycle != 0) {
            return StartNeedleCheck::OffTheCycle;
        }
    }
    if (ribbing.kind < 0) {
        return StartNeedleCheck::NoRibbingKind;
    }
    return StartNeedleCheck::Passed;
}

}  // namespace velmar
