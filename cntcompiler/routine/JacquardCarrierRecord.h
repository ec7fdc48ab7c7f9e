#pragma once

#include "cntcompiler/engine/CarrierSides.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The carrier records of the jacquard rows, in the carrier file (.YSY) after
// its 16 bytes of carrier sides: record k (from 1) is the 256 bytes at
// 16 + 256 x (k - 1). A record is 32 groups of 8 bytes whose bytes 0 to 3
// and 4 to 7 belong to systems 1 to 4; the bytes of system 4 count for
// nothing. Read in order, each other non-zero byte is a carrier entry
// (jacquard colour x 16 + carrier) until the byte 0x99; after it, a byte of
// two carriers 1 to 8 doubles its first carrier (high nibble) by its second.
namespace pellok {

struct JacquardCarrierEntry {
    static constexpr std::uint8_t BackingColour = 9;

    std::uint8_t system = 1;    // 1 to 3
    std::uint8_t colour = 0;    // the jacquard colour it knits; 9 a backing pass
    std::uint8_t carriers = 0;  // low nibble the carrier, high nibble its doubling carrier or 0

    bool IsBacking() const { return colour == BackingColour; }
    bool operator==(const JacquardCarrierEntry&) const = default;
};

class JacquardCarrierRecord {
public:
    static constexpr std::size_t HeadBytes = 16;
    static constexpr std::size_t RecordBytes = 256;
    static constexpr std::size_t MaxEntries = 30;

    // Why a record gives the rows no carriers.
    enum class Fault {
        None,
        DoubledAcrossSides,  // a carrier is doubled by one standing on the other side
        NoEntry,             // no carrier entry (record 0, an empty record, the marker first)
        TooManyEntries,      // more than MaxEntries carrier entries
        OnlyBacking,         // every entry is a backing entry: no colour to knit
    };

    struct Entries {
        // With Fault::None at least one of them knits a colour.
        std::vector<JacquardCarrierEntry> entries;
        Fault fault = Fault::None;
    };

    // The entries of record `number` of `carrierFile`; bytes beyond the
    // file's end, and every byte of record 0, read 0. `singleSystem` gives
    // every entry system 1; `sides` are the carriers' sides now.
    static Entries Load(std::span<const std::uint8_t> carrierFile, int number, bool singleSystem,
                        const CarrierSideTable& sides);
};

}  // namespace pellok
