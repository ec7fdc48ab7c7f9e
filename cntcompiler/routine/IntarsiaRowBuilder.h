#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/ConnectingPass.h"
#include "cntcompiler/routine/IntarsiaCarriers.h"
#include "cntcompiler/routine/JacquardRows.h"
#include "cntcompiler/routine/WriteFailures.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What the builders of the intarsia row kinds share: the start of a row
// (the colours kept for the closing passes, the coded-bed pass), the stitch
// pass of a row without stitches, the carrier-list passes, the closing
// transfer, move and connecting passes, and their messages.
namespace pellok {

// One sub-row of an intarsia knit mode.
struct IntarsiaSubRow {
    int row = 0;
    int kind = 0;  // 81, 181, 182, 91 or 191
    int moveClear = 0;
    int nextMoveClear = 0;
    bool lastRow = false;             // the last row of the compile
    std::span<std::uint8_t> colours;  // the sub-row's colours; moves may be cleared
    std::span<std::uint8_t> raw;      // before the colour substitution; kind 81 changes it
    std::span<const std::uint8_t> substituted;  // after the substitution, before the crossings
    std::span<std::uint8_t> next;               // the next sub-row's colours
    ConnectInputs connect;
};

class IntarsiaRowBuilder {
public:
    // `positions` lives from row to row; the rows of kinds 181 and 182 share it.
    IntarsiaRowBuilder(CCntEngine& engine, const JacquardInputs& inputs,
                       const ProgramMessages& messages, const WriteFailures& failures,
                       intarsia::PositionList& positions);

protected:
    using Row = std::vector<std::uint8_t>;

    // Reads the sub-row's carriers and makes its first passes.
    bool StartRow(const IntarsiaSubRow& subRow);
    // Reads the sub-row's width, needle step and carriers.
    void ReadRow(const IntarsiaSubRow& subRow);
    // A colour whose action has a stitch code on either bed.
    bool IsStitch(std::uint8_t colour) const;
    // Whether a needle below `viewNeedles` without a carrier holds a stitch.
    bool StitchWithoutCarrier(std::span<const std::uint8_t> colours, int viewNeedles) const;
    bool HasStitches(std::span<const std::uint8_t> colours) const;
    bool StitchPassWithoutCarrier(const IntarsiaSubRow& subRow, const MessagePair& yarnError);
    bool HasPendingSystems() const;
    bool Write() const;
    // A carrier byte and a position entry hold carriers in four bits.
    bool CarriersFit(int row, std::span<const std::uint8_t> carriers) const;
    // Carrier codes (carrier x 16 + doubling carrier) of the row's carriers;
    // nothing after the message when one is refused.
    std::optional<std::vector<std::uint8_t>> AreaCarrierCodes(
        const IntarsiaSubRow& subRow, std::span<const std::uint8_t> carriers);
    bool KnitCarrierList(const IntarsiaSubRow& subRow, std::span<const std::uint8_t> carriers,
                         std::span<const std::uint8_t> plan, const MessagePair& yarnError);
    // The pass of one carrier's area; `tagB` names the system the row asks for.
    bool KnitArea(int row, std::uint8_t code, std::span<const std::uint8_t> area,
                  std::uint8_t tagB);
    // The transfer and move passes of `colours`.
    bool TransferPasses(const IntarsiaSubRow& subRow, std::span<const std::uint8_t> planRow,
                        std::span<const std::uint8_t> colours);
    // The transfer, move and connecting passes of `colours`.
    bool EndPasses(const IntarsiaSubRow& subRow, std::span<const std::uint8_t> planRow,
                   std::span<const std::uint8_t> colours, std::span<const std::uint8_t> next);
    bool PositionFault(int row, intarsia::PositionList::Fault fault) const;
    bool YarnError(int row, const MessagePair& message) const;
    std::uint8_t SideOf(int carrier) const;

    CCntEngine& m_engine;
    CompileState& m_state;
    JacquardInputs m_inputs;
    const ProgramMessages& m_messages;
    const WriteFailures& m_failures;
    intarsia::PositionList& m_positions;

    int m_width = 0;
    int m_step = 1;     // needles between the stitches of one bed
    Row m_saved;        // what the closing passes finish
    Row m_intarsiaRow;  // the carrier of each needle
    // The runs of m_intarsiaRow, read for kinds 81 and 181 alone, and the
    // carriers they were read from.
    std::vector<intarsia::CarrierRun> m_carrierRuns;
    Row m_carrierRunsRow;
};

}  // namespace pellok
