#pragma once

#include "flatmachine/craft/generator/CraftCxConvensionPattern.h"

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// Inserts the convension block of each side's clip row into the finished
// piece: everything above the clip row moves up by the block's height in all
// four canvases, and the block's technique is drawn in. Trusts the room
// check of its caller (`Estimate` plus 2 rows above R).
class CraftCxClipConvension {
public:
    // `widening`: the left and right greatest widenings together.
    CraftCxClipConvension(const CraftCxRun& run, int widening);

    // A side piece's middle needles: above AvailNeedles they become the
    // other side's clip, bound off from the centre line; otherwise they take
    // the narrowing colour of their count on the neck row.
    void TakeMiddleNeedles(tagCraftCxSideState& left, tagCraftCxSideState& right) const;
    // The rows that `Draw` inserts at most.
    int Estimate(const tagCraftCxSideState& left, const tagCraftCxSideState& right) const;
    // Draws both sides' blocks above `rows` drawn rows; returns the rows
    // inserted. A clip row that lies above a block drawn first moves up.
    int Draw(tagCraftCxSideState& left, tagCraftCxSideState& right, int rows) const;

private:
    struct Side {
        tagCraftCxSideState& state;
        bool right;
    };

    int DrawNeckBelowClip(tagCraftCxSideState& left, tagCraftCxSideState& right, int rows) const;
    // The lower clip first; the higher one's row moves up by its block.
    int DrawInTurn(Side first, Side second, int rows, bool neck, bool flag) const;
    int DrawSide(Side side, int rows) const;
    int DrawNeckSide(Side side, int rows, bool flag) const;
    int DrawSameRow(tagCraftCxSideState& left, tagCraftCxSideState& right, int rows) const;
    void DrawSameRowInTurn(const tagCraftCxSideState& left, const tagCraftCxSideState& right,
                           int row, int heightLeft, int heightRight) const;
    void CloseSameRow(const tagCraftCxSideState& left, const tagCraftCxSideState& right, int row,
                      int total) const;
    void DrawSameRowApart(const tagCraftCxSideState& left, const tagCraftCxSideState& right,
                          int row, int total, int heightLeft, int heightRight) const;

    // Rows `row` to `rows` - 1 go `count` rows higher, over `width` columns
    // (and the whole function line).
    void Insert(int row, int rows, int count, int width) const;
    // The clip line (row ClipRow - 1) goes `count` rows higher.
    void LiftClipLine(int clipRow, int count, int width) const;
    // The knit code on the needle just outside the bound-off ones.
    void MarkKnit(const tagCraftCxSideState& side, int column, int line) const;
    int CentreColumn() const;
    // The outer edge of a side's bound-off needles.
    int BaseColumn(const tagCraftCxSideState& side, bool right) const;
    int YarnAtRow(int row) const;
    int Setting(int key) const;

    const CraftCxRun& m_run;
    CraftCxConvension m_convension;
    int m_widening;
};

}  // namespace velmar
