/*
 * Scans a design row once from left to right, pairing marker needles into ranges and noting the
 * first and last non-zero needle for rows that yield no pair.
 */
#include "compiler/convert/knitcad/KnitcadNeedleRanges.h"

namespace compile {

namespace {

constexpr std::uint8_t LeftMarker = 100;
constexpr std::uint8_t RightMarker = 101;

}  // namespace

std::optional<std::vector<KnitcadNeedleRange>> KnitcadNeedleRangesOf(const KnitcadDesign& design,
                                                                     std::uint16_t line,
                                                                     bool wholeRowWithoutMarkers) {
    std::vector<KnitcadNeedleRange> ranges;
    if (line == 0) {
        return ranges;
    }
    if (line > design.Rows()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> row = design.Row(line - 1U);
    // Needles count from 1, so 0 stands for none.
    std::uint16_t open = 0;
    std::uint16_t firstUsed = 0;
    std::uint16_t lastUsed = 0;
    for (std::size_t n = 0; n < row.size(); ++n) {
        const auto needle = static_cast<std::uint16_t>(n + 1);
        if (row[n] != 0) {
            firstUsed = firstUsed == 0 ? needle : firstUsed;
            lastUsed = needle;
        }
        if (row[n] != LeftMarker && row[n] != RightMarker) {
            continue;
        }
        // Either marker value opens or closes a range, whichever comes next: markers at needles 3,
        // 8 and 12 give {3, 8}, and the unpaired 12 is dropped.
        if (open != 0) {
            ranges.push_back({open, needle});
            open = 0;
        } else {
            open = needle;
        }
    }
    if (ranges.empty() && wholeRowWithoutMarkers && firstUsed != 0) {
        // Needles 5 to 40 in use give {4, 40}; firstUsed is at least 1 here, so the left end
        // cannot wrap below 0.
        ranges.push_back({static_cast<std::uint16_t>(firstUsed - 1), lastUsed});
    }
    return ranges;
}

}  // namespace compile
