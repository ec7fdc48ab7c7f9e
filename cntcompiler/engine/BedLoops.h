#pragma once

#include "cntcompiler/engine/ColourActions.h"

#include <array>
#include <cstdint>
#include <span>

// The loops on a needle's two beds, what the next row needs of them, and
// how a row's stitches and moves carry them.
namespace pellok {

// The loops a needle holds, as bits of its bed state.
inline constexpr std::uint8_t FrontLoop = 1;
inline constexpr std::uint8_t BackLoop = 2;
inline constexpr std::uint8_t BothLoops = FrontLoop | BackLoop;

// What the next row needs of each needle's loop.
namespace targetbed {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Front = 1;
inline constexpr std::uint8_t Back = 2;
inline constexpr std::uint8_t Both = 3;
inline constexpr std::uint8_t Keep = 12;
}  // namespace targetbed

// Carries the needles' loops over a row, with what each colour does to
// them worked out once for the compile's colour actions.
class LoopCarry {
public:
    explicit LoopCarry(const ColourActionTable& actions);

    // Where the stitches and moves of `row` leave the loops (`after`, all 0
    // on entry, as long as `row`), from the needles' state `before` it.
    void Carry(std::span<const std::uint8_t> row, std::span<const std::uint8_t> before,
               std::span<std::uint8_t> after) const;

private:
    // What a needle's stitch or move does to its loops: the needle keeps the
    // `kept` loops marked on it so far and gains the `added` ones and those
    // of its state before the row in `fromState`; the `moved` loops land
    // `moveOffset` needles away.
    struct Effect {
        std::uint8_t kept = 0xFF;
        std::uint8_t added = 0;
        std::uint8_t fromState = 0;
        std::uint8_t moved = 0;
        int moveOffset = 0;
    };

    static Effect EffectOf(std::uint8_t colour, const tagCntColorAction& action);

    std::array<Effect, 256> m_effects;
};

}  // namespace pellok
