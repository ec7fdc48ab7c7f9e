#pragma once

#include <array>
#include <cstdint>

// What every colour index of the pattern does: one ten-byte entry per colour.
namespace pellok {

struct tagCntColorAction {
    std::uint8_t codedBed =
        0;  // bed half of the colour's own code in a coded line: 1 front, 2 back
    std::uint8_t frontAction = 0;  // 0 none, 1 knit, 3..8 the other stitch codes
    std::uint8_t backAction = 0;
    std::uint8_t transferBed = 0;  // 1 front, 2 back, 0 no transfer
    std::uint8_t moveBed = 0;      // bed of the racked move: 1 front, 2 back
    std::uint8_t rackCode =
        0;  // 0 none, 15 transfer without racking, 1..14 (16 - code) / 2 needles
    std::uint8_t rackSide = 0;   // 'L', 'R', 1 for the cable colours
    std::uint8_t rackKind = 0;   // 2 front-knit, 1 back-knit colours with a move of their own
    std::uint8_t passGroup = 0;  // 1, 2, 3 plain knit front, back, both
    std::uint8_t isStitch = 0;   // 1 for an ordinary stitch

    bool operator==(const tagCntColorAction&) const = default;
};
static_assert(sizeof(tagCntColorAction) == 10);

using ColourActionTable = std::array<tagCntColorAction, 256>;

// The bed values of a colour action's bed fields.
inline constexpr std::uint8_t FrontBed = 1;
inline constexpr std::uint8_t BackBed = 2;

// Whether a bed's stitch action knits (1) or tucks (4).
inline constexpr bool KnitsOrTucks(std::uint8_t action) {
    return action == 1 || action == 4;
}

// The colours of a cable crossing's runs, in pairs; the crossing turns them
// into racked-move colours before a row is built.
inline constexpr std::array<std::uint8_t, 10> CableColours{18, 19, 28, 29, 38, 39, 48, 49, 58, 59};

// The table for this compile; `tuckConnection` puts the tuck colours into
// the plain knit pass groups.
ColourActionTable InitColorActions(bool tuckConnection);

}  // namespace pellok
