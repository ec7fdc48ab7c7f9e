#pragma once

#include <cstdint>

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// Keep Knit: the design of the document's current canvases carried into the
// plain knit of the newly generated body, placed by the craft bill's knit
// centre and kept a margin inside the piece's edges.
class CraftCxKeepKnit {
public:
    explicit CraftCxKeepKnit(const CraftCxRun& run) : m_run(run) {}

    // From the body's first row to the top of the two sides; nothing when a
    // current canvas is missing or not 8-bit.
    void Keep(int bodyRow, const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;

    // The rows d to t - 1 take the design whose source rows start at `keepFrom`;
    // f and g are the sides' clip rows, below which the lower margin holds.
    void KeepKnitRegion(int d, int t, int keepFrom, int f, int g) const;

private:
    int KeepFrom(int bodyRow, int top, const tagCraftCxSideState& left,
                 const tagCraftCxSideState& right) const;

    const CraftCxRun& m_run;
};

}  // namespace velmar
