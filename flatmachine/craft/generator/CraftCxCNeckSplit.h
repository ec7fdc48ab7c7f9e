#pragma once

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;
struct tagCraftCxRowMarks;

// The c-neck split of a whole piece with more than two middle needles:
// everything from the neck base up is lifted, and the rows opened under it
// close the neck columns by the CNeckMode technique (fall rows over a
// ribbing band, or a diagonal of transfer, tuck or narrowing codes).
class CraftCxCNeckSplit {
public:
    // `widening`: the left and right greatest widenings together.
    CraftCxCNeckSplit(const CraftCxRun& run, int widening);

    // The rows `Draw` inserts; 0 when the two parts' neck bases differ.
    int GetCNeckSplitRows(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    // Inserts and draws the split above `rows` drawn rows; returns the rows
    // inserted, also written into the row marks. A clip row above the neck
    // base moves up with it.
    int DrawCNeckSplit(tagCraftCxSideState& left, tagCraftCxSideState& right,
                       tagCraftCxRowMarks& marks, int rows) const;

private:
    struct Shape;
    class Cells;

    Shape ShapeOf(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    int RowsOf(const Shape& s) const;
    // Modes 1 and 2; return the row whose line is the split's position.
    int DrawFallBand(const Shape& s, int rows) const;
    void DrawRubbishBand(const Shape& s, const Cells& cells) const;
    int DrawClosingDiagonal(const Shape& s, int rows) const;
    // The top row the diagonal of the mode reaches.
    int DrawDiagonal(const Shape& s, const Cells& cells) const;
    void DrawFlagRows(const Shape& s, int lower, bool fallBand) const;
    void LiftRows(int first, int last, int left, int right, int up) const;
    // The left part of the row under the neck base, in the pattern canvases
    // only: the right part stays on that row with the row's carrier.
    void LiftLeftOfBase(const Shape& s, int up) const;

    const CraftCxRun& m_run;
    int m_widening;
};

}  // namespace velmar
