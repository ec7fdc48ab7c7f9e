#pragma once

#include "cntcompiler/routine/IntarsiaRowBuilder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Intarsia rows of kind 81: one area pass per carrier of the row, in the
// order the carriage meets them, each carrier doubled as its carrier record
// says and coming in with a tuck on its neighbour's needle. With a safety
// distance an area whose carrier would stop beside a transfer is finished
// at once; the rest wait for the row's closing passes.
namespace pellok {

class IntarsiaAreaRows : public IntarsiaRowBuilder {
public:
    using IntarsiaRowBuilder::IntarsiaRowBuilder;

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const IntarsiaSubRow& subRow);

private:
    bool OrderCarriers(const IntarsiaSubRow& subRow, std::vector<std::uint8_t>& codes);
    bool KnitAreas(const IntarsiaSubRow& subRow, std::span<const std::uint8_t> codes);
    // Whether a needle of the carrier's area row knits or tucks on both beds.
    bool AreaOnBothBeds(std::span<const std::uint8_t> colours, int carrier) const;
    void FillAreaRow(std::span<const std::uint8_t> colours, int carrier);
    // The needle an entry tuck took, and the colour it held before.
    struct PlacedTuck {
        std::size_t needle = 0;
        std::uint8_t before = 0;
    };
    std::optional<PlacedTuck> AddEntryTuck(std::span<const std::uint8_t> colours, int carrier,
                                           bool rightwards);
    // The first needle of the carrier's area from `from` on, in needle steps; 0 for none.
    int FirstAreaNeedle(int carrier, int from) const;
    // The last needle of the carrier's area from `from` down, in needle steps and
    // not below one step; the row's last needle for none.
    int LastAreaNeedle(int carrier, int from) const;
    bool FinishAreaEarly(const IntarsiaSubRow& subRow);

    Row m_area;
    std::size_t m_areaEnd = 0;  // past the last needle of m_area that holds a colour
    Row m_scratch;
};

}  // namespace pellok
