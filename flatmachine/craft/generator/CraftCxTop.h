#pragma once

#include <cstdint>

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// The top of a piece, half by half: two transition rows at the top of the
// body (final pattern only), the cotton rows with the middle and size
// marks, and the top end: full-needle, split and fall rows, the fall rows
// of a pull board, or the longer sequence of a piece wider at its top than
// at its start.
class CraftCxTop {
public:
    CraftCxTop(const CraftCxRun& run, const tagCraftCxSideState& left,
               const tagCraftCxSideState& right)
        : m_run(run), m_left(left), m_right(right) {}

    // The rows above the body that the half takes; the driver checks them
    // before it draws the half.
    int LeftHeight() const;
    int RightHeight() const;
    // Each answers the row above its half's top.
    int GetLeftTopBitmap() const;
    int GetRightTopBitmap() const;

private:
    // The cotton rows' rectangle: columns left to right - 1, rows from
    // `row`.
    struct Cotton {
        int left = 0;
        int right = 0;
        int row = 0;
        int rows = 0;
    };

    int BodyTop() const;
    int LeftTransitionRows() const;
    int RightTransitionRows() const;
    Cotton LeftCotton() const;
    Cotton RightCotton() const;
    void LeftTransition(int top) const;
    void RightTransition(int top) const;
    void TransitionPair(int top, int first, int last, int edge, int tuckColumn, int knit) const;
    void IntarsiaBottomRow(const Cotton& cotton) const;
    void Overhang(Cotton& cotton, bool left) const;
    void MainYarnOut(const Cotton& cotton, bool left) const;
    void MiddleMark(const Cotton& cotton, int column) const;
    void SetSizeMarks(int line, int column) const;
    // The rows the top end adds above the cotton rows.
    int TopEndRows(const Cotton& cotton, bool left) const;
    bool IsWiderThanStart(const Cotton& cotton, bool left) const;
    int PullBoardRows() const;
    int GetTopEndBitmap(Cotton cotton, int row, const tagCraftCxSideState& side, bool left) const;
    void WideTopEnd(const Cotton& cotton, int row, int knit, bool left) const;
    void ExtendSplitRow(const Cotton& cotton, int row, int knit, bool left) const;

    void Fill(int row, int count, int first, int last, std::uint8_t code) const;
    void Cell(int row, int column, std::uint8_t code) const;
    void Sections(int row, int sectionKey, int yarnKey, int count = 1) const;
    bool HasNeckParts() const;
    bool IsOn(int key) const;
    int Centre() const;

    const CraftCxRun& m_run;
    const tagCraftCxSideState& m_left;
    const tagCraftCxSideState& m_right;
};

}  // namespace velmar
