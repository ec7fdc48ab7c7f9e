#pragma once

#include "cntcompiler/engine/CableCrossings.h"
#include "cntcompiler/engine/ColourActionQueries.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/RackedTransferArrangement.h"
#include "cntcompiler/engine/YarnArrangement.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Turns the stitches of a pattern row into PAT lines and system selections:
// first the stitches made without yarn, then the colours that carry a bed of
// their own, then the knitting of the row with its transfers. Each builder
// has a one-by-one form that codes even and odd needles apart.
//
// Row colours hold one colour per needle; a needle beyond a span counts as
// colour 0. The plan row is the row as read, before any builder changed it:
// the cable plan of the knit line is made from it.
//
// A refused PAT line answers as a failed page write: the compile stops.
namespace pellok {

struct NoYarnResult {
    bool onlyNoYarn = false;  // the row held no-yarn colours and nothing else
    ArrangeResult knitLine = ArrangeResult::Placed;  // of the no-yarn knit line
};

struct KnitLineResult {
    ArrangeResult result = ArrangeResult::Placed;  // Placed also when no line was written
    bool overflow = false;  // the row's transfers need separate transfer lines
};

class KnitLineBuilders {
public:
    KnitLineBuilders(CompileState& state, const ColourActionQueries& colours,
                     const CableCrossings& cables, LineAssignment& assignment,
                     YarnArrangement& arrangement, RackedTransferArrangement& racked);

    // Moves every no-yarn colour of `rowColours` (which keeps 0 there) into a
    // knit line of its own and updates the needles' bed state (bit 0 front
    // loop, bit 1 back loop). `savedRow` receives the row as it came in.
    NoYarnResult BuildNoYarnLines(std::span<std::uint8_t> bedState,
                                  std::span<const std::uint8_t> planRow,
                                  std::span<std::uint8_t> rowColours,
                                  std::span<std::uint8_t> savedRow, int width);

    // The line of the colours with a coded bed, codes from 4 in the order of
    // their first needle. False when a write failed.
    bool BuildCodedBedLine(std::span<const std::uint8_t> rowColours, int width, int oneByOne);
    bool BuildCodedBedLine1x1(std::span<const std::uint8_t> rowColours, int width, int oneByOne);

    // The knit line of the row: written, given to the yarn arrangement with
    // `carrier` (0: the carrier history), `tagA` and `tagB`, and its transfer
    // codes placed unless the row overflowed. `column12` 1 keeps the racked
    // colours out of the knitting.
    KnitLineResult BuildKnitLine(std::span<const std::uint8_t> planRow, int column12,
                                 std::span<const std::uint8_t> rowColours, int width, int oneByOne,
                                 int carrier, std::uint8_t tagA, std::uint8_t tagB);
    KnitLineResult BuildKnitLine1x1(std::span<const std::uint8_t> planRow, int column12,
                                    std::span<const std::uint8_t> rowColours, int width,
                                    int oneByOne, int carrier, std::uint8_t tagA,
                                    std::uint8_t tagB);

private:
    // `byParity` codes even and odd needles apart (the one-by-one form).
    KnitLineResult BuildKnitLineForm(bool byParity, std::span<const std::uint8_t> planRow,
                                     int column12, std::span<const std::uint8_t> rowColours,
                                     int width, int oneByOne, int carrier, std::uint8_t tagA,
                                     std::uint8_t tagB);
    // Gives the coded-bed colours of needles first, first + step, ... their
    // codes in `line`, a new colour taking `next`; with `shareOverflow` every
    // colour after the last new code shares one.
    void CodeBedNeedles(std::span<const std::uint8_t> colours, std::size_t first, std::size_t step,
                        bool shareOverflow, int& next, std::span<std::uint8_t> line) const;
    const tagCntColorAction& Action(std::uint8_t colour) const {
        return m_state.colourActions[colour];
    }

    CompileState& m_state;
    const ColourActionQueries& m_colours;
    const CableCrossings& m_cables;
    LineAssignment& m_assignment;
    YarnArrangement& m_arrangement;
    RackedTransferArrangement& m_racked;
    // The rows a line is built in, their storage kept from line to line.
    struct LineRows {
        std::vector<std::uint8_t> colours;
        std::vector<std::uint8_t> rackingCodes;
        std::vector<std::uint8_t> passMarks;
        std::array<std::vector<std::uint8_t>, 2> passColours;
        std::vector<std::uint8_t> needleCodes;
        std::vector<std::uint8_t> line;
        std::vector<std::uint8_t> knitting;
        std::vector<std::uint8_t> noYarn;
    } m_rows;
};

}  // namespace pellok
