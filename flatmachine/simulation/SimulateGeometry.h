#pragma once

#include "flatmachine/simulation/SimulateKnitLine.h"

#include <QLine>

#include <optional>

// Where the simulation draws a needle cell of a line, and back: which needle
// a pixel of the needle area belongs to. Whichever bed is drawn as moving
// stands half a needle off the other one, except at quarter-pitch code 1
// where the beds face each other.
namespace velmar {

enum SimulateSide : int { SideBack = 0, SideFront = 1 };

struct SimulateGeometry {
    int NeedleWidth = 16;
    int BedHeight = 30;
    int FrontRocking = 1;  // 1: the front bed moves with the racking, 0: the back bed

    int LineHeight() const { return 2 * BedHeight; }

    // The left pixel of the cell of `position` on `side`, in the coordinates
    // of a full-width line picture.
    int NeedleX(const tagSimulateKnitLine& line, int position, int side) const;

    // The needle position whose cell holds pixel column `x` of a full-width
    // line picture on `side`; the caller checks it against the needle count.
    int NeedleAt(const tagSimulateKnitLine& line, int x, int side) const;
};

// A yarn link's line from one loop to the next stitch of the same yarn, in
// the coordinates of a full-width line picture.
struct SimulateLinkMetrics {
    int LoopInset = 4;
    int BedGap = 8;
};

// The link of the loop of `bed` (0 front) at `position`; none when the link
// is not valid, when it names a position outside `needles`, or when old
// loops are hidden and it ends on one.
std::optional<QLine> GetLinkSegment(const SimulateGeometry& geometry,
                                    const SimulateLinkMetrics& link,
                                    const tagSimulateKnitLine& line,
                                    std::span<const tagSimulateNeedle> needles, int bed,
                                    int position, bool displayOld);

}  // namespace velmar
