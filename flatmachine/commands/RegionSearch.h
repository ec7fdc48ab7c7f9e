#pragma once

#include "platform/support/Rect.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// The 4-connected regions of the non-empty cells of a cell bitmap: the
// figures of the jacquard correction and the pieces of the partial
// separation.
namespace velmar {

// One region: the rectangle that bounds its cells.
struct CellRegion {
    platform::Rect bounds;
};

// The cells `left` to `right` - 1 of a row that region `number` holds.
struct RegionSpan {
    int left = 0;
    int right = 0;
    int number = 0;
};

// A list of regions of one bitmap, numbered from 1 in list order, each held
// as the spans of its rows. Each cell belongs to at most one region: a
// search never takes cells of a region already listed.
class RegionList {
public:
    // Regions of the cells of `extent` of a bitmap: a region never reaches
    // beyond it.
    explicit RegionList(platform::Rect extent);

    // Appends the regions of the non-zero cells seeded in `area`, column by
    // column from its left and each column from the top; a region takes
    // every cell connected to its seed, also beyond `area`. A bitmap that
    // does not hold the extent adds none.
    void GetFloodFill(const QImage& bitmap, platform::Rect area);
    // Appends the regions of the non-zero cells of `area` whose colour is
    // (with `chosen`) or is not (without) one of `colours`, seeded row by
    // row from the bottom of `area` and each row from the left; a region
    // keeps to `area`.
    void GetFloodFill(const QImage& bitmap, platform::Rect area,
                      std::span<const std::uint8_t> colours, bool chosen);

    int Count() const { return static_cast<int>(m_regions.size()); }
    // Region `index`, 1 to Count().
    const CellRegion& Region(int index) const {
        return m_regions[static_cast<std::size_t>(index - 1)];
    }
    // The first region holding the cell, or null.
    const CellRegion* PointInRegion(int x, int y) const;
    // The number of the region holding the cell, 0 for none.
    int PointInRegionIndex(int x, int y) const;
    // The spans of row `y` of the extent, from the left.
    std::span<const RegionSpan> RowSpans(int y) const;

private:
    struct Fill;
    struct Run {
        int y = 0;
        int left = 0;
        int right = 0;
    };

    // An 8-bit bitmap that holds the extent.
    bool Searchable(const QImage& bitmap) const;
    void Search(const Fill& fill, platform::Rect area, bool seedsByColumn);
    // The runs of row `y` whose cells count and are in no listed region.
    void AddRuns(const Fill& fill, int y, std::vector<Run>& runs) const;
    // The rows' spans of the new regions put with those listed, each row's
    // from the left.
    void IndexRows(const std::vector<Run>& runs, const std::vector<std::uint32_t>& numbers);

    platform::Rect m_extent;
    std::vector<CellRegion> m_regions;
    // Row r's spans are m_spans[m_rowStarts[r]] up to m_spans[m_rowStarts[r + 1]].
    std::vector<std::size_t> m_rowStarts;
    std::vector<RegionSpan> m_spans;
};

// The spans of the non-zero cells of every row of a cell bitmap, each
// numbered by its 4-connected region: the spans of one region share a
// number, and no other span has it. Numbers follow no order (for the
// regions in seed order, see RegionList).
class ConnectedSpans {
public:
    // None for a bitmap that is not an 8-bit one.
    explicit ConnectedSpans(const QImage& bitmap);

    // The spans of row `y`, from the left.
    std::span<const RegionSpan> RowSpans(int y) const;

private:
    // Row r's spans are m_spans[m_rowStarts[r]] up to m_spans[m_rowStarts[r + 1]].
    std::vector<std::size_t> m_rowStarts;
    std::vector<RegionSpan> m_spans;
};

}  // namespace velmar
