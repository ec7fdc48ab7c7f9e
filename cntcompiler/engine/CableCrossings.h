#pragma once

#include "cntcompiler/engine/CompileState.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Cable crossings: a pair of runs of cable colours side by side in one row,
// the left run crossing to the right over the width of the right run and the
// right run to the left over the width of the left run.
//
// Every width is bounded by the spans it covers; a negative width counts as 0.
// A fault answer is the 1-based column at which the crossing is malformed.
namespace pellok {

class CableCrossings {
public:
    // Reads 1X1CONVERSION (runs on every other needle, at most 3 stitches,
    // else on every needle, at most 7) and the colour-action table.
    explicit CableCrossings(const CompileState& state);

    // Rewrites every crossing of the first `width` colours of `row` into the
    // racked-move colours of its pair's family. 0, or the fault column;
    // crossings before the fault stay rewritten.
    int ConvertCableLine(std::span<std::uint8_t> row, int width) const;

    // Whether one of the first `width` colours of `row` has a rack code:
    // without one, PlanCableRacking plans no move and puts every needle in
    // pass 0.
    bool AnyRacks(std::span<const std::uint8_t> row, int width) const;

    // Leaves the row as it is and plans the crossings' moves: each needle's
    // racking code and its transfer pass (0 or 1). 0, or the fault column.
    int PlanCableRacking(std::span<const std::uint8_t> row, int width,
                         std::span<std::uint8_t> rackingCodes,
                         std::span<std::uint8_t> passMarks) const;

    // target[i] = source[i] where the pass mark is `pass`, else 0.
    static void SplitCablePass(int width, std::span<const std::uint8_t> source,
                               std::span<std::uint8_t> target, int pass,
                               std::span<const std::uint8_t> passMarks);

    // Gives back the cable colour of `source` to every needle whose non-zero
    // colour in `target` differs from it.
    static void RestoreCableColors(std::span<std::uint8_t> target,
                                   std::span<const std::uint8_t> source, int width);

private:
    const ColourActionTable& m_actions;
    std::size_t m_step;        // needles between the stitches of a run
    std::size_t m_longestRun;  // stitches
};

}  // namespace pellok
