/*
 * Walks the density ranges in order with `next`, the first needle not yet covered, and has
 * CloseGap settle each hole before the range behind it is appended. Ranges that reach outside the
 * span are not clipped.
 */
#include "compiler/core/StitchScopeFit.h"

#include <algorithm>

namespace compile {
namespace {

// Closes the needles [start, range.from) before `range`; `fitted` holds the
// ranges before it.
void CloseGap(std::vector<tagScopeRange>& fitted, tagScopeRange& range, int start,
              std::uint16_t defaultValue, int gapLimit, bool evenPage) {
    tagScopeRange* previous = fitted.empty() ? nullptr : &fitted.back();
    // The difference is the gap's width: start 5 and from 8 leave needles 5 to 7, which still
    // counts as narrow at a limit of 3.
    if (range.from - start > gapLimit) {
        if (previous != nullptr && previous->value == defaultValue) {
            previous->to = range.from - 1;
        } else if (range.value == defaultValue) {
            range.from = start;
        } else {
            fitted.push_back({.from = start, .to = range.from - 1, .value = defaultValue});
        }
    } else if (!evenPage && previous != nullptr) {
        previous->to = range.from - 1;
    } else {
        // Also taken on odd pages when no range lies before the gap.
        range.from = start;
    }
}

}  // namespace

std::vector<tagScopeRange> FitScopeRanges(const std::vector<tagScopeRange>& ranges, int first,
                                          int last, std::uint16_t defaultValue, int gapLimit,
                                          bool evenPage) {
    if (first > last) {
        return ranges;
    }
    std::vector<tagScopeRange> fitted;
    int next = first;
    for (tagScopeRange range : ranges) {
        if (range.from > next) {
            CloseGap(fitted, range, next, defaultValue, gapLimit, evenPage);
        }
        fitted.push_back(range);
        // A range ending inside an earlier one must not pull `next` back: after 0-9, a range 3-5
        // leaves it at 10.
        next = std::max(next, range.to + 1);
    }
    // The tail gets the default density however narrow it is; with no ranges at all, that is the
    // whole span.
    if (next <= last) {
        if (!fitted.empty() && fitted.back().value == defaultValue) {
            fitted.back().to = last;
        } else {
            fitted.push_back({.from = next, .to = last, .value = defaultValue});
        }
    }
    return fitted;
}

}  // namespace compile
