#pragma once

#include "flatmachine/simulation/SimulateKnitLine.h"

#include <QLine>

#include <array>
#include <optional>

// Where the simulation draws a needle cell of a line, and back: which needle
// a pixel of the needle area belongs to. Whichever bed is drawn as moving
// stands half a needle off the other one, except at quarter-pitch code 1
// where the beds face each other.
namespace velmar {

enum SimulateSide : int { SideBack = 0, SideFront = 1 };

// Where the cells of one line lie: NeedleX of that line for any position.
struct LineCells {
    int needleWidth = 0;
    std::array<int, 2> left{};  // the left pixel of position 0's cell, by side

    int X(int position, int side) const {
        return left[static_cast<std::size_t>(side)] + position * needleWidth;
    }
};

struct SimulateGeometry {
    int NeedleWidth = 16;
    int BedHeight = 30;
    int FrontRocking = 1;  // 1: the front bed moves with the racking, 0: the back bed

    int LineHeight() const { return 2 * BedHeight; }

    // The left pixel of the cell of `position` on `side`, in the coordinates
    // of a full-width line picture.
    int NeedleX(const tagSimulateKnitLine& line, int position, int side) const {
        return CellsOf(line).X(position, side);
    }
    LineCells CellsOf(const tagSimulateKnitLine& line) const;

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

// The link of the loop of `bed` (0 front) at `position`, in a line whose
// cells are `cells`; none when the link is not valid, when it names a
// position past the line's needles, or when old loops are hidden and it
// ends on one. `needles` holds the position and the one its link names.
std::optional<QLine> GetLinkSegment(const SimulateGeometry& geometry,
                                    const SimulateLinkMetrics& link, const LineCells& cells,
                                    const LineNeedles& needles, int bed, int position,
                                    bool displayOld);

}  // namespace velmar
