#pragma once

#include "flatmachine/simulation/CompactNeedles.h"
#include "flatmachine/simulation/SimulateNeedle.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmar {

// A carrier position that is not given.
inline constexpr std::int16_t NoPosition = -100;
inline constexpr int SimulateCarriers = 8;

// Bits of tagSimulateKnitLine::LineFlags.
enum SimulateLineFlag : int {
    LineTransferred = 0,  // the line transferred loops
    LineFacingKnit = 1,   // the line knitted on both beds at facing needles
    LineNoStatistics = 2,
};

// Needles [first, first + needles.size()) of a line of `count` needles.
struct LineNeedles {
    int first = 0;
    int count = 0;
    std::vector<tagSimulateNeedle> needles;

    const tagSimulateNeedle& At(int position) const {
        return needles[static_cast<std::size_t>(position - first)];
    }
};

// One replayed row pass (a line): the page's values and a snapshot of every
// needle as it stood when the pass closed.
struct tagSimulateKnitLine {
    std::uint16_t SystemWord = 0;  // Word4 of the last non-empty system
    std::uint16_t Row = 0;         // 1-based page number; odd: positions swept upward
    std::uint16_t FrontPatRow = 0;
    std::uint16_t BackPatRow = 0;
    std::uint8_t System = 0;
    std::uint8_t Racking = 0;              // bit 7 left, bits 5-6 quarter code, bits 0-4 distance
    std::array<std::uint8_t, 2> Stitch{};  // the system's stitch, twice
    std::uint8_t Speed = 0;
    std::uint8_t Roll = 0;
    std::uint8_t SubRoll = 0;
    std::uint8_t RollSwitch = 0;
    std::uint8_t Intarsia = 0;
    std::uint8_t StopGrade = 0;
    std::uint8_t TransferExempt = 0;
    std::uint32_t NoStartStop = 0;
    std::uint32_t NoEndStop = 0;
    std::uint16_t Byte85 = 0;
    std::uint16_t Byte99 = 0;
    std::int16_t BackShift = 0;
    std::int16_t FrontShift = 0;
    std::uint16_t LineFlags = 0;
    std::uint16_t NeedleCount = 0;
    std::array<std::int16_t, SimulateCarriers> StartStop{};
    std::array<std::int16_t, SimulateCarriers> EndStop{};

    // Drops the needles, sets Row, zeroes every other field but StartStop
    // and sets EndStop to NoPosition.
    void Init(std::uint16_t row);

    void SetRacking(int left, int quarter, int distance);
    // 1 when racked to the left, else 2.
    int IsRackLeft() const { return (Racking & 0x80) != 0 ? 1 : 2; }
    int GetQuarter() const { return Racking >> 5 & 3; }
    int GetRackDistance() const { return Racking & 31; }
    bool IsQuarterOne() const { return GetQuarter() == 1; }
    // "L3+", "R0": side and distance, then "*", "+" or "-" for quarter codes 1 to 3.
    QString GetRackingText() const;

    void SetSystem(int system, std::uint16_t word, std::uint16_t frontRow, std::uint16_t backRow);
    // FrontShift for a non-zero selector, BackShift for 0.
    void SetShift(int selector, std::int16_t value);
    std::int16_t GetShift(int selector) const { return selector != 0 ? FrontShift : BackShift; }
    void SetLineFlag(int bit, bool on = true);
    bool TestLineFlag(int bit) const { return (LineFlags >> bit & 1u) != 0; }
    bool IsTransferExempt() const { return TransferExempt == 1; }

    // Keeps a copy of `source` as the line's needles.
    void CopyNeedles(std::span<const tagSimulateNeedle> source);
    void CopyNeedles(const NeedleColumns& source);
    // The needles as they stood when the line closed, NeedleCount of them.
    std::vector<tagSimulateNeedle> Needles() const { return m_needles.Unpack(); }
    // Needles [first, last) of them, cut to the line's needles.
    LineNeedles Needles(int first, int last) const;
    // See CompactNeedles::LinkReach.
    int LinkReach() const { return m_needles.LinkReach(); }
    std::size_t HeldNeedleBytes() const { return m_needles.HeldBytes(); }

private:
    CompactNeedles m_needles;
};

}  // namespace velmar
