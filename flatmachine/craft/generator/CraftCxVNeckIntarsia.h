#pragma once

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;
struct tagCraftCxRowMarks;

// The two rows that start a v-neck intarsia's right part on its own: put in
// under the block at the very top of the piece, with a ribbing band under
// the right part and the left side outside the piece (with the pull board)
// or in a 1x1 band.
class CraftCxVNeckIntarsia {
public:
    // `widening`: the left and right greatest widenings together.
    CraftCxVNeckIntarsia(const CraftCxRun& run, int widening);

    // Draws the rows above `rows` drawn rows; returns the rows inserted (2),
    // also written into the row marks.
    int Draw(const tagCraftCxSideState& right, tagCraftCxRowMarks& marks, int rows) const;

private:
    int TopBlockRows() const;
    void DrawLeftSide(int lower, int bandLeft, int bed) const;

    const CraftCxRun& m_run;
    int m_widening;
};

}  // namespace velmar
