// The narrowing split from the narrowing table: each narrowing colour of a
// knit row asks the table for the rows it needs, and the rows inserted above
// the row get the transfer and racking colours of their kinds.

#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/NarrowingColor.h"
#include "flatmachine/commands/SplitArea.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <vector>

namespace velmar::narrowing {
namespace {

// Inserted rows reach this far beside the selection's content: the rackings
// move their cells sideways.
constexpr int kRackingMargin = 4;

// A maximal stretch of cells of one chosen colour.
struct Run {
    std::uint8_t colour;
    int start;
    int end;  // exclusive
};

// The runs of row `y` within the columns `left` to `right`.
void FindRuns(const QImage& knit, int y, int left, int right, const ColourSet& chosen,
              std::vector<Run>& runs) {
    runs.clear();
    const std::uint8_t* cells = ReadableRow(knit, y);
    bool open = false;
    for (int x = left; x < right; ++x) {
        const std::uint8_t colour = cells[x];
        if (open && colour == runs.back().colour) {
            continue;
        }
        if (open) {
            runs.back().end = x;
        }
        open = chosen[colour];
        if (open) {
            runs.push_back({.colour = colour, .start = x, .end = right});
        }
    }
}

// The row kinds that the runs of one knit row need.
RowKindMap KindsOfRow(const std::vector<Run>& runs, bool separately) {
    RowKindMap map;
    for (const Run& run : runs) {
        GetNarrowingRow(map, run.colour, separately && run.end - run.start > 1);
    }
    MergeNarrowingRow(map);
    return map;
}

// The cells that any canvas has above the selection move up with the rows,
// so the area reaches up to the highest of them and out to the widest
// pattern cells.
platform::Rect AreaOfContent(const SplitCanvases& canvases, platform::Rect selection) {
    platform::Rect area = selection;
    for (const QImage* canvas : {&canvases.knit, &canvases.intarsia, &canvases.jacquard}) {
        platform::Rect content;
        if (GetBitmapDataRect(*canvas, content, false)) {
            area.top = std::min(area.top, content.top);
            area.left = std::min(area.left, content.left);
            area.right = std::max(area.right, content.right);
        }
    }
    platform::Rect funcContent;
    if (GetBitmapDataRect(canvases.funcLine, funcContent, true)) {
        area.top = std::min(area.top, funcContent.top);
    }
    return area;
}

class TableWalk {
public:
    TableWalk(const SplitCanvases& canvases, RebuiltArea& area, platform::Rect areaCells,
              platform::Rect selection, const ColourSet& chosen, bool separately)
        : m_canvases(canvases),
          m_area(area),
          m_areaLeft(areaCells.left),
          m_selection(selection),
          m_chosen(chosen),
          m_separately(separately) {}

    // Writes source row `sourceY` to row `y` of the area and the
    // `inserted` rows that the count gave it above it; the rows written.
    int WriteRow(int sourceY, int y, int inserted);

private:
    void MarkInsertedRows(int y, int inserted);

    const SplitCanvases& m_canvases;
    RebuiltArea& m_area;
    int m_areaLeft;
    platform::Rect m_selection;
    const ColourSet& m_chosen;
    bool m_separately;
    std::vector<Run> m_runs;
};

int TableWalk::WriteRow(int sourceY, int y, int inserted) {
    m_area.CopyRow(m_canvases, sourceY, y);
    if (inserted == 0) {
        return 1;
    }
    FindRuns(m_canvases.knit, sourceY, m_selection.left, m_selection.right, m_chosen, m_runs);
    const RowKindMap map = KindsOfRow(m_runs, m_separately);
    MarkInsertedRows(y, inserted);
    for (const Run& run : m_runs) {
        GenNarrowingColor(m_area.Knit(), m_area.FuncLine(), y, map, run.colour,
                          run.start - m_areaLeft, run.end - m_areaLeft);
    }
    return 1 + inserted;
}

// The inserted rows copy the knit row's function line; the topmost takes
// over its end mark.
void TableWalk::MarkInsertedRows(int y, int inserted) {
    QImage& funcLine = m_area.FuncLine();
    const std::uint8_t endMark = FuncItem(funcLine, y, funcline::kEndMark);
    for (int above = 1; above <= inserted; ++above) {
        m_area.ClearRow(y - above);
        m_area.CopyFuncRow(y, y - above);
        MarkInsertedRow(funcLine, y - above, m_separately);
        if (endMark != 0) {
            SetFuncItem(funcLine, y - above, funcline::kEndMark, above == inserted ? endMark : 0);
        }
    }
    if (endMark != 0) {
        SetFuncItem(funcLine, y, funcline::kEndMark, 0);
    }
}

}  // namespace

SplitOutcome SplitByTable(const SplitCanvases& canvases, platform::Rect selection,
                          const SplitOptions& options, BitmapList& result) {
    const ColourSet chosen = ChosenColours(options.colours);
    std::vector<Run> runs;
    // Rows outside the selection and rows inserted by a split insert none.
    std::vector<int> rowsToInsert(static_cast<std::size_t>(canvases.knit.height()));
    int inserted = 0;
    for (int y = selection.top; y < selection.bottom; ++y) {
        if (FuncItem(canvases.funcLine, y, kInsertedMark) == 0) {
            FindRuns(canvases.knit, y, selection.left, selection.right, chosen, runs);
            const int rows = GetNarrowingRows(KindsOfRow(runs, options.separately));
            rowsToInsert[static_cast<std::size_t>(y)] = rows;
            inserted += rows;
        }
    }
    if (inserted == 0) {
        return SplitOutcome::NothingToSplit;
    }
    platform::Rect area = AreaOfContent(canvases, selection);
    if (area.top < inserted) {
        return SplitOutcome::RowsOutOfRange;
    }
    const int sourceTop = area.top;
    area.top -= inserted;
    area.left = std::max(0, area.left - kRackingMargin);
    area.right = std::min(canvases.knit.width(), area.right + kRackingMargin);
    std::optional<RebuiltArea> rebuilt = RebuiltArea::Create(
        canvases, area, HasCells(canvases.intarsia, area), HasCells(canvases.jacquard, area));
    if (!rebuilt) {
        return SplitOutcome::Unreadable;
    }
    TableWalk walk(canvases, *rebuilt, area, selection, chosen, options.separately);
    int y = rebuilt->Height() - 1;
    for (int sourceY = area.bottom - 1; sourceY >= sourceTop && y >= 0; --sourceY) {
        y -= walk.WriteRow(sourceY, y, rowsToInsert[static_cast<std::size_t>(sourceY)]);
    }
    rebuilt->ClearRowsUpTo(y);
    std::move(*rebuilt).AppendTo(result);
    return SplitOutcome::Split;
}

}  // namespace velmar::narrowing
