#pragma once

#include "cntcompiler/engine/RowRequest.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The carriers of an intarsia row, as the intarsia view names them needle
// by needle (0 no carrier), and the list of places where each carrier
// enters and leaves its runs of needles.
namespace pellok::intarsia {

inline constexpr std::size_t MaxRowCarriers = 8;
// A carrier travels in four bits of a carrier byte and of a position entry.
inline constexpr int HighestCarrier = 15;

// Carriers 1 to 8: the carrier that doubles each, 0 for none.
using DoublingTable = std::array<std::uint8_t, 8>;

// The doubling carriers of carrier record `record` (from 1; 0 none) of the
// carrier file (.YSY): 256 bytes after its 16 carrier sides for each record,
// bytes beyond the file reading 0. A byte c x 16 + d with c of 1 to 8 and d
// neither 0 nor 9 doubles c by d; the first byte naming c wins.
DoublingTable DoublingCarriers(std::span<const std::uint8_t> carrierFile, int record);

// Needles [begin, end) of a row, all of one carrier (0 for none).
struct CarrierRun {
    int begin = 0;
    int end = 0;
    std::uint8_t carrier = 0;
    bool operator==(const CarrierRun&) const = default;
};

// The row's runs of one carrier from the left into `runs`, whose storage is
// kept from row to row.
void FindCarrierRuns(std::span<const std::uint8_t> intarsiaRow, std::vector<CarrierRun>& runs);

// The row's distinct carriers in the order of their first needle from the
// left, or from the right with `fromRight`; at most MaxRowCarriers.
std::vector<std::uint8_t> RowCarriers(std::span<const std::uint8_t> intarsiaRow, bool fromRight);
// The same from the row's runs.
std::vector<std::uint8_t> RowCarriers(std::span<const CarrierRun> runs, bool fromRight);

// The 20 two-byte entries of a pass's carrier positions: bit 7 set, bit 6
// for the needle where the carrier enters a run, bits 2 to 5 the carrier and
// bits 0 and 1 needle bits 8 and 9; then needle bits 0 to 7. An entry of two
// zero bytes separates the rows or passes that share the list.
class PositionList {
public:
    static constexpr int Entries = static_cast<int>(YarnStopBytes / 2);
    static constexpr int NeedleLimit = 1024;

    enum class Fault {
        None,
        Full,         // more than Entries entries
        NeedleTooFar  // a needle of NeedleLimit or above
    };

    void Clear() { m_bytes.fill(0); }
    // Entry `count` of the list, which then counts one more.
    Fault Add(int& count, bool enter, int carrier, int needle);
    Fault Separate(int& count);

    const std::array<std::uint8_t, YarnStopBytes>& Bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, YarnStopBytes> m_bytes{};
};

// Each run of each carrier of `carriers`, in list order, from the left: a
// run reaches over needles without a carrier to the carrier's last needle
// before another carrier's. Enters each run at its left end with
// `enterAtLeft`, else at its right end.
PositionList::Fault AddCarrierRuns(PositionList& list, int& count,
                                   std::span<const std::uint8_t> intarsiaRow,
                                   std::span<const std::uint8_t> carriers, bool enterAtLeft);

}  // namespace pellok::intarsia
