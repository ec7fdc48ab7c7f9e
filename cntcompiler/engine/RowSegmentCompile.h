#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/KnitLineBuilders.h"
#include "cntcompiler/engine/TransferLineBuilders.h"

#include <cstdint>
#include <span>
#include <vector>

// Knits one stretch of needles of a row on its own, with its own carriers:
// the row's builders in their fixed order over the stretch's colours, every
// other needle 0. A separated intarsia row is knitted stretch by stretch.
namespace pellok {

struct RowSegment {
    std::span<std::uint8_t> sourceRow;       // its racked colours may be cleared
    std::span<const std::uint8_t> cableRow;  // the row before the crossings were rewritten
    std::span<const std::uint8_t> nextRow;   // the colours the connecting pass aims at
    std::span<std::uint8_t> targetBeds;
    std::span<std::uint8_t> bedState;  // bit 0 front loop, bit 1 back loop
    int carrierByte = 0;               // high nibble the first carrier, low the second
    int firstNeedle = 0;
    int lastNeedle = 0;  // inclusive
    int width = 0;
    int oneByOne = 0;
    // 1: the stretch's racked colours are cleared from the source row first
    // and left out of the knitting.
    int rackingRemoval = 0;
    bool targetsEnabled = true;  // false on the last row: no bed is aimed at
    int skipRacked = 0;          // the next row's racked colours count as empty
    bool clearBeds = false;      // the target beds and the bed state start again
    bool changeBeds = false;     // the connecting pass runs
    std::uint8_t tagB = 0;
};

class RowSegmentCompile {
public:
    RowSegmentCompile(CompileState& state, KnitLineBuilders& knitLines,
                      TransferLineBuilders& transferLines);

    // YarnError when the stretch's knit line found no carrier; the lines
    // written before it stay in the PAT file. PageWriteFailed stops the compile.
    ArrangeResult CompileRowSegment(const RowSegment& segment);

private:
    using Row = std::vector<std::uint8_t>;

    // Zeros with the stretch of `row` at its needles.
    Row Stretch(const RowSegment& segment, std::span<const std::uint8_t> row) const;

    CompileState& m_state;
    KnitLineBuilders& m_knitLines;
    TransferLineBuilders& m_transferLines;
};

}  // namespace pellok
