#include "flatmachine/craft/generator/CraftCxMoves.h"

#include "flatmachine/craft/generator/CraftCxRun.h"

namespace velmar {
namespace {

constexpr std::uint8_t kHighestCleared = 200;

bool Inside(const platform::Rect& rect, int line, int column) {
    return column >= rect.left && column < rect.right && line >= rect.top && line < rect.bottom;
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
    // Copied in the order that reads each cell before it is overwritten.
    const bool upward = dy < 0;
    const bool leftward = dx < 0;
    for (int l = 0; l < lines.Count(); ++l) {
        const int line = upward ? lines.begin + l : lines.end - 1 - l;
        const int target = line + dy;
        if (!canvas.HasLine(target)) {
            continue;
        }
        for (int c = 0; c < columns.Count(); ++c) {
            const int column = leftward ? columns.begin + c : columns.end - 1 - c;
            const int to = column + dx;
            if (to >= 0 && to < canvas.width) {
                canvas.Line(target)[to] = canvas.Line(line)[column];
            }
        }
    }
    if (!clear) {
        return;
    }
    const platform::Rect moved{source.left + dx, source.top + dy, source.right + dx,
                               source.bottom + dy};
    for (int line = lines.begin; line < lines.end; ++line) {
        for (int column = columns.begin; column < columns.end; ++column) {
            std::uint8_t& cell = canvas.Line(line)[column];
            if (!Inside(moved, line, column) && !(keepHigh && cell > kHighestCleared)) {
                cell = 0;
            }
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
