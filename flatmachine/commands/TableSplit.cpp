// The narrowing split from the narrowing table: each narrowing colour of a
// knit row asks the table for the rows it needs, and the rows inserted above
// the row get the transfer and racking colours of their kinds.

#include "flatmachine/commands/CellBlocks.h"
#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/NarrowingColor.h"
#include "flatmachine/commands/SplitArea.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace velmar::narrowing {
namespace {

// Inserted rows reach this far beside the selection's content: the rackings
// move their cells sideways.
constexpr int kRackingMargin = 4;

// The row kinds that the runs of one knit row need. A kind keeps the
// largest count asked for, so each colour asks once, with count 2 when one
// of its runs is.
RowKindMap KindsOfRuns(std::span<const NarrowingRun> runs, bool separately) {
    RowKindMap map;
    std::bitset<2 * 256> recorded;
    for (const NarrowingRun& run : runs) {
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

// The same from each of a few `colours` that `cells` holds, without finding
// the runs: whether one of them is longer than one cell is all they tell.
RowKindMap KindsOfColours(std::span<const std::uint8_t> cells,
                          std::span<const std::uint8_t> colours, bool separately) {
    RowKindMap map;
    for (const std::uint8_t colour : colours) {
        const auto* first =
            static_cast<const std::uint8_t*>(std::memchr(cells.data(), colour, cells.size()));
        if (first == nullptr) {
            continue;
        }
        const auto rest = static_cast<int>(cells.data() + cells.size() - first);
        GetNarrowingRow(map, colour, separately && cellblocks::HasNeighbours(first, rest, colour));
    }
    MergeNarrowingRow(map);
    return map;
}

// What each row of the selection needs, found once: the row kinds that its
// runs need and the rows those insert. Rows outside the selection and rows
// inserted by a split need none. The runs themselves are found again when
// their row is written: hundreds of thousands of them would have left the
// cache by then.
class RowPlans {
public:
    struct Plan {
        RowKindMap kinds;
        int inserted = 0;
    };

    RowPlans(const SplitCanvases& canvases, platform::Rect selection, const ColourSet& chosen,
             bool separately);

    int Inserted() const { return m_inserted; }
    const Plan& Of(int y) const {
        const auto index = static_cast<std::size_t>(y - m_selection.top);
        return y >= m_selection.top && index < m_plans.size() ? m_plans[index] : m_none;
    }
    // Sets `runs` to the runs of row `y` of the selection.
    void FindRunsOf(int y, std::vector<NarrowingRun>& runs) const;

private:
    const QImage& m_knit;
    platform::Rect m_selection;
    ColourFinder m_finder;
    std::vector<Plan> m_plans;
    int m_inserted = 0;
    Plan m_none;
};

RowPlans::RowPlans(const SplitCanvases& canvases, platform::Rect selection, const ColourSet& chosen,
                   bool separately)
    : m_knit(canvases.knit),
      m_selection(selection),
      m_finder(chosen),
      m_plans(static_cast<std::size_t>(std::max<std::int64_t>(0, selection.height()))) {
    const ColourPrefilter prefilter(chosen);
    const std::span<const std::uint8_t> eachColour = prefilter.EachColour();
    const auto width = static_cast<std::size_t>(std::max<std::int64_t>(0, selection.width()));
    std::vector<NarrowingRun> runs;
    for (int y = selection.top; y < selection.bottom; ++y) {
        const std::span<const std::uint8_t> cells{ReadableRow(m_knit, y) + selection.left, width};
        if (FuncItem(canvases.funcLine, y, funcline::kNarrowingMark) != 0 ||
            !prefilter.MayHold(cells)) {
            continue;
        }
        Plan& plan = m_plans[static_cast<std::size_t>(y - selection.top)];
        if (!eachColour.empty()) {
            plan.kinds = KindsOfColours(cells, eachColour, separately);
        } else {
            FindRunsOf(y, runs);
            plan.kinds = KindsOfRuns(runs, separately);
        }
        plan.inserted = GetNarrowingRows(plan.kinds);
        m_inserted += plan.inserted;
    }
}

void RowPlans::FindRunsOf(int y, std::vector<NarrowingRun>& runs) const {
    runs.clear();
    const auto width = static_cast<int>(m_selection.width());
    const std::uint8_t* cells = ReadableRow(m_knit, y) + m_selection.left;
    const int left = m_selection.left;
    m_finder.ForEachRun(cells, width, [&](int start, int end) {
        runs.push_back({.colour = cells[start], .start = left + start, .end = left + end});
    });
}

// The cells that any canvas has above the selection move up with the rows,
// so the area reaches up to the highest of them and out to the widest
// pattern cells. The intarsia and jacquard content is kept: the area's
// cells of those canvases lie inside it.
struct ContentOfCanvases {
    platform::Rect area;
    platform::Rect intarsia;  // empty without content
    platform::Rect jacquard;
};

ContentOfCanvases AreaOfContent(const SplitCanvases& canvases, platform::Rect selection) {
    ContentOfCanvases content{.area = selection, .intarsia = {}, .jacquard = {}};
    platform::Rect knit;
    for (const auto& [canvas, rect] :
         {std::pair{&canvases.knit, &knit}, std::pair{&canvases.intarsia, &content.intarsia},
          std::pair{&canvases.jacquard, &content.jacquard}}) {
        if (handykit::GetBitmapDataRect(*canvas, *rect, false)) {
            content.area.top = std::min(content.area.top, rect->top);
            content.area.left = std::min(content.area.left, rect->left);
            content.area.right = std::max(content.area.right, rect->right);
        }
    }
    platform::Rect funcContent;
    if (handykit::GetBitmapDataRect(canvases.funcLine, funcContent, true)) {
        content.area.top = std::min(content.area.top, funcContent.top);
    }
    return content;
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

    // Writes the source rows from `sourceTop` to `sourceBottom` - 1 and the
    // rows their plans insert to the area, from its top row down: rows
    // copied against the order of memory go a third slower. The first row
    // left unwritten below them, the area's height for none.
    int WriteRows(int sourceTop, int sourceBottom);

private:
    // Writes the rows that the plan of source row `sourceY`, written to row
    // `y`, inserts above it.
    void SplitRow(int sourceY, int y);
    void MarkInsertedRows(int y, int inserted);

    const SplitCanvases& m_canvases;
    RebuiltArea& m_area;
    int m_areaLeft;
    const RowPlans& m_plans;
    bool m_separately;
    std::vector<NarrowingRun> m_runs;  // of the row being written
};

int TableWalk::WriteRows(int sourceTop, int sourceBottom) {
    int y = 0;
    for (int sourceY = sourceTop; sourceY < sourceBottom;) {
        // The rows after one to split, up to the next one, are copied
        // together with it, below the rows it inserts.
        int end = sourceY + 1;
        while (end < sourceBottom && m_plans.Of(end).inserted == 0) {
            ++end;
        }
        const int knitY = y + m_plans.Of(sourceY).inserted;
        const int count = std::min(end - sourceY, m_area.Height() - knitY);
        if (count <= 0) {
            break;
        }
        m_area.CopyRows(m_canvases, sourceY, knitY, count);
        SplitRow(sourceY, knitY);
        sourceY += count;
        y = knitY + count;
    }
    return y;
}

void TableWalk::SplitRow(int sourceY, int y) {
    const RowPlans::Plan& plan = m_plans.Of(sourceY);
    if (plan.inserted == 0) {
        return;
    }
    MarkInsertedRows(y, plan.inserted);
    NarrowingRows rows(m_area.Knit(), m_area.FuncLine(), y, plan.kinds);
    m_plans.FindRunsOf(sourceY, m_runs);
    rows.Write(m_runs, m_areaLeft);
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

SplitResult SplitByTable(const SplitCanvases& canvases, platform::Rect selection,
                         const SplitOptions& options, BitmapList& result) {
    const RowPlans plans(canvases, selection, ChosenColours(options.colours), options.separately);
    const int inserted = plans.Inserted();
    if (inserted == 0) {
        return {SplitOutcome::NothingToSplit};
    }
    const ContentOfCanvases content = AreaOfContent(canvases, selection);
    platform::Rect area = content.area;
    if (area.top < inserted) {
        // The content moves up by the inserted rows; what lies below it stays.
        return {.outcome = SplitOutcome::RowsOutOfRange,
                .rowsNeeded = canvases.knit.height() - area.top + inserted};
    }
    const int sourceTop = area.top;
    area.top -= inserted;
    area.left = std::max(0, area.left - kRackingMargin);
    area.right = std::min(canvases.knit.width(), area.right + kRackingMargin);
    std::optional<RebuiltArea> rebuilt = RebuiltArea::Create(
        canvases, area, HasCells(canvases.intarsia, area.intersected(content.intarsia)),
        HasCells(canvases.jacquard, area.intersected(content.jacquard)));
    if (!rebuilt) {
        return {SplitOutcome::Unreadable};
    }
    TableWalk walk(canvases, *rebuilt, area, plans, options.separately);
    rebuilt->ClearRowsFrom(walk.WriteRows(sourceTop, area.bottom));
    std::move(*rebuilt).AppendTo(result);
    return {SplitOutcome::Split};
}

}  // namespace velmar::narrowing
