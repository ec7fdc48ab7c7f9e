#pragma once

#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

namespace compile {

// One density range of a system, `from` <= `to`.
struct tagScopeRange {
    int from = 0;
    int to = 0;
    std::uint16_t value = 0;

    friend bool operator==(const tagScopeRange&, const tagScopeRange&) = default;
};

// Fits a system's density ranges, ordered by their first needle, to its
// needle span [first, last] so that every needle of the span has a density:
// a gap wider than `gapLimit` gets the default density, from the range on
// its side that has it or from a range of its own; a narrower gap goes to the
// range behind it on odd pages and to the one after it on even pages. An
// empty span (first > last) leaves the ranges as they are.
VEK_EXPORT std::vector<tagScopeRange> FitScopeRanges(const std::vector<tagScopeRange>& ranges,
                                                     int first, int last,
                                                     std::uint16_t defaultValue, int gapLimit,
                                                     bool evenPage);

}  // namespace compile
