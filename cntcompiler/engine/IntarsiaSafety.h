#pragma once

#include "cntcompiler/engine/CableCrossings.h"
#include "cntcompiler/engine/CompileState.h"

#include <cstdint>
#include <span>
#include <vector>

// Whether an intarsia area can be left to the row's closing passes: not when
// a needle within the safety distance (INTARSIASAFE) of the area's end,
// where its carrier comes to rest, transfers, racks or changes bed before
// the next row.
namespace pellok {

class IntarsiaSafety {
public:
    IntarsiaSafety(const CompileState& state, const CableCrossings& cables);

    // `knitRow` is the area's colours, `nextRow` the next row's colours and
    // `fallbackRow` the bed state (bit 0 front loop, bit 1 back loop) read
    // as a colour where the area has none. `carrier` (1 to 16) chooses the
    // end: from the left for a carrier at 'R', else from the right.
    // `rackingRemoval` 1 reads the next row's racked colours as empty
    // needles. Always true without a safety distance or a coloured needle.
    bool IntarsiaEdgeSafe(std::span<const std::uint8_t> knitRow,
                          std::span<const std::uint8_t> nextRow,
                          std::span<const std::uint8_t> fallbackRow, int carrier, int width,
                          int rackingRemoval) const;

private:
    using Row = std::vector<std::uint8_t>;

    Row BedsBefore(std::span<const std::uint8_t> nextRow, int width, int rackingRemoval) const;
    Row BedsAfter(std::span<const std::uint8_t> knitRow, std::span<const std::uint8_t> fallbackRow,
                  int width) const;
    const tagCntColorAction& Action(std::uint8_t colour) const {
        return m_state.colourActions[colour];
    }

    const CompileState& m_state;
    const CableCrossings& m_cables;
};

}  // namespace pellok
