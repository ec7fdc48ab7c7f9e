/*
 * Finds the connected regions of a knit selection and ranks them from lowest to highest. Analyse
 * narrows the selection to its band, fills the region list, has rows and columns checked for
 * interleaving, and hands out a PartRegions only once its order is set. The column sequences serve
 * twice: they reveal a region met twice apart, and they then tell which of two regions lies lower.
 */
#include "flatmachine/commands/PartRegions.h"

#include "utility/bitmap/BitmapBounds.h"

#include <numeric>
#include <utility>

namespace velmar {
namespace {

// Whether a sequence of region numbers, a number added only when it differs
// from the one before, meets no number twice: `stamps` holds, per number,
// the last sequence `line` that met it.
class RepeatCheck {
public:
    // Region numbers start at 1, so slot 0 stays unused. The stamp -1 means not met yet, so no
    // line may be numbered -1.
    explicit RepeatCheck(int count) : m_stamps(static_cast<std::size_t>(count) + 1, -1) {}

    // False when `number` was met in `line` before the number just met.
    bool Meet(int number, int line) {
        int& stamp = m_stamps[static_cast<std::size_t>(number)];
        if (stamp == line) {
            return false;
        }
        stamp = line;
        return true;
    }

private:
    std::vector<int> m_stamps;
};

}  // namespace

PartRegions::PartRegions(RegionList regions, platform::Rect band, int looseCount)
    : m_regions(std::move(regions)), m_band(band), m_looseCount(looseCount) {}

std::optional<PartRegions> PartRegions::Analyse(const QImage& knit, platform::Rect selection,
                                                std::span<const std::uint8_t> separation,
                                                bool withSeparators) {
    platform::Rect band = selection.normalized();
    if (band.isEmpty() || !handykit::GetBitmapRect(knit, band) || band.isEmpty()) {
        return std::nullopt;
    }
    RegionList regions(band);
    int looseCount = 0;
    if (withSeparators) {
        // The loose regions must be filled first: IsLoose takes the numbers up to looseCount for
        // loose, so the pieces have to be numbered after them.
        regions.GetFloodFill(knit, band, separation, true);
        looseCount = regions.Count();
    }
    regions.GetFloodFill(knit, band, separation, false);
    if (regions.Count() < 2) {
        return std::nullopt;
    }
    PartRegions parts(std::move(regions), band, looseCount);
    const std::vector<std::vector<int>> columns = parts.ColumnSequences();
    // An empty list can only mean a failed column check, since the band has at least one column.
    if (!parts.RowsKeepApart() || columns.empty()) {
        return std::nullopt;
    }
    parts.OrderLowestFirst(columns);
    return parts;
}

bool PartRegions::RowsKeepApart() const {
    RepeatCheck check(Count());
    for (int y = m_band.top; y < m_band.bottom; ++y) {
        int last = 0;
        for (const RegionSpan& span : RowSpans(y)) {
            // Spans of one region with only empty cells between them count as a single meeting: 1,
            // 1, 2 passes, while 1, 2, 1 fails.
            if (span.number == last) {
                continue;
            }
            if (!check.Meet(span.number, y)) {
                return false;
            }
            last = span.number;
        }
    }
    return true;
}

// Empty when a column meets a region twice apart.
std::vector<std::vector<int>> PartRegions::ColumnSequences() const {
    const auto width = static_cast<std::size_t>(m_band.width());
    std::vector<std::vector<int>> columns(width);
    std::vector<int> last(width, 0);
    for (int y = m_band.top; y < m_band.bottom; ++y) {
        for (const RegionSpan& span : RowSpans(y)) {
            for (auto x = static_cast<std::size_t>(span.left - m_band.left);
                 x < static_cast<std::size_t>(span.right - m_band.left); ++x) {
                // `last` outlives empty cells, so a column reading 1, 0, 1, 2 gives 1, 2.
                if (last[x] != span.number) {
                    last[x] = span.number;
                    columns[x].push_back(span.number);
                }
            }
        }
    }
    RepeatCheck check(Count());
    for (std::size_t x = 0; x < width; ++x) {
        for (const int number : columns[x]) {
            if (!check.Meet(number, static_cast<int>(x))) {
                return {};
            }
        }
    }
    return columns;
}

// Each region against every later one, exchanged when the later lies below;
// an exchanged region goes on being compared from its new place.
void PartRegions::OrderLowestFirst(const std::vector<std::vector<int>>& columns) {
    // Turns the columns into a list per region. Walking x upward leaves each list sorted by
    // column, which LiesBelow relies on.
    std::vector<std::vector<ColumnPlace>> places(static_cast<std::size_t>(Count()) + 1);
    for (std::size_t x = 0; x < columns.size(); ++x) {
        for (std::size_t place = 0; place < columns[x].size(); ++place) {
            places[static_cast<std::size_t>(columns[x][place])].push_back(
                {.x = static_cast<int>(x), .place = place});
        }
    }
    m_order.resize(static_cast<std::size_t>(Count()));
    std::iota(m_order.begin(), m_order.end(), 1);
    // LiesBelow mixes two criteria and need not be transitive, so std::sort, which requires a
    // strict weak ordering, cannot replace these loops.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        for (std::size_t j = i + 1; j < m_order.size(); ++j) {
            if (LiesBelow(m_order[j], m_order[i], places)) {
                std::swap(m_order[i], m_order[j]);
            }
        }
    }
}

bool PartRegions::LiesBelow(int b, int a,
                            const std::vector<std::vector<ColumnPlace>>& places) const {
    const std::vector<ColumnPlace>& ofA = places[static_cast<std::size_t>(a)];
    const std::vector<ColumnPlace>& ofB = places[static_cast<std::size_t>(b)];
    auto inA = ofA.begin();
    auto inB = ofB.begin();
    // Both lists are walked in step to the first shared column. With a in columns 2 and 3 and b in
    // 3 and 4, column 3 decides, and the larger place is the lower one.
    while (inA != ofA.end() && inB != ofB.end()) {
        if (inA->x < inB->x) {
            ++inA;
        } else if (inB->x < inA->x) {
            ++inB;
        } else {
            return inB->place > inA->place;
        }
    }
    // Without a shared column the bottoms decide; equal ones give false, which leaves the pair in
    // its present order.
    return Region(b).bounds.bottom > Region(a).bounds.bottom;
}

}  // namespace velmar
