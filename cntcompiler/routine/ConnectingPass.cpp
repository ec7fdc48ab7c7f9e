/*
 * Plans the target beds for the next sub-row and builds the bed change line that takes the loops
 * there, unless the pass is cleared or suppressed.
 */
#include "cntcompiler/routine/ConnectingPass.h"

#include <algorithm>

namespace pellok {

bool BuildConnectingPass(TransferLineBuilders& transfers, const ConnectInputs& inputs,
                         std::span<const std::uint8_t> next,
                         std::span<const std::uint8_t> colours) {
    if (inputs.cleared) {
        std::ranges::fill(inputs.bedPlan, 0);
        std::ranges::fill(inputs.needleState, 0);
        return true;
    }
    // Bed plan and needle state stay untouched here, whereas clearing, which is tested first,
    // zeroes both.
    if (inputs.suppressed) {
        return true;
    }
    transfers.GetTargetBeds(inputs.bedPlan, next, inputs.moreRows, inputs.nextMoveClear, false);
    return transfers.BuildBedChangeLine(inputs.bedPlan, inputs.needleState, colours,
                                        static_cast<int>(colours.size()), inputs.oneByOne);
}

}  // namespace pellok
