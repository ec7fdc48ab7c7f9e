#include "flatmachine/craft/generator/CraftCxMoves.h"

#include "flatmachine/craft/generator/CraftCxRun.h"

#include <algorithm>
#include <cstring>

namespace velmar {
namespace {

constexpr std::uint8_t kHighestCleared = 200;

// Columns [from, to) of a line become 0, except, with `keepHigh`, cells
// above 200.
void ClearRun(std::uint8_t* line, int from, int to, bool keepHigh) {
    if (to <= from) {
        return;
    }
    if (!keepHigh) {
        std::memset(line + from, 0, static_cast<std::size_t>(to - from));
        return;
    }
    for (int column = from; column < to; ++column) {
        if (line[column] <= kHighestCleared) {
            line[column] = 0;
        }
    }
}

}  // namespace

void MoveRect(const LockedCanvas& canvas, const platform::Rect& source, QPoint destination,
              bool clear, bool keepHigh) {
    const int dx = destination.x() - source.left;
    const int dy = destination.y() - source.top;
    if (dx == 0 && dy == 0) {
        return;
    }
    const CellRun lines = RectLines(canvas, source);
    const CellRun columns = RectColumns(canvas, source);
    // The source columns whose cells land on the canvas, copied a line at a
    // time; lines go in the order that reads each before it is overwritten.
    const int first = std::max(columns.begin, -dx);
    const int end = std::min(columns.end, canvas.width - dx);
    const bool upward = dy < 0;
    for (int l = 0; l < lines.Count() && first < end; ++l) {
        const int line = upward ? lines.begin + l : lines.end - 1 - l;
        const int target = line + dy;
        if (canvas.HasLine(target)) {
            std::memmove(canvas.Line(target) + first + dx, canvas.Line(line) + first,
                         static_cast<std::size_t>(end - first));
        }
    }
    if (!clear) {
        return;
    }
    const int movedLeft = source.left + dx;
    const int movedRight = source.right + dx;
    for (int line = lines.begin; line < lines.end; ++line) {
        std::uint8_t* cells = canvas.Line(line);
        if (line >= source.top + dy && line < source.bottom + dy) {
            ClearRun(cells, columns.begin, std::min(columns.end, movedLeft), keepHigh);
            ClearRun(cells, std::max(columns.begin, movedRight), columns.end, keepHigh);
        } else {
            ClearRun(cells, columns.begin, columns.end, keepHigh);
        }
    }
}

void LiftBlock(const CraftCxRun& run, const platform::Rect& block, int up,
               LiftedCanvases canvases) {
    if (up == 0 || block.width() <= 0 || block.height() <= 0) {
        return;
    }
    const QPoint to(block.left, block.top - up);
    MoveRect(run.Knit(), block, to, true, false);
    if (canvases == LiftedCanvases::Patterns) {
        MoveRect(run.Intarsia(), block, to, true, false);
        MoveRect(run.Jacquard(), block, to, true, false);
    }
    // The function line moves whole, so that a row keeps all its values.
    const LockedCanvas& funcLine = run.FuncLine();
    MoveRect(funcLine, {0, block.top, funcLine.width, block.bottom}, QPoint(0, block.top - up),
             true, true);
}

}  // namespace velmar
