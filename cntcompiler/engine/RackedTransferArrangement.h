#pragma once

#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/engine/ColourActionQueries.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/RowRequestChecks.h"

#include <cstdint>
#include <span>
#include <vector>

// Places the transfer codes of a line that need the beds racked: the line is
// cut into groups of needles that rack alike, and each group joins the
// systems of the pending pass or starts a new one. Transfer colours hold one
// colour per needle (0 none); a needle beyond them counts as colour 0.
//
// Every member answers false only when a page write failed; the compile then
// stops.
namespace pellok {

class RackedTransferArrangement {
public:
    RackedTransferArrangement(CompileState& state, const RowRequestChecks& checks,
                              const LineAssignment& assignment, CntPageWriter& writer);

    // Groups `codeLine` (a packed PAT line) by `rackingCodes`, the racking
    // code the row's cable plan gives each needle, and places every group; `splitMode` 0 places
    // each group whole, any other value splits a group whose needles touch.
    bool ArrangeRackedTransfers(std::span<const std::uint8_t> rackingCodes,
                                std::span<const std::uint8_t> transferColours, int width,
                                std::span<const std::uint8_t> codeLine, int lineNumber,
                                int splitMode);

    // Places every distinct code of one group. `hint` 0 lets any system take
    // a code, 1 to 3 restricts it; afterwards it names the system that took
    // the last code.
    bool ArrangeTransferGroup(std::span<const std::uint8_t> transferColours, int width,
                              std::span<const std::uint8_t> groupLine, int lineNumber, int& hint);

    // Places a group as one selection, or as two when its needles touch.
    bool SplitTransferGroup(std::span<const std::uint8_t> transferColours, int width,
                            std::span<const std::uint8_t> groupLine, int lineNumber, int splitMode);

private:
    using Line = std::vector<std::uint8_t>;

    // The system (1 to 3) of the pending pass that takes a code moving on
    // `moveBed` with `rackCode`, or 0 when none does.
    int ChooseSystem(int rackCode, int moveBed, int width, int lineNumber, int hint) const;
    void Record(int system, std::uint8_t code, int rackCode, int moveBed, int lineNumber);
    bool RackingDiffers(int rackCode) const;
    bool HoldsOtherRacking(int system, int rackCode, int lineNumber) const;
    bool SelectsBothBeds(int system) const;
    bool ChangedLines(int system) const;

    // The first of the two selections of a touching group: runs of needles
    // that move alike, each run keeping the code of the needle it is scanned from.
    Line FirstSelection(std::span<const std::uint8_t> transferColours, int width, const Line& group,
                        int lineNumber) const;
    bool PlaceIfAnyCode(std::span<const std::uint8_t> transferColours, int width, const Line& group,
                        int lineNumber, int& hint);

    const tagCntColorAction& Action(std::uint8_t colour) const;

    CompileState& m_state;
    ColourActionQueries m_colours;
    const RowRequestChecks& m_checks;
    const LineAssignment& m_assignment;
    CntPageWriter& m_writer;
};

}  // namespace pellok
