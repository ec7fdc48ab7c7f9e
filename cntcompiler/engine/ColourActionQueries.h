#pragma once

#include "cntcompiler/engine/ColourActions.h"

#include <cstdint>
#include <span>

// The questions the line builders ask about one colour or a pair of colours.
// Only the low 8 bits of a colour argument count.
namespace pellok {

// The kinds of PAT line. The first three group their codes by a table
// column; a bed-change line places its codes as a rack-kind line does.
namespace linekind {
inline constexpr int CodedBed = 0;
inline constexpr int Transfer = 2;
inline constexpr int RackKind = 4;
inline constexpr int BedChange = 5;
}  // namespace linekind

class ColourActionQueries {
public:
    explicit ColourActionQueries(const ColourActionTable& table) : m_table(table) {}

    bool HasAction3(int colour) const;
    bool HasAction8(int colour) const;
    static bool IsCableColour(int colour);

    // Move bed, rack code and rack side all equal, zeros included.
    bool SameMove(int a, int b) const;

    // The three below are false whenever `b` has 0 in the column, whatever `a` holds.
    bool SameCodedBed(int a, int b) const;
    bool SameTransferBed(int a, int b) const;
    bool SameRackKind(int a, int b) const;

    // The grouping of `lineKind` (one of linekind); false for any other kind.
    bool SameLineGroup(int lineKind, int a, int b) const;

    // Whether two different racked colours among the first `count` bytes of
    // the row share a move, a transfer bed or a rack kind.
    bool HasSharedRackMove(std::span<const std::uint8_t> row, int count) const;

private:
    const tagCntColorAction& Action(int colour) const;
    bool IsRacked(int colour) const;

    const ColourActionTable& m_table;
};

}  // namespace pellok
