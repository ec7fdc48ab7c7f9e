#pragma once

#include "cntcompiler/engine/BedLoops.h"
#include "cntcompiler/engine/CableCrossings.h"
#include "cntcompiler/engine/ColourActionQueries.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/RackedTransferArrangement.h"

#include <cstdint>
#include <span>
#include <vector>

// The lines that move loops between the beds: the transfers of a row whose
// knit line ran out of codes, the line of the colours whose loops land on a
// racked needle, and the bed-change line that brings every loop to the bed
// the next row needs.
//
// Row colours hold one colour per needle; a needle beyond them counts as
// colour 0. Each builder has a one-by-one form, chosen by a non-zero
// `oneByOne` (option column 101), that codes alternate needles apart so that
// touching needles can be placed in two selections. The builders answer
// false only when the PAT file or a page write failed; the compile then stops.
namespace pellok {

class TransferLineBuilders {
public:
    TransferLineBuilders(CompileState& state, const ColourActionQueries& colours,
                         const CableCrossings& cables, LineAssignment& assignment,
                         RackedTransferArrangement& racked);

    // One line of the row's transfer colours, then per cable pass the lines
    // of the racked moves. `planRow` is the row as read, before the
    // no-yarn stitches were taken out; it feeds the cable plan.
    bool BuildTransferLines(std::span<const std::uint8_t> planRow,
                            std::span<const std::uint8_t> rowColours, int width, int oneByOne);
    bool BuildTransferLines1x1(std::span<const std::uint8_t> planRow,
                               std::span<const std::uint8_t> rowColours, int width, int oneByOne);

    // Codes the needle each rack-kind colour's loop lands on.
    bool BuildRackKindLine(std::span<const std::uint8_t> rowColours, int width, int oneByOne);
    bool BuildRackKindLine1x1(std::span<const std::uint8_t> rowColours, int width, int oneByOne);

    // The beds the next row (`rowColours`) needs, for the used width; all
    // None unless `enable`. `skipRacked` 1 treats racked colours as empty
    // needles, `allBoth` every non-empty needle as one on both beds.
    void GetTargetBeds(std::span<std::uint8_t> targetBeds, std::span<const std::uint8_t> rowColours,
                       bool enable, int skipRacked, bool allBoth) const;

    // Carries the bed state (bit 0 a loop on the front bed, bit 1 on the
    // back) over this row's stitches and moves, then codes the transfers
    // that bring each loop to its target bed and updates the state to match.
    bool BuildBedChangeLine(std::span<const std::uint8_t> targetBeds,
                            std::span<std::uint8_t> bedState,
                            std::span<const std::uint8_t> rowColours, int width, int oneByOne);
    bool BuildBedChangeLine1x1(std::span<const std::uint8_t> targetBeds,
                               std::span<std::uint8_t> bedState,
                               std::span<const std::uint8_t> rowColours, int width, int oneByOne);

private:
    using Row = std::vector<std::uint8_t>;

    // The racking code each needle's move needs and its cable pass (0 or 1).
    struct CablePlan {
        void Plan(const CableCrossings& cables, std::span<const std::uint8_t> planRow, int width);
        // Whether a needle needs a racking code 1 to 14: a row without one
        // has no racked line.
        bool HasRackedMove() const;
        // The colours of `row` on the needles of cable pass `pass`, 0 elsewhere.
        Row PassColours(std::span<const std::uint8_t> row, int pass) const;

        int needles = 0;
        Row rackingCodes;
        Row passMarks;
    };

    // The first `width` row colours, in storage kept from row to row.
    std::span<const std::uint8_t> TransferRow(std::span<const std::uint8_t> rowColours, int width);
    // A row that holds no transfer colour and whose plan row holds no
    // colour that racks codes no transfer line.
    bool HoldsTransferColour(std::span<const std::uint8_t> row) const;
    const CablePlan& PlanFor(std::span<const std::uint8_t> planRow, int width);

    // `lineAssigned`: a line of this call went to the systems already.
    bool BuildRackedLines(const CablePlan& plan, std::span<const std::uint8_t> row, int width,
                          bool lineAssigned);
    bool BuildRackedLines1x1(const CablePlan& plan, std::span<const std::uint8_t> row, int width,
                             int oneByOne);
    // Stores a racked line and hands it to the racked transfer arrangement;
    // `assignWhole` first gives it to the systems as a plain transfer line.
    bool FinishRackedLine(std::span<const std::uint8_t> rackingCodes,
                          std::span<const std::uint8_t> passColours, int width,
                          std::span<const std::uint8_t> line, int splitMode, bool assignWhole);
    bool BedChange(std::span<const std::uint8_t> targetBeds, std::span<std::uint8_t> bedState,
                   std::span<const std::uint8_t> rowColours, int width, int oneByOne,
                   bool alternateCodes);

    const tagCntColorAction& Action(int colour) const {
        return m_state.colourActions[static_cast<std::size_t>(colour & 0xFF)];
    }

    CompileState& m_state;
    const ColourActionQueries& m_colours;
    const CableCrossings& m_cables;
    LineAssignment& m_assignment;
    RackedTransferArrangement& m_racked;
    const LoopCarry m_loops;
    // The rows of the transfer, rack-kind and bed-change lines, their
    // storage kept from row to row.
    struct TransferRows {
        Row row;
        CablePlan plan;
    } m_transfers;
    struct RackKindRows {
        Row row;
        Row line;
    } m_rackKind;
    struct BedChangeRows {
        Row row;
        Row before;
        Row after;
        Row targets;
        Row line;
    } m_bedChange;
};

}  // namespace pellok
