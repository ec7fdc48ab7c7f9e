#include "flatmachine/simulation/NeedleColumns.h"

namespace velmar {

void NeedleColumns::Reset(std::size_t count) {
    yarns.assign(count, 0);
    stopYarns.assign(count, 0);
    loops.assign(count, 0);
    flags.assign(count, 0);
    for (std::size_t bed = 0; bed < 2; ++bed) {
        links[bed].assign(count, 0);
        stitchNos[bed].assign(count, 0);
    }
}

}  // namespace velmar
