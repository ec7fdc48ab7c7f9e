/*
 * Answers questions about colours by looking them up in the colour action table. Single-colour
 * queries test one entry, and pair queries compare columns of two entries. HasSharedRackMove
 * builds on both kinds to search a row for clashing racked colours. The queries change nothing, so
 * their order is free.
 */
#include "cntcompiler/engine/ColourActionQueries.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace pellok {

const tagCntColorAction& ColourActionQueries::Action(int colour) const {
    // The mask keeps the index within the table's 256 entries, so 257 reads entry 1 and a negative
    // colour cannot index outside it.
    return m_table[static_cast<std::size_t>(colour & 0xFF)];
}

bool ColourActionQueries::HasAction3(int colour) const {
    const auto& action = Action(colour);
    return action.frontAction == 3 || action.backAction == 3;
}

bool ColourActionQueries::HasAction8(int colour) const {
    const auto& action = Action(colour);
    return action.frontAction == 8 || action.backAction == 8;
}

bool ColourActionQueries::IsCableColour(int colour) {
    return std::ranges::find(CableColours, colour & 0xFF) != CableColours.end();
}

bool ColourActionQueries::SameMove(int a, int b) const {
    const auto& first = Action(a);
    const auto& second = Action(b);
    return first.moveBed == second.moveBed && first.rackCode == second.rackCode &&
           first.rackSide == second.rackSide;
}

bool ColourActionQueries::SameCodedBed(int a, int b) const {
    // Testing only b for 0 is enough, because equality then rules out 0 for a as well.
    const auto bed = Action(b).codedBed;
    return bed != 0 && bed == Action(a).codedBed;
}

bool ColourActionQueries::SameTransferBed(int a, int b) const {
    const auto bed = Action(b).transferBed;
    return bed != 0 && bed == Action(a).transferBed;
}

bool ColourActionQueries::SameRackKind(int a, int b) const {
    const auto kind = Action(b).rackKind;
    return kind != 0 && kind == Action(a).rackKind;
}

bool ColourActionQueries::SameLineGroup(int lineKind, int a, int b) const {
    switch (lineKind) {
        case linekind::CodedBed:
            return SameCodedBed(a, b);
        case linekind::Transfer:
            return SameTransferBed(a, b);
        case linekind::RackKind:
            return SameRackKind(a, b);
        default:
            return false;
    }
}

bool ColourActionQueries::IsRacked(int colour) const {
    const auto& action = Action(colour);
    // All three columns must be set; rack code 15, a transfer without racking, passes this test
    // too.
    return action.moveBed != 0 && action.rackCode != 0 && action.rackSide != 0;
}

bool ColourActionQueries::HasSharedRackMove(std::span<const std::uint8_t> row, int count) const {
    // A negative count becomes 0 and one beyond the row is cut to its size, so the copy below
    // stays within the row.
    const auto used = std::min(static_cast<std::size_t>(std::max(count, 0)), row.size());
    // Repeats of a colour already looked at are cleared so that each colour
    // is compared once.
    std::vector<std::uint8_t> colours(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(used));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int x = colours[i];
        if (!IsRacked(x)) {
            continue;
        }
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const int y = colours[j];
            if (y == x) {
                // In a row 5, 7, 5 the last byte is cleared while the first 5 is compared, so 5 is
                // not taken up again.
                colours[j] = 0;
            } else if (IsRacked(y) &&
                       (SameMove(x, y) || SameTransferBed(x, y) || SameRackKind(x, y))) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace pellok
