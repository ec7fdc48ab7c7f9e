#pragma once

#include <array>
#include <cstdint>

// The yarn carriers of a glove being drawn: for yarns 1 to 8, in each of the
// two carrier groups, the column the carrier stands at and its state: 0 out
// of work, 1 or 2 in work, the value saying to which side it travels next.
namespace velmar {

// Which carrier groups a row moves: bit 0 group 1, bit 1 group 2.
enum GlovesGroups : int { NoGroup = 0, Group1 = 1, Group2 = 2, BothGroups = 3 };

class GlovesCarriers {
public:
    static constexpr int kYarns = 8;

    // 0 for a yarn outside 1 to 8 or a group other than 1 or 2.
    std::uint8_t State(std::uint8_t yarn, int group) const;
    std::uint16_t Position(std::uint8_t yarn, int group) const;
    // Nothing for a yarn outside 1 to 8.
    void SetState(std::uint8_t yarn, int groups, std::uint8_t state);

    // The bookkeeping of one row whose stitches span the columns first to
    // last: each moved group in state 1 turns to 2 and stands at `last`, in
    // state 2 turns to 1 and stands at `first`. Gives the state before the
    // move, of group 2 when it moves, else of group 1.
    std::uint8_t Move(std::uint8_t yarn, int groups, std::uint16_t first, std::uint16_t last);

private:
    struct Carrier {
        std::uint16_t position = 0;
        std::uint8_t state = 0;
    };
    using Table = std::array<Carrier, kYarns>;

    static bool HasYarn(std::uint8_t yarn) { return yarn >= 1 && yarn <= kYarns; }
    const Carrier* Find(std::uint8_t yarn, int group) const;

    std::array<Table, 2> m_groups{};
};

}  // namespace velmar
