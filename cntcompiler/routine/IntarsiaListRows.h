#pragma once

#include "cntcompiler/routine/IntarsiaRowBuilder.h"

#include <cstdint>
#include <optional>
#include <span>

// Intarsia rows of kind 182: every carrier of the row knits in one pass
// along a list of carrier positions, which consecutive rows share while
// their page has room for them.
namespace pellok {

class IntarsiaListRows : public IntarsiaRowBuilder {
public:
    using IntarsiaRowBuilder::IntarsiaRowBuilder;

    // Builds the sub-row's passes; false after the message of its failure.
    bool Build(const IntarsiaSubRow& subRow);

private:
    // Whether the row starts a list of its own, after writing the pending
    // page where it cannot join it; nothing when that write failed.
    std::optional<bool> SharesNoPage();
    // The row has a carrier, every carrier a side, and all the same; else
    // the message.
    bool CarriersStandTogether(int row, std::span<const std::uint8_t> carriers);
    bool AddPositions(int row, std::span<const std::uint8_t> carriers, bool newList, bool fromLeft);
};

}  // namespace pellok
