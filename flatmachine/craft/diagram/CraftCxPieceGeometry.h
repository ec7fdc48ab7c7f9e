#pragma once

#include "flatmachine/craft/rows/CraftCxPartRows.h"

#include <cstdint>
#include <optional>

namespace velmar {

class CraftCxTotals;
struct tagCraftCx10DataRow;
struct tagCraftCxFields;

// The sizes of a garment piece that its outline is drawn from, in needles
// and rows. The outline has a border of 10 on every side; x counts needles
// to the right, y rows downward.
struct tagCraftCxPieceGeometry {
    static constexpr int kBorder = 10;

    std::int32_t LeftBodyPeak = 0;  // the largest needle change of the body
    std::int32_t RightBodyPeak = 0;
    std::int32_t LeftBodyRows = 0;
    std::int32_t RightBodyRows = 0;
    std::int32_t BaseWidth = 0;  // the start needles of the piece's sides
    std::int32_t LeftRoom = 0;   // the peak, never below 0
    std::int32_t RightRoom = 0;
    std::int32_t LeftHalf = 0;   // 0 for a right-side piece
    std::int32_t RightHalf = 0;  // 0 for a left-side piece
    std::int32_t LeftNeckRows = 0;
    std::int32_t RightNeckRows = 0;
    std::int32_t MiddleLeft = 0;
    std::int32_t MiddleRight = 0;
    std::int32_t NeckOffset = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    // The x of the centre line.
    int CentreX() const { return LeftRoom + LeftHalf + kBorder; }
};

// The geometry of the piece the fields and rows describe; nothing when its
// width and height are both 0.
std::optional<tagCraftCxPieceGeometry> GetPieceGeometry(const tagCraftCxFields& fields,
                                                        const CraftCxTotals& totals);

// Calls visit(row, gridRow) for each row of the part's expanded order that
// is knitted at least once, with the grid row it comes from.
template <typename Visit>
void ForEachKnittedRow(CraftCxPartRows& parts, CraftCxPart grid, Visit visit) {
    CraftCxExpandOrder& order = parts.Order(grid);
    order.GetExpandRowCount(parts.Cycles());
    order.VisitRows([&](const tagCraftCx10DataRow& row, int gridRow) {
        if (row.Times > 0)
            visit(row, gridRow);
        return true;
    });
}

}  // namespace velmar
