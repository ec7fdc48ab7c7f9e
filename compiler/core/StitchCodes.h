#pragma once

// How the pass dispatchers number the colours of a pass into needle codes:
// colours 1 to 3 keep their own code and the knit-mark colours 15; the
// others take the free codes 4 to 10 in turn, then a shared code.

#include "compiler/assist/ColorAction.h"
#include "compiler/errors/CompileException.h"

#include <array>
#include <cstdint>

namespace compile {

inline constexpr std::uint8_t Unnumbered = 0xFF;
inline constexpr std::uint8_t FirstFreeCode = 4;
inline constexpr std::uint8_t LastFreeCode = 10;
inline constexpr std::uint8_t KnitMarkCode = 15;
inline constexpr std::array<std::uint8_t, 3> KnitMarkColours{16, 242, 255};

// The code of each colour before numbering: colours 0 to 3 their own,
// the knit-mark colours 15, the rest unnumbered.
inline std::array<std::uint8_t, 256> FixedStitchCodes() {
    std::array<std::uint8_t, 256> codes{};
    codes.fill(Unnumbered);
    for (std::uint8_t colour = 0; colour <= 3; ++colour) {
        codes[colour] = colour;
    }
    for (const std::uint8_t colour : KnitMarkColours) {
        codes[colour] = KnitMarkCode;
    }
    return codes;
}

// Colour-action columns 0 to 8: what a code does on the machine.
inline bool ActsAlike(const tagColorAction& a, const tagColorAction& b) {
    tagColorAction first = a;
    tagColorAction second = b;
    first.actionFlag = 0;
    second.actionFlag = 0;
    return first == second;
}

// The shared code of a colour by its back stitch: 13 or 14 (the odd pair),
// 11 or 12 (the even pair of the split numbering).
inline std::uint8_t SharedCode(const tagColorAction& action, bool evenPair) {
    const std::uint8_t base = evenPair ? 11 : 13;
    return static_cast<std::uint8_t>(action.backCode == 0 ? base : base + 1);
}

// Hands out the free codes 4 to 10, then the shared codes the caller names.
// A shared code is given only to colours that act alike, so that no needle
// takes another colour's stitches; else 49 names the row.
class StitchCodeCounter {
public:
    static constexpr std::uint32_t ErrorColors = 49;

    StitchCodeCounter(const ColorActionTable& actions, int userRow)
        : m_actions(actions), m_userRow(userRow) {
        m_sharedBy.fill(-1);
    }

    std::uint8_t Next(std::uint8_t colour, std::uint8_t sharedCode) {
        if (m_next <= LastFreeCode) {
            return m_next++;
        }
        m_overflow = true;
        int& first = m_sharedBy[sharedCode];
        if (first < 0) {
            first = colour;
        } else if (!ActsAlike(m_actions[static_cast<std::size_t>(first)], m_actions[colour])) {
            throw CCompileException(ErrorColors, {m_userRow});
        }
        return sharedCode;
    }

    bool Overflowed() const { return m_overflow; }

private:
    const ColorActionTable& m_actions;
    int m_userRow;
    std::uint8_t m_next = FirstFreeCode;
    bool m_overflow = false;
    std::array<int, 16> m_sharedBy{};
};

}  // namespace compile
