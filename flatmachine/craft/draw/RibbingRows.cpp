/*
 * Rewrites rows of one-byte stitch codes, turning a ribbing line into its single-bed, transfer,
 * move or mask variant. The paired front and back functions only pick the codes of their bed and
 * hand the row to a shared helper, so a change to a helper reaches both beds. Functions with a
 * target write as many codes as both spans hold and leave the rest of the target alone. No state
 * is kept between calls, and SwapRectTransferCodes alone works on a canvas.
 */
#include "flatmachine/craft/draw/RibbingRows.h"

#include "flatmachine/craft/draw/StitchColors.h"

#include <algorithm>

namespace velmar {
namespace {

constexpr std::uint8_t kEmpty = 0;
constexpr std::uint8_t kBoth = 10;
constexpr std::uint8_t kFrontMove = 61;
constexpr std::uint8_t kBackMove = 81;
constexpr std::uint8_t kFrontMoveSwapped = 71;
constexpr std::uint8_t kBackMoveSwapped = 91;

bool IsRibbing(std::uint8_t code) {
    return code == kFrontRibbing || code == kBackRibbing || code == kBoth;
}

// Two of the modes touch nothing but code 10, while OnlyThisBed drops a 10 too, as it compares
// with the single-bed code. For the back bed, 8 10 9 becomes 8 9 9, 0 0 9 or 8 8 9, in the order
// of the cases.
void ToBed(std::span<std::uint8_t> row, RibbingBedMode mode, std::uint8_t bed,
           std::uint8_t otherBed) {
    for (std::uint8_t& code : row) {
        switch (mode) {
            case RibbingBedMode::BothToThisBed:
                code = code == kBoth ? bed : code;
                break;
            case RibbingBedMode::OnlyThisBed:
                code = code == bed ? bed : kEmpty;
                break;
            case RibbingBedMode::BothToOtherBed:
                code = code == kBoth ? otherBed : code;
                break;
        }
    }
}

// The codes of one bed's transfers: `handled` is the bed's ribbing code,
// `kept` the other bed's.
struct TransferCodes {
    std::uint8_t handled;
    std::uint8_t kept;
    std::uint8_t first;
    std::uint8_t second;
};

// Rewrites from left to right, so cells before `i` already hold their final codes. With the front
// codes and `second` off, 8 8 9 8 9 0 8 becomes 21 31 9 21 9 0 31; with it on, the fourth code
// becomes 31 instead.
void TransferWalk(std::span<std::uint8_t> row, const TransferCodes& codes, bool second) {
    const std::uint8_t chosen = second ? codes.second : codes.first;
    const std::size_t size = row.size();
    for (std::size_t i = 0; i < size; ++i) {
        std::uint8_t& code = row[i];
        if (code == codes.kept) {
            continue;
        }
        if (code != codes.handled) {
            code = kEmpty;
        } else if (i + 1 == size) {
            if (size == 1) {
                code = chosen;
            } else {
                // The last cell comes here only unpaired, so its left neighbour is a kept code,
                // the end of a pair or a cleared cell. A front row 8 8 8 thus ends as 21 31 21,
                // but 0 8 as 0 31.
                code = row[i - 1] != kEmpty ? codes.first : codes.second;
            }
        } else if (row[i + 1] == codes.handled) {
            code = codes.first;
            row[i + 1] = codes.second;
            // The second cell of the pair is done; visited again, it would match neither `kept`
            // nor `handled` and be cleared.
            ++i;
        } else {
            code = row[i + 1] == codes.kept ? chosen : codes.first;
        }
    }
}

// `handled` gives `alone`, or `between` with `handled` on both sides; the
// other ribbing codes give `between`, every other code 0.
void MarkBeds(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
              std::uint8_t handled, std::uint8_t alone, std::uint8_t between) {
    // The shorter span sets the row's end, so the last shared cell counts as an edge even when the
    // source goes on.
    const std::size_t size = std::min(source.size(), target.size());
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t code = source[i];
        if (code == handled) {
            const bool inside = i > 0 && i + 1 < size;
            // The neighbours must still hold source codes, hence no overlap with the target. In
            // RibbingRowToCode100Both, 8 8 8 9 gives 110 100 110 100.
            const bool surrounded = inside && source[i - 1] == handled && source[i + 1] == handled;
            target[i] = surrounded ? between : alone;
        } else {
            target[i] = IsRibbing(code) ? between : kEmpty;
        }
    }
}

// The codes of `source` that fit `target`, copied to it; the copied part.
std::span<std::uint8_t> CopyRow(std::span<const std::uint8_t> source,
                                std::span<std::uint8_t> target) {
    const std::size_t size = std::min(source.size(), target.size());
    std::copy_n(source.begin(), size, target.begin());
    return target.first(size);
}

bool IsMoveCode(std::uint8_t code) {
    return code == kFrontMove || code == kFrontMoveSwapped || code == kBackMove ||
           code == kBackMoveSwapped;
}

}  // namespace

void RibbingRowToBack(std::span<std::uint8_t> row, RibbingBedMode mode) {
    ToBed(row, mode, kBackRibbing, kFrontRibbing);
}

void RibbingRowToFront(std::span<std::uint8_t> row, RibbingBedMode mode) {
    ToBed(row, mode, kFrontRibbing, kBackRibbing);
}

void RibbingRowFrontTransfer(std::span<std::uint8_t> row, bool second) {
    TransferWalk(row, {.handled = kFrontRibbing, .kept = kBackRibbing, .first = 21, .second = 31},
                 second);
}

void RibbingRowBackTransfer(std::span<std::uint8_t> row, bool second) {
    TransferWalk(row, {.handled = kBackRibbing, .kept = kFrontRibbing, .first = 41, .second = 51},
                 second);
}

void RibbingRowToCode100(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                         bool front) {
    const std::uint8_t bed = front ? kFrontRibbing : kBackRibbing;
    const std::uint8_t mask = front ? kFrontMaskCode : kBackMaskCode;
    const std::size_t size = std::min(source.size(), target.size());
    for (std::size_t i = 0; i < size; ++i) {
        // A both-bed 10 matches neither bed and drops out here, unlike in the two functions below.
        target[i] = source[i] == bed ? mask : kEmpty;
    }
}

void RibbingRowToCode100Both(std::span<const std::uint8_t> source, std::span<std::uint8_t> target) {
    MarkBeds(source, target, kFrontRibbing, kFrontMaskCode, kBackMaskCode);
}

void RibbingRowToMask(std::span<const std::uint8_t> source, std::span<std::uint8_t> target) {
    MarkBeds(source, target, kBackRibbing, kBackMaskCode, kFrontMaskCode);
}

void RibbingRowClearBed(std::span<std::uint8_t> row, bool keepBack) {
    const std::uint8_t cleared = keepBack ? kFrontRibbing : kBackRibbing;
    const std::uint8_t kept = keepBack ? kBackRibbing : kFrontRibbing;
    for (std::uint8_t& code : row) {
        if (code == cleared) {
            code = kEmpty;
        } else if (code == kBoth) {
            code = kept;
        }
    }
}

void FillRowBedCode(std::span<std::uint8_t> row, bool back) {
    std::ranges::fill(row, back ? kBackRibbing : kFrontRibbing);
}

void CopyRowFillEmpty(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                      bool back) {
    std::ranges::replace(CopyRow(source, target), kEmpty, back ? kBackMove : kFrontMove);
}

void CopyRowMarkTransfers(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                          int count, bool back) {
    const std::uint8_t move = back ? kBackMove : kFrontMove;
    const std::uint8_t bed = back ? kBackRibbing : kFrontRibbing;
    int number = 0;
    for (std::uint8_t& code : CopyRow(source, target)) {
        if (code != move) {
            number = 0;
            continue;
        }
        // Any other code restarts the number, so each run is counted by itself. With `count` 2 and
        // the front codes, 61 61 61 0 61 becomes 8 61 0 0 8: a run shorter than `count` keeps no
        // move code.
        ++number;
        if (number < count) {
            code = bed;
        } else if (number > count) {
            code = kEmpty;
        }
    }
}

void SwapRectTransferCodes(const LockedCanvas& canvas, const platform::Rect& rect, int columnOffset,
                           int count, bool back) {
    const std::uint8_t move = back ? kBackMove : kFrontMove;
    const std::uint8_t swapped = back ? kBackMoveSwapped : kFrontMoveSwapped;
    // Added in 64 bits, so that a large offset cannot overflow before clipping.
    const CellRun run = ClipColumns(canvas, std::int64_t{rect.left} + columnOffset, count);
    const CellRun lines = RectLines(canvas, rect);
    // A view without cells has width 0 and stops here, before its null `bytes` is used.
    if (run.IsEmpty()) {
        return;
    }
    for (int line = lines.end - 1; line >= lines.begin; --line) {
        const std::span cells(canvas.Line(line) + run.begin, static_cast<std::size_t>(run.Count()));
        // Lines without the move code stay unmirrored. A second call with the same arguments
        // therefore skips the lines that the first one changed.
        if (std::ranges::find(cells, move) == cells.end()) {
            continue;
        }
        // Mirrors about the middle of the clipped run, not of the requested one: 0 61 8 becomes 8
        // 71 0.
        std::ranges::reverse(cells);
        std::ranges::replace(cells, move, swapped);
    }
}

void FindTransferCodes(std::span<const std::uint8_t> row, int& first, int& count) {
    const auto found = std::ranges::find_if(row, IsMoveCode);
    // One is added so that 0 can mean none. The count takes in both beds and gaps: 0 81 0 61 gives
    // first 2 and count 2.
    first = found == row.end() ? 0 : static_cast<int>(found - row.begin()) + 1;
    count = static_cast<int>(std::ranges::count_if(row, IsMoveCode));
}

void SwapKnitRibbingCodes(std::span<std::uint8_t> row) {
    constexpr std::uint8_t kKnitToRibbing = kFrontRibbing - 1;
    for (std::uint8_t& code : row) {
        // The else below keeps a code just moved from 1 to 8 from being moved back; codes outside
        // both ranges, such as 4, stay.
        if (code >= 1 && code <= 3) {
            code = static_cast<std::uint8_t>(code + kKnitToRibbing);
        } else if (code >= kFrontRibbing && code <= kBoth) {
            code = static_cast<std::uint8_t>(code - kKnitToRibbing);
        }
    }
}

}  // namespace velmar
