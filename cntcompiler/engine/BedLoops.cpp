#include "cntcompiler/engine/BedLoops.h"

#include "platform/support/ByteRuns.h"

#include <cstddef>

namespace pellok {
namespace {

// How many needles a racked move of `action` takes a loop, to the right
// when positive; `reversed` counts the move the other way.
int MoveOffset(const tagCntColorAction& action, bool reversed) {
    int side = 0;
    if (action.rackSide == 'L') {
        side = -1;
    } else if (action.rackSide == 'R') {
        side = 1;
    }
    return (16 - action.rackCode) / 2 * (reversed ? -side : side);
}

// The loops a stitch made without yarn drops off the needle; 0 for others.
std::uint8_t DroppedLoops(std::uint8_t colour) {
    switch (colour) {
        case 15:
            return FrontLoop;
        case 17:
            return BackLoop;
        case 249:
            return BothLoops;
        default:
            return 0;
    }
}

}  // namespace

LoopCarry::LoopCarry(const ColourActionTable& actions) {
    for (std::size_t colour = 0; colour < m_effects.size(); ++colour) {
        m_effects[colour] = EffectOf(static_cast<std::uint8_t>(colour), actions[colour]);
    }
}

LoopCarry::Effect LoopCarry::EffectOf(std::uint8_t colour, const tagCntColorAction& action) {
    Effect effect;
    if (const std::uint8_t dropped = DroppedLoops(colour); dropped != 0) {
        effect.kept = 0;
        effect.fromState = static_cast<std::uint8_t>(~dropped);
        return effect;
    }
    const std::uint8_t group = action.passGroup;
    if (group < 4) {
        effect.added = group;
    }
    const auto move = [&](std::uint8_t loop, bool reversed) {
        effect.moved = loop;
        effect.moveOffset = MoveOffset(action, reversed);
    };
    if (action.rackSide == 0) {
        if (group == 4 || group == 7) {
            effect.kept = 0;
            effect.added = BackLoop;
        } else if (group == 5 || group == 6) {
            effect.kept = 0;
            effect.added = FrontLoop;
        }
    } else if (group == 4 || group == 7 || group == 11) {
        move(BackLoop, false);
    } else if (group == 5 || group == 6) {
        move(FrontLoop, false);
    } else if (group == 10) {
        move(FrontLoop, true);
    }
    if (group == targetbed::Keep) {
        effect.fromState = 0xFF;
    }
    return effect;
}

void LoopCarry::Carry(std::span<const std::uint8_t> row, std::span<const std::uint8_t> before,
                      std::span<std::uint8_t> after) const {
    const auto width = static_cast<std::ptrdiff_t>(row.size());
    // The needle's loops after the row, from those marked on it so far.
    const auto carried = [](std::uint8_t next, std::uint8_t state, const Effect& effect) {
        return static_cast<std::uint8_t>((next & effect.kept) | effect.added |
                                         (state & effect.fromState));
    };
    // A row holds long runs of one colour: a run whose colour moves no loop
    // is carried in one loop without a branch.
    for (std::size_t run = 0; run < row.size();) {
        const std::size_t end = platform::runEnd(row, run);
        const std::uint8_t colour = row[run];
        if (colour != 0 && m_effects[colour].moved == 0) {
            const Effect effect = m_effects[colour];
            for (std::size_t i = run; i < end; ++i) {
                after[i] = carried(after[i], before[i], effect);
            }
            run = end;
            continue;
        }
        for (std::size_t i = run; i < end; ++i) {
            // An empty needle reads its loops as the plain knit colour 0 to 3.
            const Effect& effect = m_effects[colour != 0 ? colour : before[i]];
            after[i] = carried(after[i], before[i], effect);
            const std::ptrdiff_t landing = static_cast<std::ptrdiff_t>(i) + effect.moveOffset;
            if (effect.moved != 0 && landing >= 0 && landing < width) {
                after[static_cast<std::size_t>(landing)] |= effect.moved;
            }
        }
        run = end;
    }
}

}  // namespace pellok
