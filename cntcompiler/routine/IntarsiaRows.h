#pragma once

#include "cntcompiler/ProgramMessages.h"
#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/routine/ConnectingPass.h"
#include "cntcompiler/routine/IntarsiaBlocks.h"
#include "cntcompiler/routine/IntarsiaCarriers.h"
#include "cntcompiler/routine/JacquardRows.h"
#include "cntcompiler/routine/WriteFailures.h"

#include <cstdint>
#include <span>
#include <vector>

// The intarsia rows, in which the intarsia view names the carrier of every
// needle: kind 81 knits one area pass per carrier, each carrier coming in
// with a tuck on its neighbour; kind 182 knits every carrier of the row in
// one pass along a list of carrier positions, which rows may share. Both
// make the pass of the colours with a coded bed first and end with the
// transfer, move and connecting passes; with a safety distance kind 81
// finishes an area at once when its carrier would stop beside a transfer.
namespace pellok {

// One sub-row of an intarsia knit mode.
struct IntarsiaSubRow {
    int row = 0;
    int kind = 0;  // 81, 181 or 182
    int moveClear = 0;
    int nextMoveClear = 0;
    bool lastRow = false;             // the last row of the compile
    std::span<std::uint8_t> colours;  // the sub-row's colours; moves may be cleared
    std::span<std::uint8_t> raw;      // before the colour substitution; kind 81 changes it
    std::span<const std::uint8_t> substituted;  // after the substitution, before the crossings
    std::span<std::uint8_t> next;               // the next sub-row's colours
    ConnectInputs connect;
};

class IntarsiaRows {
public:
    IntarsiaRows(CCntEngine& engine, const JacquardInputs& inputs, const ProgramMessages& messages,
                 const WriteFailures& failures);

    static bool IsIntarsia(int knitMode) {
        return knitMode == 81 || knitMode == 181 || knitMode == 182;
    }

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const IntarsiaSubRow& subRow);

private:
    using Row = std::vector<std::uint8_t>;

    bool BuildAreaRow(const IntarsiaSubRow& subRow);
    bool BuildCarrierListRow(const IntarsiaSubRow& subRow);
    bool BuildBlockRow(const IntarsiaSubRow& subRow);
    // The row's carriers stand on one side, which the page then starts from.
    bool BlockCarriersReady(const IntarsiaSubRow& subRow);
    std::vector<intarsia::tagIntarsiaBlock> BlocksOf(int row, bool oddPage) const;
    bool KnitGroup(const IntarsiaSubRow& subRow, const intarsia::IntarsiaBlockPlan& planner,
                   std::span<const intarsia::tagIntarsiaBlock> blocks,
                   const intarsia::GroupMasks& masks);
    intarsia::IntarsiaBlockPlan::ShiftRule ShiftRuleOf(const IntarsiaSubRow& subRow,
                                                       const intarsia::IntarsiaBlockPlan& planner,
                                                       bool passA) const;
    bool RowIsIntarsia(int row) const;
    std::uint8_t PatternColour(int needle, int row) const;
    std::uint8_t IntarsiaValue(int needle, int row) const;

    // Keeps the colours for the closing passes, takes the moves out when the
    // row asks and makes the coded-bed pass.
    bool StartRow(const IntarsiaSubRow& subRow);
    bool HasStitches(std::span<const std::uint8_t> colours) const;
    bool StitchPassWithoutCarrier(const IntarsiaSubRow& subRow, const MessagePair& yarnError);
    bool HasPendingSystems() const;
    bool Write() const;

    // Carrier codes (carrier x 16 + doubling carrier) of the row's carriers;
    // empty after the message when one is refused.
    std::optional<std::vector<std::uint8_t>> AreaCarrierCodes(
        const IntarsiaSubRow& subRow, std::span<const std::uint8_t> carriers);
    bool CarriersFit(int row, std::span<const std::uint8_t> carriers) const;
    void FillAreaRow(std::span<const std::uint8_t> colours, int carrier);
    void AddEntryTuck(std::span<const std::uint8_t> colours, int carrier, bool rightwards);
    bool KnitArea(const IntarsiaSubRow& subRow, std::uint8_t code);
    bool FinishAreaEarly(const IntarsiaSubRow& subRow);

    // The transfer, move and connecting passes of `colours`.
    bool KnitCarrierList(const IntarsiaSubRow& subRow, std::span<const std::uint8_t> carriers,
                         std::span<const std::uint8_t> plan, const MessagePair& yarnError);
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

    int m_width = 0;
    int m_step = 1;  // needles between the stitches of one bed
    Row m_saved;
    Row m_intarsiaRow;
    Row m_area;
    Row m_areaCopy;
    Row m_scratch;
    // Kept from row to row while a page holds the positions of several rows;
    // its count is the writer's, which every page write sets to 0.
    intarsia::PositionList m_positions;
};

}  // namespace pellok
