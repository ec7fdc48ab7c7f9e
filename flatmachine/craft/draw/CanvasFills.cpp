/*
 * Writes stitch codes into the byte cells of a canvas, a row or a rectangle at a time. Lines and
 * columns are clipped to the canvas before cells are written, while a pattern's origin stays
 * unclipped, so cutting off part of a run does not shift what is left of it. Plain pattern fills
 * draw one line and copy it down; fills that keep some of the cells, or whose lines differ, visit
 * each line. The only state between calls is the canvas, so fills that test for empty or drawn
 * cells, and the edge transfers, depend on what was drawn before them.
 */
#include "flatmachine/craft/draw/CanvasFills.h"

#include "flatmachine/craft/draw/StitchColors.h"
#include "platform/support/StreamingStores.h"
#include "settings/groups/CraftBillSettings.h"

#include <array>
#include <cstring>

namespace velmar {
namespace {

using platform::Rect;

// The remainder of % takes the sign of `value`, which is negative for a column left of the origin;
// adding the length brings it into 0 to length - 1. For -3 and length 4 the remainder -3 becomes
// 1. `length` must be above 0.
int FloorMod(std::int64_t value, int length) {
    const auto rest = static_cast<int>(value % length);
    return rest < 0 ? rest + length : rest;
}

// Calls op(cell, element) for the cells of `run`, the cell at column x taking
// pattern element (x - origin) mod length.
template <typename Op>
void ForEachPatternCell(std::uint8_t* cells, CellRun run, std::span<const std::uint8_t> pattern,
                        std::int64_t origin, Op op) {
    if (run.IsEmpty() || pattern.empty()) {
        return;
    }
    // The modulo is worked out once, for the first cell; after that the element just steps and
    // wraps. The emptiness test above also keeps a length of 0 away from it.
    const auto length = static_cast<int>(pattern.size());
    int element = FloorMod(run.begin - origin, length);
    for (int x = run.begin; x < run.end; ++x) {
        op(cells[x], pattern[static_cast<std::size_t>(element)]);
        if (++element == length) {
            element = 0;
        }
    }
}

void Assign(std::uint8_t& cell, std::uint8_t element) {
    cell = element;
}

// Where the pattern starts so that its last element ends on the last column.
std::int64_t OriginFromRight(const Rect& rect, std::span<const std::uint8_t> pattern) {
    // With right 10 and four elements the origin is 6, so columns 6 to 9 take elements 0 to 3 and
    // column 5 takes element 3 again. The result can lie left of the rectangle, or below 0, when
    // the pattern is the longer one.
    return rect.right - std::ssize(pattern);
}

// The three parts of an edge pattern across the columns of `rect`.
template <typename Op>
void ForEachEdgeCell(const LockedCanvas& canvas, std::uint8_t* cells, const Rect& rect,
                     const EdgePattern& pattern, Op op) {
    // A left edge wider than the rectangle is cut at its right side. For columns 0 to 9, a left
    // edge of 3 and a right edge of 2, the middle takes columns 3 to 7 and the right edge 8 and 9.
    const std::int64_t leftEnd =
        std::min<std::int64_t>(rect.left + std::ssize(pattern.left), rect.right);
    const std::int64_t rightBegin =
        pattern.withRight ? std::max<std::int64_t>(OriginFromRight(rect, pattern.right), rect.left)
                          : rect.right;
    ForEachPatternCell(cells, ClipColumns(canvas, rect.left, leftEnd - rect.left), pattern.left,
                       rect.left, op);
    ForEachPatternCell(cells, ClipColumns(canvas, leftEnd, rightBegin - leftEnd), pattern.middle,
                       leftEnd, op);
    // The right edge comes last, so where it overlaps the left one its elements win in a plain
    // fill. An `op` that writes only for some codes sees such a cell twice and colours it if
    // either code lets it. The origin is not clamped as rightBegin is, so a right edge that is too
    // long loses its first elements, not its last.
    if (pattern.withRight) {
        ForEachPatternCell(cells, ClipColumns(canvas, rightBegin, rect.right - rightBegin),
                           pattern.right, OriginFromRight(rect, pattern.right), op);
    }
}

// For fills that leave some cells as they are or change from line to line: `draw` runs on every
// line that is on the canvas.
template <typename Draw>
void ForEachLine(const LockedCanvas& canvas, const Rect& rect, Draw draw) {
    const CellRun lines = RectLines(canvas, rect);
    for (int line = lines.begin; line < lines.end; ++line) {
        draw(canvas.Line(line));
    }
}

// For fills whose lines are all alike: draws the first line of `rect`, then
// copies its `columns` to the others.
template <typename Draw>
void FillAlikeLines(const LockedCanvas& canvas, const Rect& rect, CellRun columns, Draw draw) {
    const CellRun lines = RectLines(canvas, rect);
    if (lines.IsEmpty() || columns.IsEmpty()) {
        return;
    }
    // Taken only after the emptiness test, since an empty run need not give a usable line or
    // column. `draw` must keep its writes inside `columns`, because nothing beside them is copied
    // down.
    std::uint8_t* first = canvas.Line(lines.begin) + columns.begin;
    draw(canvas.Line(lines.begin));
    const auto count = static_cast<std::size_t>(columns.Count());
    // The size of the whole block, not of one line, picks the way of copying: small blocks use
    // memcpy, larger ones streamed stores.
    if (count * static_cast<std::size_t>(lines.Count()) < platform::kStreamedBlockBytes) {
        for (int line = lines.begin + 1; line < lines.end; ++line) {
            std::memcpy(canvas.Line(line) + columns.begin, first, count);
        }
        return;
    }
    for (int line = lines.begin + 1; line < lines.end; ++line) {
        platform::streamCopy(canvas.Line(line) + columns.begin, first, count);
    }
    // Closes the streamed copies once, after the last line; a new exit from the loop above would
    // have to pass through here too.
    platform::endStreaming();
}

void FillPatternAlike(const LockedCanvas& canvas, const Rect& rect,
                      std::span<const std::uint8_t> pattern, std::int64_t origin) {
    const CellRun columns = RectColumns(canvas, rect);
    FillAlikeLines(canvas, rect, columns, [&](std::uint8_t* cells) {
        ForEachPatternCell(cells, columns, pattern, origin, Assign);
    });
}

// Which cells a run may overwrite. Used means any code but the empty one, so cells marked as
// outside the piece count as used.
enum class Over { AnyCell, EmptyCells, UsedCells };

void WriteRun(const LockedCanvas& canvas, int line, int first, int count, std::uint8_t colour,
              Over over) {
    if (!canvas.HasLine(line)) {
        return;
    }
    const CellRun run = ClipColumns(canvas, first, count);
    std::uint8_t* cells = canvas.Line(line);
    for (int x = run.begin; x < run.end; ++x) {
        const bool empty = cells[x] == kEmptyCode;
        // One comparison serves both filters: for EmptyCells the cell must be empty, for UsedCells
        // the left side is false and the cell must not be.
        if (over == Over::AnyCell || (over == Over::EmptyCells) == empty) {
            cells[x] = colour;
        }
    }
}

// Neither code is a stitch, so a neighbour holding one gives nothing to transfer to.
bool IsOpen(std::uint8_t code) {
    return code == kEmptyCode || code == kOutsideCode;
}

// The left neighbour decides unless it is open; only then is the right one looked at. Left 0 and
// right 1 give 71, but left 1 gives 61 whatever is on the right. A left neighbour with a code
// other than 1 to 3 also hides the right one, and the cell stays 1.
std::uint8_t FrontKnitTransfer(std::uint8_t left, std::uint8_t right) {
    if (IsOpen(left)) {
        if (right == 1) {
            return 71;
        }
        return right == 2 || right == 3 ? 31 : 1;
    }
    if (left == 1) {
        return 61;
    }
    return left == 2 || left == 3 ? 21 : 1;
}

// The same order of neighbours as for front knit, but here 3 goes with 1 instead of with 2: left 3
// gives 41, left 2 gives 81.
std::uint8_t BackKnitTransfer(std::uint8_t left, std::uint8_t right) {
    if (IsOpen(left)) {
        if (right == 1 || right == 3) {
            return 51;
        }
        return right == 2 ? 91 : 2;
    }
    if (left == 1 || left == 3) {
        return 41;
    }
    return left == 2 ? 81 : 2;
}

// Uses the codes of the front transfer beside a 1 and those of the back transfer beside a 2. With
// both sides open `beside` is the open right cell, so the result is 3, as it is beside another 3.
std::uint8_t BothKnitTransfer(std::uint8_t left, std::uint8_t right) {
    const std::uint8_t beside = IsOpen(left) ? right : left;
    if (beside == 1) {
        return IsOpen(left) ? 71 : 61;
    }
    if (beside == 2) {
        return IsOpen(left) ? 91 : 81;
    }
    return 3;
}

}  // namespace

void FillRowBlankLeft(const LockedCanvas& canvas, int line) {
    FillRowBlank(canvas, line, 1, false);
}

void FillRowBlank(const LockedCanvas& canvas, int line, int column, bool leftward) {
    if (!canvas.HasLine(line)) {
        return;
    }
    std::uint8_t* cells = canvas.Line(line);
    if (leftward) {
        // Starts on the last column when `column` lies beyond the canvas. The cell at `column`
        // itself is not looked at, so it may be the used cell that the blank borders on.
        for (int x = std::min(column, canvas.width) - 1; x >= 1 && cells[x] == kEmptyCode; --x) {
            cells[x] = kOutsideCode;
        }
        return;
    }
    for (int x = std::max(column, 1); x < canvas.width && cells[x] == kEmptyCode; ++x) {
        cells[x] = kOutsideCode;
    }
}

void SetRowPixels(const LockedCanvas& canvas, int line, int first, std::uint8_t colour, int count,
                  bool onlyEmpty) {
    WriteRun(canvas, line, first, count, colour, onlyEmpty ? Over::EmptyCells : Over::AnyCell);
}

void ReplaceRowPixels(const LockedCanvas& canvas, int line, int first, std::uint8_t colour,
                      int count, bool onlyUsed) {
    WriteRun(canvas, line, first, count, colour, onlyUsed ? Over::UsedCells : Over::AnyCell);
}

void RowKnitToRibbing(const LockedCanvas& canvas, int line, int first, int last) {
    if (!canvas.HasLine(line)) {
        return;
    }
    // Widened before the subtraction so that far apart ends cannot overflow an int.
    const CellRun run = ClipColumns(canvas, first, std::int64_t{last} - first + 1);
    std::uint8_t* cells = canvas.Line(line);
    for (int x = run.begin; x < run.end; ++x) {
        if (cells[x] == 1) {
            cells[x] = 8;
        } else if (cells[x] == 2) {
            cells[x] = 9;
        }
    }
}

void SetRowPattern(const LockedCanvas& canvas, int line, int first,
                   std::span<const std::uint8_t> pattern, int count) {
    if (canvas.HasLine(line)) {
        // The origin is `first` even when it is off the canvas: from -2 with three elements,
        // column 0 takes element 2.
        ForEachPatternCell(canvas.Line(line), ClipColumns(canvas, first, count), pattern, first,
                           Assign);
    }
}

void SetRowPixelsByMask(const LockedCanvas& canvas, int line, int first,
                        std::span<const std::uint8_t> mask, std::uint8_t colour) {
    if (!canvas.HasLine(line)) {
        return;
    }
    const CellRun run = ClipColumns(canvas, first, std::ssize(mask));
    std::uint8_t* cells = canvas.Line(line);
    for (int x = run.begin; x < run.end; ++x) {
        const bool drawn = !IsOpen(cells[x]);
        // The run lies within first to first + size - 1, so the index stays inside the mask even
        // when `first` is negative. Writing colour 0 also clears cells marked as outside.
        if (mask[static_cast<std::size_t>(x - first)] != 0 && (colour == kEmptyCode || drawn)) {
            cells[x] = colour;
        }
    }
}

void FillRectColor(const LockedCanvas& canvas, const Rect& rect, std::uint8_t colour) {
    const CellRun columns = RectColumns(canvas, rect);
    if (columns.IsEmpty()) {
        return;
    }
    // Each line is set directly, as a single value needs no pattern line to copy from.
    ForEachLine(canvas, rect, [&](std::uint8_t* cells) {
        std::memset(cells + columns.begin, colour, static_cast<std::size_t>(columns.Count()));
    });
}

void FillRectFullNeedle(const LockedCanvas& canvas, const Rect& rect) {
    constexpr std::uint8_t kBothBeds = 10;
    FillRectColor(canvas, rect, kBothBeds);
}

void FillRectPattern(const LockedCanvas& canvas, const Rect& rect,
                     std::span<const std::uint8_t> pattern, bool fromRight) {
    FillPatternAlike(canvas, rect, pattern, fromRight ? OriginFromRight(rect, pattern) : rect.left);
}

void FillRectPatternPhase(const LockedCanvas& canvas, const Rect& rect,
                          std::span<const std::uint8_t> pattern, bool absolutePhase) {
    // With three elements and a rectangle from column 5, the fill starts at element (5 - 1) mod 3
    // = 1, so rectangles side by side join without a break.
    constexpr int kFirstColumn = 1;
    FillPatternAlike(canvas, rect, pattern, absolutePhase ? kFirstColumn : rect.left);
}

void FillRectSidePattern(const LockedCanvas& canvas, const Rect& rect, int count, int keep,
                         std::span<const std::uint8_t> pattern, bool fromRight) {
    const std::int64_t width = rect.width();
    // The inner max keeps the upper bound of the clamp from falling below 0 for a rectangle with
    // right before left.
    const std::int64_t written =
        std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(width, 0));
    const std::int64_t origin = fromRight ? OriginFromRight(rect, pattern) : rect.left;
    const CellRun columns =
        ClipColumns(canvas, fromRight ? rect.right - written : rect.left, written);
    // The j-th column from the near edge.
    const auto columnOf = [&](std::int64_t j) {
        return fromRight ? rect.right - 1 - j : rect.left + j;
    };
    FillAlikeLines(canvas, rect, columns, [&](std::uint8_t* cells) {
        ForEachPatternCell(cells, columns, pattern, origin, Assign);
        // Runs after the pattern, which would otherwise cover these cells. With width 10, count 9
        // and keep 3, the cells at j = 8 and 6 are cleared; with count 7 only j = 6 is, since 8
        // was not written.
        for (const std::int64_t j : {width - 2, width - 4}) {
            const std::int64_t x = columnOf(j);
            if (j >= keep && j < written && x >= columns.begin && x < columns.end) {
                cells[x] = kEmptyCode;
            }
        }
    });
}

void FillRectEdgePattern(const LockedCanvas& canvas, const Rect& rect, const EdgePattern& pattern) {
    FillAlikeLines(canvas, rect, RectColumns(canvas, rect), [&](std::uint8_t* cells) {
        ForEachEdgeCell(canvas, cells, rect, pattern, Assign);
    });
}

void FillRectColorByCodes(const LockedCanvas& canvas, const Rect& rect, std::uint8_t colour,
                          const EdgePattern& codes) {
    // Visits every line because the cells under a mask code keep their own contents, which can
    // differ from line to line.
    ForEachLine(canvas, rect, [&](std::uint8_t* cells) {
        ForEachEdgeCell(canvas, cells, rect, codes, [&](std::uint8_t& cell, std::uint8_t code) {
            if (code != kBackMaskCode && code != kFrontMaskCode) {
                cell = colour;
            }
        });
    });
}

void FillRectColorExcept(const LockedCanvas& canvas, const Rect& rect, std::uint8_t colour,
                         const EdgePattern& pattern, std::uint8_t exceptCode) {
    ForEachLine(canvas, rect, [&](std::uint8_t* cells) {
        ForEachEdgeCell(canvas, cells, rect, pattern, [&](std::uint8_t& cell, std::uint8_t code) {
            if (code != exceptCode) {
                cell = colour;
            }
        });
    });
}

void FillRectAlternate(const LockedCanvas& canvas, const Rect& rect, bool phase, bool variant,
                       bool useSetting) {
    // Goes only into the lines without the phase; the others keep both ribbing codes whatever the
    // setting.
    const std::uint8_t b =
        useSetting && GetCraftCxParameters(CraftCxDoubleRibbing) == 0 ? 1 : kFrontRibbing;
    const std::array<std::uint8_t, 2> withPhase =
        variant ? std::array{kFrontRibbing, kBackRibbing} : std::array{kBackRibbing, kFrontRibbing};
    const std::array<std::uint8_t, 2> withoutPhase =
        variant ? std::array{kBackRibbing, b} : std::array{b, kBackRibbing};
    const CellRun columns = RectColumns(canvas, rect);
    const CellRun lines = RectLines(canvas, rect);
    for (int line = lines.begin; line < lines.end; ++line) {
        // The bottom line takes `phase`, each line above the other one.
        const bool flipped = (rect.bottom - 1 - line) % 2 != 0;
        ForEachPatternCell(canvas.Line(line), columns, phase != flipped ? withPhase : withoutPhase,
                           rect.left, Assign);
    }
}

// Looks at neighbours as they are now, so the order of calls matters. In 0, 1, 1, doing the middle
// cell first makes it 71, and the last cell then stays 1 with an open right side; doing the last
// cell first makes it 61.
void SetEdgeTransferColor(const LockedCanvas& canvas, int row, int column) {
    const int line = canvas.LineOfRow(row);
    const int cellColumn = column - 1;
    if (!canvas.HasLine(line) || cellColumn < 0 || cellColumn >= canvas.width) {
        return;
    }
    std::uint8_t& cell = canvas.Line(line)[cellColumn];
    const std::uint8_t left = GetPixel(canvas, line, column - 2);
    const std::uint8_t right = GetPixel(canvas, line, column);
    switch (cell) {
        case 1:
            cell = FrontKnitTransfer(left, right);
            break;
        case 2:
            cell = BackKnitTransfer(left, right);
            break;
        case 3:
            cell = BothKnitTransfer(left, right);
            break;
        default:
            break;
    }
}

}  // namespace velmar
