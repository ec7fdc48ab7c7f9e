#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// The state of one needle position of the knitting simulation on both beds.
// Bed 0 is the front bed; any other bed number means the back bed.
namespace velmar {

// The bits of tagSimulateNeedle::Flags, as the display names them. Where a
// pair exists, the front bed's bit comes first unless the name says Back.
enum SimulateFlag : int {
    FlagYarnEnd = 0,    // the last needle a carrier worked in this line
    FlagYarnStart = 1,  // the first needle a carrier worked in this line
    FlagSuspiciousBack = 2,
    FlagSuspiciousFront = 3,
    FlagTransferSourceBack = 4,
    FlagTransferToBack = 5,   // target on the back bed, the loop came from the front
    FlagTransferToFront = 6,  // target on the front bed, the loop came from the back
    FlagTransferSourceFront = 7,
    FlagOldLoopFront = 8,
    FlagOldLoopBack = 9,
    FlagKickFront = 10,
    FlagKickBack = 11,
    FlagYarnConflictFront = 12,
    FlagYarnConflictBack = 13,
    FlagBadPin = 14,           // a carrier stops on a needle holding a new loop
    FlagBadPinOnOldLoop = 15,  // the same while the front bed holds an old loop there
    FlagTransferConflictFront = 16,
    FlagTransferConflictBack = 17,
    FlagAllKnitConflictFront = 18,
    FlagAllKnitConflictBack = 19,
    FlagOverlapFront = 20,
    FlagOverlapBack = 21,
    FlagTuckNoYarnFront = 22,
    FlagTuckNoYarnBack = 23,
    FlagFall = 24,
    FlagAddedFront = 25,
    FlagAddedBack = 26,
};

// Loop codes of one bed.
enum SimulateLoop : int {
    LoopEmpty = 0,
    LoopKnit = 1,
    LoopTuck = 2,
    LoopPick = 4,
    LoopKnitNoYarn = 5,
};

// The link word of a loop: the next stitch the same yarn made in the pass.
inline constexpr std::uint16_t LinkValid = 0x8000;
inline constexpr int LinkBedShift = 14;
inline constexpr std::uint16_t LinkDescending = 0x2000;
inline constexpr std::uint16_t LinkPositionMask = 0x0FFF;

// The beds as the needles' loops, flags and links take them: any bed but
// the front one is the back.
inline constexpr int FrontBedIndex = 0;
inline constexpr int BackBedIndex = 1;

constexpr int BedIndex(int bed) {
    return bed != 0 ? 1 : 0;
}

// The link word that names the stitch at `position` of `bed`.
constexpr std::uint16_t LinkWord(int bed, int position, bool descending) {
    return static_cast<std::uint16_t>(LinkValid | BedIndex(bed) << LinkBedShift |
                                      (descending ? LinkDescending : 0) |
                                      (position & LinkPositionMask));
}

// The bit of `bed` in a pair whose front bit is `frontBit` and back bit the next.
constexpr int BedFlag(int frontBit, int bed) {
    return frontBit + BedIndex(bed);
}

// The old-loop flag of `bed`.
constexpr int OldLoopFlag(int bed) {
    return bed != 0 ? FlagOldLoopBack : FlagOldLoopFront;
}

constexpr std::uint32_t WithFlag(std::uint32_t flags, int bit, bool on) {
    return on ? flags | 1u << bit : flags & ~(1u << bit);
}

// The loop code of `bed` in a needle's loop byte: the high nibble is the
// front bed's, the low nibble the back bed's.
constexpr int LoopCode(std::uint8_t loops, int bed) {
    return bed != 0 ? loops & 0x0F : loops >> 4;
}

constexpr std::uint8_t WithLoopCode(std::uint8_t loops, int bed, int code) {
    const auto nibble = static_cast<std::uint8_t>(code & 0x0F);
    return bed != 0 ? static_cast<std::uint8_t>((loops & 0xF0) | nibble)
                    : static_cast<std::uint8_t>((loops & 0x0F) | nibble << 4);
}

// Codes 1, 2 and 4 hold a loop; every other code is gone when a line closes.
constexpr bool HoldingCode(int code) {
    return code == LoopKnit || code == LoopTuck || code == LoopPick;
}

struct tagSimulateNeedle {
    std::uint32_t Yarns = 0;      // carriers that worked this position in the current line
    std::uint32_t StopYarns = 0;  // carriers that ever stopped here on a new loop
    std::uint8_t Loops = 0;       // high nibble front bed, low nibble back bed
    std::uint32_t Flags = 0;
    std::uint16_t FrontLink = 0;
    std::uint16_t BackLink = 0;
    std::uint32_t FrontStitchNo = 0;
    std::uint32_t BackStitchNo = 0;

    bool TestFlag(int bit) const { return (Flags >> bit & 1u) != 0; }
    bool TestAnyFlag(std::initializer_list<int> bits) const {
        return std::any_of(bits.begin(), bits.end(), [this](int bit) { return TestFlag(bit); });
    }
    void SetFlag(int bit, bool on = true) { Flags = WithFlag(Flags, bit, on); }

    bool HasOldLoop(int bed) const { return TestFlag(OldLoopFlag(bed)); }
    int GetLoop(int bed) const { return LoopCode(Loops, bed); }
    // Clears the bed's old-loop flag; the other bed keeps its code and flag.
    void SetLoop(int bed, int code) {
        SetFlag(OldLoopFlag(bed), false);
        Loops = WithLoopCode(Loops, bed, code);
    }
    // The bed's old-loop flag, loop code, link word and stitch number.
    void ClearLoop(int bed) {
        SetLoop(bed, LoopEmpty);
        SetLink(bed, 0);
        SetStitchNo(bed, 0);
    }
    bool HoldsLoop(int bed) const { return HoldingCode(GetLoop(bed)); }

    std::uint32_t GetStitchNo(int bed) const { return bed != 0 ? BackStitchNo : FrontStitchNo; }
    void SetStitchNo(int bed, std::uint32_t n) { (bed != 0 ? BackStitchNo : FrontStitchNo) = n; }
    std::uint16_t GetLink(int bed) const { return bed != 0 ? BackLink : FrontLink; }
    void SetLink(int bed, std::uint16_t word) { (bed != 0 ? BackLink : FrontLink) = word; }

    friend bool operator==(const tagSimulateNeedle&, const tagSimulateNeedle&) = default;
};

}  // namespace velmar
