#pragma once

#include "flatmachine/simulation/KnitReplay.h"

#include <cstdint>
#include <type_traits>

// A hash of everything a replay gives its readers: the load's outcome, the
// conflict and error flags, and every field of every line and of each of
// its needles. Equal replays hash equal on every platform, so a test can
// keep the hash of a replay that was checked and catch any change to it.
namespace velmartest {

class ReplayHash {
public:
    template <typename Value>
    requires std::is_integral_v<Value> || std::is_enum_v<Value>
    void Add(Value value) {
        auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(Value); ++i) {
            m_hash = (m_hash ^ (bits & 0xFF)) * 0x100000001B3ull;
            bits >>= 8;
        }
    }
    template <typename Value, std::size_t N>
    void Add(const std::array<Value, N>& values) {
        for (const Value& value : values) {
            Add(value);
        }
    }

    void Add(const velmar::tagSimulateNeedle& n) {
        Add(n.Yarns);
        Add(n.StopYarns);
        Add(n.Loops);
        Add(n.Flags);
        Add(n.FrontLink);
        Add(n.BackLink);
        Add(n.FrontStitchNo);
        Add(n.BackStitchNo);
    }

    void Add(const velmar::tagSimulateKnitLine& line) {
        Add(line.SystemWord);
        Add(line.Row);
        Add(line.FrontPatRow);
        Add(line.BackPatRow);
        Add(line.System);
        Add(line.Racking);
        Add(line.Stitch);
        Add(line.Speed);
        Add(line.Roll);
        Add(line.SubRoll);
        Add(line.RollSwitch);
        Add(line.Intarsia);
        Add(line.StopGrade);
        Add(line.TransferExempt);
        Add(line.NoStartStop);
        Add(line.NoEndStop);
        Add(line.Byte85);
        Add(line.Byte99);
        Add(line.BackShift);
        Add(line.FrontShift);
        Add(line.LineFlags);
        Add(line.NeedleCount);
        Add(line.StartStop);
        Add(line.EndStop);
        for (const velmar::tagSimulateNeedle& needle : line.Needles()) {
            Add(needle);
        }
    }

    void Add(const velmar::KnitReplay& replay, const velmar::KnitLoadResult& result) {
        Add(result.status);
        Add(result.page);
        Add(replay.ConflictFound());
        Add(replay.ErrorFound());
        Add(replay.NeedleCount());
        Add(replay.Lines().size());
        for (const velmar::tagSimulateKnitLine& line : replay.Lines()) {
            Add(line);
        }
    }

    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

}  // namespace velmartest
