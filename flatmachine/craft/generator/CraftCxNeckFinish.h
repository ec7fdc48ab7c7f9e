#pragma once

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// After a cut neck (v neck or circle neck): a side piece's open edge closed
// with cells outside the piece, and the neck's middle needles marked on the
// row below the neck.
class CraftCxNeckFinish {
public:
    explicit CraftCxNeckFinish(const CraftCxRun& run) : m_run(run) {}

    void Finish(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;

private:
    void CloseSideEdges(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    void MarkMiddleNeedles(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    // `count` cells from `column` on `line`, with the front or back key
    // chosen by the cell at `tested`.
    void MarkNeedles(int line, int column, int count, int tested, int foreKey, int backKey) const;

    const CraftCxRun& m_run;
};

}  // namespace velmar
