#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/StollStatus.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>

// On which pages the carriers come in: a carrier brought in on an odd page
// (one to the right) starts at the left end of the bed, one brought in on an
// even page at the right end.
namespace compile::stoll {

// The carriers brought in on the odd and on the even pages (1-based).
struct CarrierEntries {
    std::uint32_t oddPages = 0;
    std::uint32_t evenPages = 0;
};

VEK_EXPORT CarrierEntries CarrierEntriesOf(std::span<const tagCntDataPage2> pages);

// Throws `failure`, naming the carrier, when a carrier comes in on both odd
// and even pages: it cannot start at either end of the bed.
VEK_EXPORT void RequireOneEntrySide(const CarrierEntries& entries, StollStatus failure);

}  // namespace compile::stoll
