/*
 * Turns a line's racking into pixel positions and back. CellsOf works out where position 0's cell
 * starts on each bed, one bed fixed and the other shifted by the racking, and LineCells steps on
 * from there. NeedleAt undoes the same sum, so a change to one has to be mirrored in the other.
 * GetLinkSegment places the two ends of a yarn link on those cells.
 */
#include "flatmachine/simulation/SimulateGeometry.h"

namespace velmar {

namespace {

bool RackedLeft(const tagSimulateKnitLine& line) {
    return line.IsRackLeft() == 1;
}

// Floor division: pixels left of the picture's origin belong to negative cells.
int FloorDiv(int a, int b) {
    // Plain division rounds toward zero and would put the pixel just left of the origin into cell
    // 0; for a = -1 and b = 16 this gives -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

LineCells SimulateGeometry::CellsOf(const tagSimulateKnitLine& line) const {
    const int w = NeedleWidth;
    const int d = line.GetRackDistance();
    const bool left = RackedLeft(line);
    const bool facing = line.IsQuarterOne();
    const int fixed = w + 1;
    int moving = 0;
    if (FrontRocking == 0) {
        const int x = (1 + (left ? d : -d)) * w + 1;
        moving = !facing ? x + w / 2 : left ? x + w : x;
    } else {
        // At width 16, racked right by 2 and not facing, x is 49 and the front bed starts at 41,
        // while the fixed back bed starts at 17.
        const int x = (1 + (left ? -d : d)) * w + 1;
        moving = !facing ? x - w / 2 : left ? x - w : x;
    }
    LineCells cells{.needleWidth = w};
    const bool frontMoves = FrontRocking != 0;
    cells.left[SideFront] = frontMoves ? moving : fixed;
    cells.left[SideBack] = frontMoves ? fixed : moving;
    return cells;
}

int SimulateGeometry::NeedleAt(const tagSimulateKnitLine& line, int x, int side) const {
    const int w = NeedleWidth;
    const int d = line.GetRackDistance();
    const bool left = RackedLeft(line);
    const bool facing = line.IsQuarterOne();
    const int offset = facing ? 0 : w / 2;
    // Cells start one pixel into their needle width.
    const int cellX = x - 1;
    int column = 0;
    if (FrontRocking == 0) {
        if (side == SideFront) {
            return FloorDiv(cellX, w) - 1;
        }
        column = FloorDiv(cellX - offset, w);
        column += left ? -d : d;
        column -= facing && left ? 1 : 0;
    } else {
        if (side == SideBack) {
            return FloorDiv(cellX, w) - 1;
        }
        // Undoes that case: pixel 41 gives cellX 40, then column 3, less the 2 racked is 1, and
        // the result is position 0.
        column = FloorDiv(cellX + offset, w);
        column += left ? d : -d;
        column += facing && left ? 1 : 0;
    }
    return column - 1;
}

std::optional<QLine> GetLinkSegment(const SimulateGeometry& geometry,
                                    const SimulateLinkMetrics& link, const LineCells& cells,
                                    const LineNeedles& needles, int bed, int position,
                                    bool displayOld) {
    const std::uint16_t word = needles.At(position).GetLink(bed);
    if ((word & LinkValid) == 0) {
        return std::nullopt;
    }
    const int linkedPosition = word & LinkPositionMask;
    const int linkedBed = word >> LinkBedShift & 1;
    // At does not check its index, so the linked position is held against the count before its
    // needle is read.
    if (linkedPosition >= needles.count) {
        return std::nullopt;
    }
    if (!displayOld && needles.At(linkedPosition).HasOldLoop(linkedBed)) {
        return std::nullopt;
    }
    const bool descending = (word & LinkDescending) != 0;
    // The distance between the two feet of a loop, 16 - 2 * 4 = 8 by default. An ascending link
    // leaves at the right foot and arrives at the left one, a descending link the other way round.
    const int shift = geometry.NeedleWidth - 2 * link.LoopInset;
    const auto end = [&](int p, int b, bool movedRight) {
        const bool front = b == 0;
        const int x = cells.X(p, front ? SideFront : SideBack) - 1 + link.LoopInset +
                      (movedRight ? shift : 0);
        const int y = front ? geometry.BedHeight + link.BedGap : geometry.BedHeight - link.BedGap;
        return QPoint(x, y);
    };
    return QLine(end(position, bed != 0 ? 1 : 0, !descending),
                 end(linkedPosition, linkedBed, descending));
}

}  // namespace velmar
