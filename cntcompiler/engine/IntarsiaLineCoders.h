#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/LineAssignment.h"
#include "cntcompiler/engine/YarnArrangement.h"

#include <cstdint>
#include <span>
#include <vector>

// The line coders of the rows knitted region by region, each region with
// its own carriers: every coder turns the part's colours into one PAT line,
// writes it even when it selects nothing, and hands it to its member of the
// yarn arrangement, whose answer it gives.
//
// Part colours hold one colour per needle, 0 outside the part. A carrier
// byte names two carriers, one per nibble.
namespace pellok {

class IntarsiaLineCoders {
public:
    IntarsiaLineCoders(CompileState& state, LineAssignment& assignment,
                       YarnArrangement& arrangement);

    // A V-neck side with its 40-byte yarn-stop block.
    ArrangeResult BuildStopsLine(std::span<const std::uint8_t> yarnStops, int carrierByte,
                                 std::span<const std::uint8_t> partColours, int width);

    // One intarsia area, knitted by the carriers of `carrierByte`; `tagB`
    // names the system the row asks for.
    ArrangeResult BuildTaggedLine(int carrierByte, std::span<const std::uint8_t> partColours,
                                  int width, std::uint8_t tagB);

    // One pass knitted by every carrier of `carriers`, each where the
    // 40-byte `yarnStops` block says.
    ArrangeResult BuildCarrierListLine(std::span<const std::uint8_t> yarnStops,
                                       std::span<const std::uint8_t> carriers,
                                       std::span<const std::uint8_t> partColours, int width);

    enum class Plan { Stops, Tagged, CarrierList };
    struct CodedLine {
        std::span<const std::uint8_t> line;  // packed, until the next line is coded
        YarnArrangement::IntarsiaCodes codes;
    };
    // The packed line of the plan's codes for the part's acting colours.
    CodedLine CodeLine(Plan plan, std::span<const std::uint8_t> partColours, int width);

private:
    CompileState& m_state;
    LineAssignment& m_assignment;
    YarnArrangement& m_arrangement;
    std::vector<std::uint8_t> m_line;  // storage kept from line to line
};

}  // namespace pellok
