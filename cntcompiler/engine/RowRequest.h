#pragma once

#include "cntformat/CntRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

// The carriage pass being planned: what each knitting system selects, with
// which codes and carriers, until the page writer turns it into a CNT page.
namespace pellok {

// A row or line number as a 16-bit field of the row request holds it: cut
// to 0..65535, so that a number beyond the field never names another row.
inline std::uint16_t SaturatedWord(int value) {
    return static_cast<std::uint16_t>(
        std::clamp(value, 0, static_cast<int>(std::numeric_limits<std::uint16_t>::max())));
}

struct tagCntSystemEntry {
    std::uint8_t backAltKind = 0;    // variant 0..5 of the back bed's alternative action
    std::uint8_t backState = 0;      // 0 none, 1 knit, 2 or 3 transfer
    std::uint16_t backAltMask = 0;   // bit c: PAT code c takes the alternative action
    std::uint16_t backKnitMask = 0;  // bit c: PAT code c knits
    std::uint16_t backLine = 0;      // 1-based PAT line, 0 none
    std::uint8_t carrierMask = 0;    // bit c - 1: carrier c knits in this system
    std::uint8_t frontAltKind = 0;
    std::uint8_t frontState = 0;
    std::uint16_t frontAltMask = 0;
    std::uint16_t frontKnitMask = 0;
    std::uint16_t frontLine = 0;  // 0: the system is free
    std::uint16_t shownRow = 0;   // knit-canvas row without the hidden rows
    std::uint16_t sourceRow = 0;  // option-bitmap row of the system's values
};

inline constexpr std::uint16_t NoSourceRow = 0xFFFF;
inline constexpr std::uint8_t PassMarkNone = 0x80;
inline constexpr std::uint8_t PassMarkSet = 0x81;
inline constexpr std::size_t YarnStopBytes = 40;

struct tagCntRowRequest {
    std::array<tagCntSystemEntry, 4> systems{};  // systems 1 to 4; the fourth is never filled
    std::uint8_t passRack = 0;                   // racking code of the pass
    std::array<std::uint8_t, 3> systemRack{};
    std::uint8_t intarsiaMark = PassMarkNone;  // PassMarkSet: yarnStops hold this pass's stops
    std::uint8_t bothBedsMark = PassMarkNone;
    std::uint16_t cycleFirstPage = 0;
    std::uint8_t cycleCount = 0;
    std::uint16_t cycle2FirstPage = 0;
    std::uint8_t cycle2Count = 0;
    std::array<std::uint8_t, YarnStopBytes> yarnStops{};  // kept from pass to pass
    std::array<std::uint8_t, 3> systemTagA{};
    std::uint8_t fillerPassMark = 0;
    std::array<std::uint8_t, 3> noRacking{};
    std::array<std::uint8_t, 3> systemTagB{};

    tagCntSystemEntry& System(int system) {
        return systems.at(static_cast<std::size_t>(system - 1));
    }
    const tagCntSystemEntry& System(int system) const {
        return systems.at(static_cast<std::size_t>(system - 1));
    }
};

// Empties the request for the next pass of `currentRow`: the three used
// systems name that row, the fourth keeps its rows, and the yarn stops stay.
void NextRowRequest(tagCntRowRequest& request, int currentRow, int hiddenRows);

// Clears the page image for the next page; the fields at bytes 97, 102,
// 103, 104 and 125 keep their values (104 carries over from page to page).
void ResetPageImage(cntfile::tagPellokCntPage& page);

}  // namespace pellok
