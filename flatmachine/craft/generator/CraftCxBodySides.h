#pragma once

#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"

namespace velmar {

class CraftCxRun;

// The body stage: the left half of the body grows leftwards from the centre
// line, the right half rightwards, each following its body grid's rows from
// the row where the bottom of the piece ends; each records where it left off.
class CraftCxBodySides {
public:
    explicit CraftCxBodySides(CraftCxRun& run) : m_run(run) {}

    // Nothing is drawn for a right side piece; the state is cleared first.
    void GetLeftBodyBitmap(int startRow, CraftCxPart bodyGrid, CraftCxPart neckGrid,
                           tagCraftCxSideState& state);
    // Nothing is drawn for a left side piece; `leftEndRow` is the left side's
    // end row.
    void GetRightBodyBitmap(int startRow, CraftCxPart bodyGrid, CraftCxPart neckGrid,
                            int leftEndRow, tagCraftCxSideState& state);

private:
    CraftCxRun& m_run;
};

}  // namespace velmar
