#pragma once

#include "cntcompiler/routine/IntarsiaBlocks.h"
#include "cntcompiler/routine/IntarsiaRowBuilder.h"

#include <cstdint>
#include <span>
#include <vector>

// Intarsia rows of kind 181: the row's blocks, group by group, each group
// knitted as pass A and pass B of one page with their link marks.
namespace pellok {

class IntarsiaBlockRows : public IntarsiaRowBuilder {
public:
    using IntarsiaRowBuilder::IntarsiaRowBuilder;

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const IntarsiaSubRow& subRow);

private:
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
};

}  // namespace pellok
