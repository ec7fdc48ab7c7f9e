#pragma once

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// The waste rows above the top of a piece, in the pattern of the
// RubbishMode setting: knitted in turns over the start needles, or from the
// top's width growing back out to the start needles, in plain turns or in
// 2x2 ribbing; with a bird-eye row
// first where the neck parts' yarns meet.
class CraftCxWasteRows {
public:
    CraftCxWasteRows(const CraftCxRun& run, const tagCraftCxSideState& left,
                     const tagCraftCxSideState& right)
        : m_run(run), m_left(left), m_right(right) {}

    // The rows the stage draws, its bird-eye row included; 0 when it draws
    // none.
    int Height() const;
    // From row `start`, which moves above the waste.
    void GetRubbishBitmap(int& start) const;

private:
    // Columns left to right - 1.
    struct Columns {
        int left = 0;
        int right = 0;
        int Width() const { return right - left; }
    };

    bool HasBirdEyeRow() const;
    int WasteRows() const;
    void DirectionKnit(int& start) const;
    Columns TopColumns(int& start) const;
    void AddNeedleKnit1(int& start) const;
    void AddNeedleKnit2(int& start) const;
    void Alternate(int row, int count, int first, int end, bool phase, bool variant) const;

    const CraftCxRun& m_run;
    const tagCraftCxSideState& m_left;
    const tagCraftCxSideState& m_right;
};

}  // namespace velmar
