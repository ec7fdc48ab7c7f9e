/*
 * Works out the measures of a piece from the form's fields and the row totals: rows and reach of
 * each edge, the split of the start needles about the centre, the neck and the overall size. The
 * totals are read first, because the room beside the base and the height follow from them.
 */
#include "flatmachine/craft/diagram/CraftCxPieceGeometry.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace velmar {
namespace {

// What `read` gives for a left side and for the right side; while the right
// side reads the left's grid that is the same, and the grid is walked once.
template <typename Read>
auto BothSides(const CraftCxTotals& totals, CraftCxPart left, Read read) {
    const auto leftValue = read(left);
    const CraftCxPart right = CraftCxPartRows::Opposite(left);
    // The pair is always left first, even when one reading serves both sides.
    return std::pair(leftValue, totals.GridOf(right) == left ? leftValue : read(right));
}

}  // namespace

std::optional<tagCraftCxPieceGeometry> GetPieceGeometry(const tagCraftCxFields& fields,
                                                        const CraftCxTotals& totals) {
    tagCraftCxPieceGeometry g;
    const auto [leftBody, rightBody] = BothSides(
        totals, PartLeftBody, [&](CraftCxPart part) { return totals.GetBodyReach(part); });
    g.LeftBodyPeak = leftBody.peak;
    g.RightBodyPeak = rightBody.peak;
    g.LeftBodyRows = leftBody.rows;
    g.RightBodyRows = rightBody.rows;
    // An edge that never gets beyond its base has no positive peak and needs no extra columns.
    g.LeftRoom = std::max(g.LeftBodyPeak, 0);
    g.RightRoom = std::max(g.RightBodyPeak, 0);
    const int start = fields.StartNeedles;
    // An odd needle goes to the left half, and the offset moves needles between the halves without
    // changing their sum: 101 start needles with offset 2 give 53 left and 48 right.
    const int leftHalf = (start + 1) / 2 + fields.NeedlesOffset;
    g.LeftHalf = fields.IsRightSide() ? 0 : leftHalf;
    g.RightHalf = fields.IsLeftSide() ? 0 : start - leftHalf;
    g.BaseWidth = fields.IsLeftSide() ? g.LeftHalf : fields.IsRightSide() ? g.RightHalf : start;
    std::tie(g.LeftNeckRows, g.RightNeckRows) = BothSides(
        totals, PartLeftNeck, [&](CraftCxPart part) { return totals.GetPartRows(part, 0); });
    g.MiddleLeft = (fields.MiddleNeedles + 1) / 2;
    g.MiddleRight = fields.MiddleNeedles - g.MiddleLeft;
    g.NeckOffset = fields.NeckOffset;
    const int width = g.LeftHalf + g.RightHalf + g.LeftRoom + g.RightRoom;
    // The side with more rows sets the height.
    const int height = std::max(g.LeftBodyRows, g.RightBodyRows);
    // Only a piece with neither width nor height has no geometry; the test comes before the
    // borders are added, as they would hide the zeros.
    if (width == 0 && height == 0)
        return std::nullopt;
    g.Width = width + 2 * tagCraftCxPieceGeometry::kBorder;
    g.Height = height + 2 * tagCraftCxPieceGeometry::kBorder;
    return g;
}

}  // namespace velmar
