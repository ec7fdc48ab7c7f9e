#include "flatmachine/craft/generator/CraftCxMoves.h"

#include "flatmachine/craft/generator/CraftCxRun.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace velmar {
namespace {

constexpr std::uint8_t kHighestCleared = 200;

void ClearCells(std::uint8_t* cells, CellRun columns, bool keepHigh) {
    if (columns.IsEmpty()) {
        return;
    }
    if (!keepHigh) {
        std::memset(cells + columns.begin, 0, static_cast<std::size_t>(columns.Count()));
        return;
    }
    for (int column = columns.begin; column < columns.end; ++column) {
        if (cells[column] <= kHighestCleared) {
            cells[column] = 0;
        }
    }
}

}  // namespace

void MoveRect(const LockedCanvas& canvas, const platform::Rect& source, QPoint destination,
              bool clear, bool keepHigh) {
    assert(source.left >= 0 && source.top >= 0 && source.right <= canvas.width &&
           source.bottom <= canvas.height);
    const int dx = destination.x() - source.left;
    const int dy = destination.y() - source.top;
    if (dx == 0 && dy == 0) {
        return;
    }
    const CellRun lines = RectLines(canvas, source);
    const CellRun columns = RectColumns(canvas, source);
    if (lines.IsEmpty() || columns.IsEmpty()) {
        return;
    }
    // The columns that are read and land on the canvas.
    const CellRun copied{std::max(columns.begin, -dx), std::min(columns.end, canvas.width - dx)};
    // Whole line runs at once, in the order that reads each line before it
    // is overwritten; memmove takes care of the overlap within a line.
    const bool upward = dy < 0;
    if (dx == 0 && copied.Count() == canvas.width) {
        // Whole lines that keep their columns lie one after another: one
        // move takes all of those that land on the canvas.
        const int first = std::max(lines.begin, -dy);
        const int end = std::min(lines.end, canvas.height - dy);
        if (first < end) {
            std::memmove(
                canvas.Line(first + dy), canvas.Line(first),
                static_cast<std::size_t>(canvas.stride) * static_cast<std::size_t>(end - first));
        }
    } else if (!copied.IsEmpty()) {
        const auto bytes = static_cast<std::size_t>(copied.Count());
        for (int l = 0; l < lines.Count(); ++l) {
            const int line = upward ? lines.begin + l : lines.end - 1 - l;
            if (canvas.HasLine(line + dy)) {
                std::memmove(canvas.Line(line + dy) + copied.begin + dx,
                             canvas.Line(line) + copied.begin, bytes);
            }
        }
    }
    if (!clear) {
        return;
    }
    // The cells of the source that the moved rectangle does not cover.
    const CellRun movedColumns{columns.begin + dx, columns.end + dx};
    for (int line = lines.begin; line < lines.end; ++line) {
        std::uint8_t* cells = canvas.Line(line);
        const bool inMovedLines = line >= lines.begin + dy && line < lines.end + dy;
        if (!inMovedLines) {
            ClearCells(cells, columns, keepHigh);
            continue;
        }
        ClearCells(cells, {columns.begin, std::min(columns.end, movedColumns.begin)}, keepHigh);
        ClearCells(cells, {std::max(columns.begin, movedColumns.end), columns.end}, keepHigh);
    }
}

void RecolorRect(const LockedCanvas& canvas, const platform::Rect& rect, std::uint8_t code) {
    const CellRun lines = RectLines(canvas, rect);
    const CellRun columns = RectColumns(canvas, rect);
    for (int line = lines.begin; line < lines.end; ++line) {
        std::uint8_t* cells = canvas.Line(line);
        for (int column = columns.begin; column < columns.end; ++column) {
            if (cells[column] != 0) {
                cells[column] = code;
            }
        }
    }
}

void LiftPatternCells(const CraftCxRun& run, const platform::Rect& block, int up) {
    const QPoint to(block.left, block.top - up);
    for (const LockedCanvas* canvas : {&run.Knit(), &run.Intarsia(), &run.Jacquard()}) {
        MoveRect(*canvas, block, to, true, false);
    }
}

void LiftBlock(const CraftCxRun& run, const platform::Rect& block, int up,
               LiftedCanvases canvases) {
    if (up == 0 || block.width() <= 0 || block.height() <= 0) {
        return;
    }
    if (canvases == LiftedCanvases::Patterns) {
        LiftPatternCells(run, block, up);
    } else {
        MoveRect(run.Knit(), block, QPoint(block.left, block.top - up), true, false);
    }
    // The function line moves whole, so that a row keeps all its values.
    const LockedCanvas& funcLine = run.FuncLine();
    MoveRect(funcLine, {0, block.top, funcLine.width, block.bottom}, QPoint(0, block.top - up),
             true, true);
}

}  // namespace velmar
