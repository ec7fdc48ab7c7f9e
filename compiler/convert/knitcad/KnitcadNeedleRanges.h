#pragma once

#include "compiler/convert/knitcad/KnitcadDesign.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <optional>
#include <vector>

// The needle ranges of a design row along which carriers move.
namespace compile {

struct KnitcadNeedleRange {
    std::uint16_t left = 0;
    std::uint16_t right = 0;

    // Where a carriage moving right (or left) ends and starts the range.
    std::uint16_t End(bool movingRight) const { return movingRight ? right : left; }
    std::uint16_t Start(bool movingRight) const { return movingRight ? left : right; }
};

// The ranges of PAT line `line` (a design row from 1; 0 has none), left to
// right, one per pair of marker needles (values 100 and 101), needles from
// 1. Without a marker pair and with `wholeRowWithoutMarkers`, the row's
// first to last non-zero needle, its left end one needle further left.
// None when the line lies beyond the design.
VEK_EXPORT std::optional<std::vector<KnitcadNeedleRange>> KnitcadNeedleRangesOf(
    const KnitcadDesign& design, std::uint16_t line, bool wholeRowWithoutMarkers);

}  // namespace compile
