// The narrowing split from the narrowing table: each narrowing colour of a
// knit row asks the table for the rows it needs, and the rows inserted above
// the row get the transfer and racking colours of their kinds.

#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/NarrowingColor.h"
#include "flatmachine/commands/SplitArea.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <span>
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

// Appends the runs of `cells`, their columns counted from `left`.
void FindRuns(std::span<const std::uint8_t> cells, int left, const ColourSet& chosen,
              std::vector<Run>& runs) {
    const auto width = static_cast<int>(cells.size());
    for (int x = 0; x < width;) {
        const std::uint8_t colour = cells[static_cast<std::size_t>(x)];
        if (!chosen[colour]) {
            ++x;
            continue;
        }
        const int start = x;
        while (++x < width && cells[static_cast<std::size_t>(x)] == colour) {
        }
        runs.push_back({.colour = colour, .start = left + start, .end = left + x});
    }
}

// The row kinds that the runs of one knit row need. A colour recorded once
// with the same count records nothing new, so each is recorded once.
RowKindMap KindsOfRow(std::span<const Run> runs, bool separately) {
    RowKindMap map;
    std::bitset<2 * 256> recorded;
    for (const Run& run : runs) {
        const bool two = separately && run.end - run.start > 1;
        const std::size_t key = std::size_t{run.colour} * 2 + (two ? 1 : 0);
        if (!recorded.test(key)) {
            recorded.set(key);
            GetNarrowingRow(map, run.colour, two);
        }
    }
    MergeNarrowingRow(map);
    return map;
}

// What each row of the selection needs, found once: its runs, the row kinds
// they need and the rows those insert. Rows outside the selection and rows
// inserted by a split need none.
class RowPlans {
public:
    struct Plan {
        RowKindMap kinds;
        int inserted = 0;
        std::size_t firstRun = 0;
        std::size_t runCount = 0;
    };

    RowPlans(const SplitCanvases& canvases, platform::Rect selection, const ColourSet& chosen,
             bool separately);

    int Inserted() const { return m_inserted; }
    const Plan& Of(int y) const {
        const auto index = static_cast<std::size_t>(y - m_top);
        return y >= m_top && index < m_plans.size() ? m_plans[index] : m_none;
    }
    std::span<const Run> RunsOf(const Plan& plan) const {
        return std::span<const Run>(m_runs).subspan(plan.firstRun, plan.runCount);
    }

private:
    int m_top;
    std::vector<Plan> m_plans;
    std::vector<Run> m_runs;
    int m_inserted = 0;
    Plan m_none;
};

RowPlans::RowPlans(const SplitCanvases& canvases, platform::Rect selection, const ColourSet& chosen,
                   bool separately)
    : m_top(selection.top),
      m_plans(static_cast<std::size_t>(std::max<std::int64_t>(0, selection.height()))) {
    const ColourPrefilter prefilter(chosen);
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(0, selection.width()));
    for (int y = selection.top; y < selection.bottom; ++y) {
        const std::span<const std::uint8_t> cells{ReadableRow(canvases.knit, y) + selection.left,
                                                  width};
        if (FuncItem(canvases.funcLine, y, kInsertedMark) != 0 || !prefilter.MayHold(cells)) {
            continue;
        }
        Plan& plan = m_plans[static_cast<std::size_t>(y - m_top)];
        plan.firstRun = m_runs.size();
        FindRuns(cells, selection.left, chosen, m_runs);
        plan.runCount = m_runs.size() - plan.firstRun;
        plan.kinds = KindsOfRow(RunsOf(plan), separately);
        plan.inserted = GetNarrowingRows(plan.kinds);
        m_inserted += plan.inserted;
    }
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
              const RowPlans& plans, bool separately)
        : m_canvases(canvases),
          m_area(area),
          m_areaLeft(areaCells.left),
          m_plans(plans),
          m_separately(separately) {}

    // Writes source row `sourceY` to row `y` of the area and the rows that
    // its plan inserts above it; the rows written.
    int WriteRow(int sourceY, int y);

private:
    void MarkInsertedRows(int y, int inserted);

    const SplitCanvases& m_canvases;
    RebuiltArea& m_area;
    int m_areaLeft;
    const RowPlans& m_plans;
    bool m_separately;
};

int TableWalk::WriteRow(int sourceY, int y) {
    m_area.CopyRow(m_canvases, sourceY, y);
    const RowPlans::Plan& plan = m_plans.Of(sourceY);
    if (plan.inserted == 0) {
        return 1;
    }
    MarkInsertedRows(y, plan.inserted);
    NarrowingRows rows(m_area.Knit(), m_area.FuncLine(), y, plan.kinds);
    for (const Run& run : m_plans.RunsOf(plan)) {
        rows.Write(run.colour, run.start - m_areaLeft, run.end - m_areaLeft);
    }
    return 1 + plan.inserted;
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
    const RowPlans plans(canvases, selection, ChosenColours(options.colours), options.separately);
    const int inserted = plans.Inserted();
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
    TableWalk walk(canvases, *rebuilt, area, plans, options.separately);
    int y = rebuilt->Height() - 1;
    for (int sourceY = area.bottom - 1; sourceY >= sourceTop && y >= 0; --sourceY) {
        y -= walk.WriteRow(sourceY, y);
    }
    rebuilt->ClearRowsUpTo(y);
    std::move(*rebuilt).AppendTo(result);
    return SplitOutcome::Split;
}

}  // namespace velmar::narrowing
