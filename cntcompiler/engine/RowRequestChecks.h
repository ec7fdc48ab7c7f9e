#pragma once

#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/OptionColumns.h"
#include "cntcompiler/engine/OptionLookups.h"
#include "cntcompiler/engine/PatLineList.h"

#include <cstdint>
#include <span>

// Whether a new line may join the systems already placed in the pending
// pass: racking, transfers beside knitting, system arrangement and needle
// clashes. System k is entry k of the row request; "the current row" is the
// bitmap row being compiled. Each racked test keeps its own sign of the shift
// between the beds, as the callers expect it.
namespace pellok {

class RowRequestChecks {
public:
    RowRequestChecks(const CompileState& state, const OptionLookups& lookups, PatLineList& lines);

    // Whether system 2 (for 2, else system 1) selects on both beds or transfers.
    bool IsSystemBlocked(int system) const;

    // Whether a line of the current row, placed into `system` (2 or 3), racks
    // like the systems below it.
    bool CanShareRacking(int system, bool ignoreRowRacking, bool strict) const;

    // Whether a line needing `rackCode` fits beside systems 1..`highestSystem` (1 or 2).
    bool CanShareRackCode(int highestSystem, int rackCode, int width) const;

    // Whether systems `system`..1 (2 or 1) are free of clashes between their
    // front and back selections racked by `rackCode`: odd codes shift by
    // +(16 - code) / 2, even ones by -(16 - code) / 2.
    bool RackCodeClashFree(int system, int rackCode, int width) const;

    // Whether the chosen half of `system` (1 to 3) does not transfer; always
    // true without FBTRANSFER.
    bool HalfFreeOfTransfer(int system, bool back) const;

    // Whether systems 1 and 2 (other than `system`) may share the pass with a
    // knitting or transferring line; always true with KNITTRANSFER.
    bool KnitTransferAllowed(int system, bool transfer) const;

    // For a transfer line placed into `system` (2 or 3): whether the systems
    // below it are free of needle clashes, shifted by +n for racking direction
    // 0. Clears in the stored lines of the tested systems every code their
    // masks do not select.
    bool TransferClashFree(int system, bool flagA, bool flagB, int width);

    // Whether the pending page stays free of needle clashes when a line joins
    // `system` (1 to 3); the racked test shifts by +n for racking direction 1.
    bool PageClashFree(int width, int system) const;

    // Whether the row of a placed system, or the current row, is exempt from
    // the clash tests.
    bool AnyRowExempt() const;

    // Whether the systems other than `system` have the current row's
    // arrangement value.
    bool SameArrangementAsOthers(int system) const;

    // Whether the systems below `system` (2 or 3) do not rack.
    bool LowerSystemsUnracked(int system) const;

    // Whether the line meets itself at the current row's racking, shifted by
    // -n for racking direction 1: a code of mask A at one needle and a code of
    // mask B at the needle it faces.
    bool LineClashesWithItself(std::span<const std::uint8_t> line, int width, std::uint16_t maskA,
                               std::uint16_t maskB) const;

private:
    struct Racking {
        std::uint8_t direction = 0;
        std::uint8_t needles = 0;
        std::uint8_t plus = 0;
        bool operator==(const Racking&) const = default;
    };

    const tagCntSystemEntry& System(int system) const { return m_state.rowRequest.System(system); }
    // The option values of `row` that the checks compare, inline: each
    // check of a line reads them for the systems below it.
    Racking RackingAt(int row) const {
        return {RackingDirection(row), m_lookups.GetRackingNeedles(row), RackingPlus(row)};
    }
    std::uint8_t RackingDirection(int row) const {
        return m_lookups.Value(optioncolumn::RackingDirection, row, overridebyte::RackingDirection);
    }
    std::uint8_t RackingPlus(int row) const {
        return m_lookups.Value(optioncolumn::RackingPlus, row, overridebyte::RackingPlus);
    }
    bool IsExempt(int row) const {
        return m_lookups.Value(optioncolumn::ClashExempt, row, overridebyte::ClashExempt) == 1;
    }
    std::uint8_t Arrangement(int row) const {
        return m_lookups.Value(optioncolumn::Arrangement, row, overridebyte::SystemArrangement);
    }
    bool OverlapsOnOneLine(int system) const;
    // Whether a back code of `backMask` meets, `shift` needles on, a front
    // code of `frontMask` in the system's two lines.
    bool BackMeetsFront(const tagCntSystemEntry& entry, std::uint16_t backMask,
                        std::uint16_t frontMask, int shift, int width) const;

    const CompileState& m_state;
    const OptionLookups& m_lookups;
    PatLineList& m_lines;
};

}  // namespace pellok
