#pragma once

#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"

#include <cstdint>
#include <vector>

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// One side's neck, shaped inside the top rows of the body that the body
// stage drew at full width: a dummy neck marked with tucks or with transfer
// codes and hidden needles, or a cut neck opened with narrowing codes. The
// left side works on the columns left of the neck's centre line, the right
// side from it rightwards.
class CraftCxNeckShape {
public:
    // `neck` is the grid of the side's neck rows.
    CraftCxNeckShape(CraftCxRun& run, const tagCraftCxSideState& state, CraftCxPart neck,
                     bool left);

    // False only when the working mask could not be had; that is logged and
    // the canvases keep the body as drawn.
    bool Draw();

private:
    struct Step {
        tagCraftCx10DataRow row;
        bool lastOfRow = false;  // the last repetition of its expanded row
        bool first = false;      // the first repetition of the first row
        int nextNeedle = 0;      // the Needle of the next expanded row, 1 when none
    };

    void MarkNeckSections() const;
    std::vector<Step> Steps() const;
    void DrawTuck(const std::vector<Step>& steps);
    bool DrawShift(const std::vector<Step>& steps);
    bool DrawCut(const std::vector<Step>& steps);
    void CutWider(const Step& step, int count);
    void CutInPairs(int needles, int margin, int valid);
    void CutInTwoLines(int valid);
    void CutRect(const tagCraftCx10DataRow& row, bool twoLines);
    bool MakeMask(const char* name);

    // The line above the neck rows drawn so far.
    int TopLine() const;
    // The outermost column of the opening and the first of its `count`
    // outermost columns.
    int Edge() const { return m_left ? m_centre - m_half : m_centre + m_half - 1; }
    int Outer(int count) const { return m_left ? m_centre - m_half : m_centre + m_half - count; }
    void SetMaskColumn(int column);
    void SetEdgeEntry();
    void ClearOutsideOpening();
    void WriteMask(int line, int lines, std::uint8_t code) const;

    void TuckMark(int line, int column) const;
    // A narrowing of `step` needles for the cell it overwrites.
    std::uint8_t Narrowing(int line, int column, int valid, int step) const;
    void Cells(int line, int column, int count, std::uint8_t code) const;
    // Hide Needles cells just outside `count` cells from `column`.
    void HideBeside(int line, int column, int count, int hide) const;
    int Setting(int key) const;

    CraftCxRun& m_run;
    const tagCraftCxSideState& m_state;
    CraftCxPart m_neck;
    bool m_left;
    int m_centre = 0;
    int m_half = 0;  // q, the opening's width on this side
    int m_row = 0;   // p, the neck's next row
    int m_maskFirst = 0;
    std::vector<std::uint8_t> m_mask;
};

}  // namespace velmar
