#include "flatmachine/simulation/SimulateGeometry.h"

namespace velmar {

namespace {

bool RackedLeft(const tagSimulateKnitLine& line) {
    return line.IsRackLeft() == 1;
}

// Floor division: pixels left of the picture's origin belong to negative cells.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int SimulateGeometry::NeedleX(const tagSimulateKnitLine& line, int position, int side) const {
    const int w = NeedleWidth;
    const int d = line.GetRackDistance();
    const bool left = RackedLeft(line);
    const bool facing = line.IsQuarterOne();
    const bool moving = FrontRocking == 0 ? side == SideBack : side == SideFront;
    if (!moving) {
        return (position + 1) * w + 1;
    }
    if (FrontRocking == 0) {
        const int x = (position + 1 + (left ? d : -d)) * w + 1;
        return !facing ? x + w / 2 : left ? x + w : x;
    }
    const int x = (position + 1 + (left ? -d : d)) * w + 1;
    return !facing ? x - w / 2 : left ? x - w : x;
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
        column = FloorDiv(cellX + offset, w);
        column += left ? d : -d;
        column += facing && left ? 1 : 0;
    }
    return column - 1;
}

std::optional<QLine> GetLinkSegment(const SimulateGeometry& geometry,
                                    const SimulateLinkMetrics& link,
                                    const tagSimulateKnitLine& line,
                                    std::span<const tagSimulateNeedle> needles, int bed,
                                    int position, bool displayOld) {
    const tagSimulateNeedle& needle = needles[static_cast<std::size_t>(position)];
    const std::uint16_t word = needle.GetLink(bed);
    if ((word & LinkValid) == 0) {
        return std::nullopt;
    }
    const int linkedPosition = word & LinkPositionMask;
    const int linkedBed = word >> LinkBedShift & 1;
    if (static_cast<std::size_t>(linkedPosition) >= needles.size()) {
        return std::nullopt;
    }
    if (!displayOld && needles[static_cast<std::size_t>(linkedPosition)].HasOldLoop(linkedBed)) {
        return std::nullopt;
    }
    const bool descending = (word & LinkDescending) != 0;
    const int shift = geometry.NeedleWidth - 2 * link.LoopInset;
    const auto end = [&](int p, int b, bool movedRight) {
        const bool front = b == 0;
        const int x = geometry.NeedleX(line, p, front ? SideFront : SideBack) - 1 + link.LoopInset +
                      (movedRight ? shift : 0);
        const int y = front ? geometry.BedHeight + link.BedGap : geometry.BedHeight - link.BedGap;
        return QPoint(x, y);
    };
    return QLine(end(position, bed != 0 ? 1 : 0, !descending),
                 end(linkedPosition, linkedBed, descending));
}

}  // namespace velmar
