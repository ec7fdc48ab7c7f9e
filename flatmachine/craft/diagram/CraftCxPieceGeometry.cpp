#include "flatmachine/craft/diagram/CraftCxPieceGeometry.h"

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include <algorithm>

namespace velmar {

std::optional<tagCraftCxPieceGeometry> GetPieceGeometry(const tagCraftCxFields& fields,
                                                        const CraftCxTotals& totals) {
    tagCraftCxPieceGeometry g;
    g.LeftBodyPeak = totals.GetPartNeedles(PartLeftBody, true, false);
    g.RightBodyPeak = totals.GetPartNeedles(PartRightBody, true, false);
    g.LeftBodyRows = totals.GetPartRows(PartLeftBody, 0);
    g.RightBodyRows = totals.GetPartRows(PartRightBody, 0);
    g.LeftRoom = std::max(g.LeftBodyPeak, 0);
    g.RightRoom = std::max(g.RightBodyPeak, 0);
    const int start = fields.StartNeedles;
    const int leftHalf = (start + 1) / 2 + fields.NeedlesOffset;
    g.LeftHalf = fields.IsRightSide() ? 0 : leftHalf;
    g.RightHalf = fields.IsLeftSide() ? 0 : start - leftHalf;
    g.BaseWidth = fields.IsLeftSide() ? g.LeftHalf : fields.IsRightSide() ? g.RightHalf : start;
    g.LeftNeckRows = totals.GetPartRows(PartLeftNeck, 0);
    g.RightNeckRows = totals.GetPartRows(PartRightNeck, 0);
    g.MiddleLeft = (fields.MiddleNeedles + 1) / 2;
    g.MiddleRight = fields.MiddleNeedles - g.MiddleLeft;
    g.NeckOffset = fields.NeckOffset;
    const int width = g.LeftHalf + g.RightHalf + g.LeftRoom + g.RightRoom;
    const int height = std::max(g.LeftBodyRows, g.RightBodyRows);
    if (width == 0 && height == 0)
        return std::nullopt;
    g.Width = width + 2 * tagCraftCxPieceGeometry::kBorder;
    g.Height = height + 2 * tagCraftCxPieceGeometry::kBorder;
    return g;
}

}  // namespace velmar
