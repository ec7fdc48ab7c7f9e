#include "flatmachine/commands/RegionSearch.h"

#include "flatmachine/commands/CellBlocks.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace velmar {

// What one search reads: the bitmap's cells, the cells it may take and the
// colours that count.
struct RegionList::Fill {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    platform::Rect bounds;
    std::array<bool, 256> counts{};
    // Every non-zero colour counts: eight cells can be tried at once.
    bool everyColour = false;

    const uchar* Row(int y) const { return bits + y * stride; }
};

namespace {

// The runs' regions as they join: each run's set leads to its first run.
class JoinedRuns {
public:
    // Runs up to `count` lead their own sets.
    void Grow(std::size_t count) {
        while (m_lead.size() < count) {
            m_lead.push_back(static_cast<std::uint32_t>(m_lead.size()));
        }
    }

    std::uint32_t Lead(std::uint32_t run) {
        std::uint32_t lead = run;
        while (m_lead[lead] != lead) {
            lead = m_lead[lead];
        }
        while (m_lead[run] != lead) {
            run = std::exchange(m_lead[run], lead);
        }
        return lead;
    }
    void Join(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t leadA = Lead(a);
        const std::uint32_t leadB = Lead(b);
        m_lead[std::max(leadA, leadB)] = std::min(leadA, leadB);
    }

private:
    std::vector<std::uint32_t> m_lead;
};

// Joins the runs of a row, from `here` on, with those of the row above it,
// `above` up to `here`, that they touch.
template <typename Run>
void JoinRows(const std::vector<Run>& runs, std::size_t above, std::size_t here,
              JoinedRuns& joined) {
    const std::size_t aboveEnd = here;
    while (above < aboveEnd && here < runs.size()) {
        if (runs[above].left < runs[here].right && runs[here].left < runs[above].right) {
            joined.Join(static_cast<std::uint32_t>(above), static_cast<std::uint32_t>(here));
        }
        if (runs[above].right < runs[here].right) {
            ++above;
        } else {
            ++here;
        }
    }
}

// What a search found of one joined set of runs.
struct FoundRegion {
    platform::Rect bounds;
    // Its first cell of the area in seed order, none when it has none.
    std::uint64_t seed = std::numeric_limits<std::uint64_t>::max();
};

// The seed order of a search as one number per cell: smaller comes first.
std::uint64_t SeedKey(int major, int minor) {
    return (std::uint64_t{static_cast<std::uint32_t>(major)} << 32) |
           static_cast<std::uint32_t>(minor);
}

}  // namespace

RegionList::RegionList(platform::Rect extent)
    : m_extent(extent.isEmpty() ? platform::Rect{} : extent),
      m_rowStarts(static_cast<std::size_t>(m_extent.height()) + 1, 0) {}

bool RegionList::Searchable(const QImage& bitmap) const {
    return bitmap.format() == QImage::Format_Indexed8 && m_extent.left >= 0 && m_extent.top >= 0 &&
           m_extent.right <= bitmap.width() && m_extent.bottom <= bitmap.height();
}

void RegionList::GetFloodFill(const QImage& bitmap, platform::Rect area) {
    if (!Searchable(bitmap)) {
        return;
    }
    Fill fill{.bits = bitmap.constBits(),
              .stride = bitmap.bytesPerLine(),
              .bounds = m_extent,
              .everyColour = true};
    fill.counts.fill(true);
    fill.counts[0] = false;
    Search(fill, area, true);
}

void RegionList::GetFloodFill(const QImage& bitmap, platform::Rect area,
                              std::span<const std::uint8_t> colours, bool chosen) {
    if (!Searchable(bitmap)) {
        return;
    }
    Fill fill{.bits = bitmap.constBits(),
              .stride = bitmap.bytesPerLine(),
              .bounds = area.normalized().intersected(m_extent)};
    fill.counts.fill(!chosen);
    for (const std::uint8_t colour : colours) {
        fill.counts[colour] = chosen;
    }
    fill.counts[0] = false;
    Search(fill, fill.bounds, false);
}

void RegionList::AddRuns(const Fill& fill, int y, std::vector<Run>& runs) const {
    const std::span<const RegionSpan> listed = RowSpans(y);
    auto nextListed = listed.begin();
    // Takes a run of counting cells without the cells of regions already
    // listed.
    const auto take = [&](int x, int end) {
        for (;;) {
            while (nextListed != listed.end() && nextListed->right <= x) {
                ++nextListed;
            }
            if (nextListed == listed.end() || nextListed->left >= end) {
                runs.push_back({.y = y, .left = x, .right = end});
                return;
            }
            if (nextListed->left > x) {
                runs.push_back({.y = y, .left = x, .right = nextListed->left});
            }
            x = std::min(nextListed->right, end);
            if (x >= end) {
                return;
            }
        }
    };
    const uchar* cells = fill.Row(y);
    const int left = fill.bounds.left;
    const int right = fill.bounds.right;
    if (fill.everyColour) {
        cellblocks::ForEachFilledRun(cells, left, right, take);
        return;
    }
    for (int x = cellblocks::NextMarked(cells, left, right, fill.counts, true); x < right;) {
        const int end = cellblocks::NextMarked(cells, x, right, fill.counts, false);
        take(x, end);
        x = cellblocks::NextMarked(cells, end, right, fill.counts, true);
    }
}

// The runs of counting cells, row by row, join with the runs they touch
// in the row above: each set of joined runs is one region, the same cells
// as a fill from any of them would take.
void RegionList::Search(const Fill& fill, platform::Rect area, bool seedsByColumn) {
    area = area.normalized().intersected(fill.bounds);
    if (area.isEmpty() || fill.bounds.isEmpty()) {
        return;
    }
    std::vector<Run> runs;
    JoinedRuns joined;
    std::size_t above = 0;
    for (int y = fill.bounds.top; y < fill.bounds.bottom; ++y) {
        const std::size_t rowStart = runs.size();
        AddRuns(fill, y, runs);
        if (runs.size() >= std::numeric_limits<std::uint32_t>::max()) {
            return;
        }
        joined.Grow(runs.size());
        JoinRows(runs, above, rowStart, joined);
        above = rowStart;
    }
    // Each run's set by the order its lead run was met; a lead comes before
    // the other runs of its set. The set being gathered stays aside while
    // its runs follow each other, as the runs of a large figure do.
    std::vector<std::uint32_t> sets(runs.size());
    std::vector<FoundRegion> found;
    constexpr std::uint32_t kNoSet = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t current = kNoSet;
    FoundRegion gathering;
    for (std::uint32_t k = 0; k < runs.size(); ++k) {
        const Run& run = runs[k];
        const std::uint32_t lead = joined.Lead(k);
        if (lead == k) {
            sets[k] = static_cast<std::uint32_t>(found.size());
            found.push_back({.bounds = {run.left, run.y, run.right, run.y + 1}});
        } else {
            sets[k] = sets[lead];
        }
        if (sets[k] != current) {
            if (current != kNoSet) {
                found[current] = gathering;
            }
            current = sets[k];
            gathering = found[current];
        }
        platform::Rect& bounds = gathering.bounds;
        bounds = {std::min(bounds.left, run.left), std::min(bounds.top, run.y),
                  std::max(bounds.right, run.right), std::max(bounds.bottom, run.y + 1)};
        const int left = std::max(run.left, area.left);
        if (run.y >= area.top && run.y < area.bottom && left < std::min(run.right, area.right)) {
            gathering.seed =
                std::min(gathering.seed, seedsByColumn ? SeedKey(left, run.y)
                                                       : SeedKey(area.bottom - 1 - run.y, left));
        }
    }
    if (current != kNoSet) {
        found[current] = gathering;
    }
    std::vector<std::uint32_t> seeded;
    for (std::uint32_t set = 0; set < found.size(); ++set) {
        if (found[set].seed != FoundRegion{}.seed) {
            seeded.push_back(set);
        }
    }
    std::stable_sort(seeded.begin(), seeded.end(), [&found](std::uint32_t a, std::uint32_t b) {
        return found[a].seed < found[b].seed;
    });
    // Per set, its region's number; 0 for a set seeded outside the area,
    // which is not listed.
    std::vector<int> numbers(found.size(), 0);
    for (const std::uint32_t set : seeded) {
        m_regions.push_back({.bounds = found[set].bounds});
        numbers[set] = Count();
    }
    for (std::uint32_t& set : sets) {
        set = static_cast<std::uint32_t>(numbers[set]);
    }
    IndexRows(runs, sets);
}

void RegionList::IndexRows(const std::vector<Run>& runs,
                           const std::vector<std::uint32_t>& numbers) {
    std::vector<RegionSpan> spans;
    spans.reserve(m_spans.size() + runs.size());
    std::vector<std::size_t> rowStarts(m_rowStarts.size(), 0);
    std::size_t next = 0;
    for (std::size_t row = 0; row + 1 < m_rowStarts.size(); ++row) {
        rowStarts[row] = spans.size();
        const int y = m_extent.top + static_cast<int>(row);
        const std::span<const RegionSpan> listed = RowSpans(y);
        auto old = listed.begin();
        for (; next < runs.size() && runs[next].y == y; ++next) {
            if (numbers[next] == 0) {
                continue;
            }
            for (; old != listed.end() && old->left < runs[next].left; ++old) {
                spans.push_back(*old);
            }
            spans.push_back({.left = runs[next].left,
                             .right = runs[next].right,
                             .number = static_cast<int>(numbers[next])});
        }
        spans.insert(spans.end(), old, listed.end());
    }
    rowStarts.back() = spans.size();
    m_spans = std::move(spans);
    m_rowStarts = std::move(rowStarts);
}

std::span<const RegionSpan> RegionList::RowSpans(int y) const {
    if (y < m_extent.top || y >= m_extent.bottom) {
        return {};
    }
    const auto row = static_cast<std::size_t>(y - m_extent.top);
    return std::span<const RegionSpan>(m_spans).subspan(m_rowStarts[row],
                                                        m_rowStarts[row + 1] - m_rowStarts[row]);
}

const CellRegion* RegionList::PointInRegion(int x, int y) const {
    const int index = PointInRegionIndex(x, y);
    return index == 0 ? nullptr : &Region(index);
}

int RegionList::PointInRegionIndex(int x, int y) const {
    const std::span<const RegionSpan> spans = RowSpans(y);
    // The last span starting at or left of x.
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), x,
                         [](int column, const RegionSpan& span) { return column < span.left; });
    if (after == spans.begin() || std::prev(after)->right <= x) {
        return 0;
    }
    return std::prev(after)->number;
}

ConnectedSpans::ConnectedSpans(const QImage& bitmap) {
    if (bitmap.format() != QImage::Format_Indexed8) {
        return;
    }
    const uchar* bits = bitmap.constBits();
    const qsizetype stride = bitmap.bytesPerLine();
    const int width = bitmap.width();
    m_rowStarts.reserve(static_cast<std::size_t>(bitmap.height()) + 1);
    JoinedRuns joined;
    std::size_t above = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::size_t rowStart = m_spans.size();
        m_rowStarts.push_back(rowStart);
        cellblocks::ForEachFilledRun(bits + y * stride, 0, width, [this](int left, int right) {
            m_spans.push_back({.left = left, .right = right});
        });
        if (m_spans.size() >= std::numeric_limits<std::uint32_t>::max()) {
            m_rowStarts.clear();
            m_spans.clear();
            return;
        }
        joined.Grow(m_spans.size());
        JoinRows(m_spans, above, rowStart, joined);
        above = rowStart;
    }
    m_rowStarts.push_back(m_spans.size());
    for (std::uint32_t k = 0; k < m_spans.size(); ++k) {
        m_spans[k].number = static_cast<int>(joined.Lead(k)) + 1;
    }
}

std::span<const RegionSpan> ConnectedSpans::RowSpans(int y) const {
    if (y < 0 || static_cast<std::size_t>(y) + 1 >= m_rowStarts.size()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(y);
    return std::span<const RegionSpan>(m_spans).subspan(m_rowStarts[row],
                                                        m_rowStarts[row + 1] - m_rowStarts[row]);
}

}  // namespace velmar
