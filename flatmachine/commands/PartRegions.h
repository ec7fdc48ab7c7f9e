#pragma once

#include "flatmachine/commands/RegionSearch.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmar {

// The regions of a band of the knit canvas and how they lie one above the
// other: what the partial separation's Split and Revert share.
class PartRegions {
public:
    // The band of a knit selection (corners in any order) is the bounds of
    // its non-zero cells. The 4-connected regions of the band's cells: with
    // `withSeparators` first those of the `separation` colours (the loose
    // regions), then the pieces of the other colours; else the pieces
    // alone. None without a band, with fewer than two regions, or when they
    // interleave: when a row or a column, its empty cells skipped, meets a
    // region, then another, then the first again.
    static std::optional<PartRegions> Analyse(const QImage& knit, platform::Rect selection,
                                              std::span<const std::uint8_t> separation,
                                              bool withSeparators);

    platform::Rect Band() const { return m_band; }
    int Count() const { return m_regions.Count(); }
    // Region `number`, 1 to Count().
    const CellRegion& Region(int number) const { return m_regions.Region(number); }
    bool IsLoose(int number) const { return number <= m_looseCount; }
    // The number of the region of a cell of the band, in canvas cells; 0
    // for none.
    int NumberAt(int x, int y) const { return m_regions.PointInRegionIndex(x, y); }
    // The spans of the regions in row `y`, from the left.
    std::span<const RegionSpan> RowSpans(int y) const { return m_regions.RowSpans(y); }
    // The region numbers from the lowest region to the highest.
    const std::vector<int>& Order() const { return m_order; }

private:
    // Where a region lies in one column: the column and its place among
    // the regions that column meets from the top.
    struct ColumnPlace {
        int x = 0;
        std::size_t place = 0;
    };

    PartRegions(RegionList regions, platform::Rect band, int looseCount);

    // Each row's region numbers in turn, none met twice apart.
    bool RowsKeepApart() const;
    // The regions each column meets from the top, each once.
    std::vector<std::vector<int>> ColumnSequences() const;
    void OrderLowestFirst(const std::vector<std::vector<int>>& columns);
    // Whether region `b` lies below region `a`: lower in the first column
    // that meets both, else reaching a lower row.
    bool LiesBelow(int b, int a, const std::vector<std::vector<ColumnPlace>>& places) const;

    RegionList m_regions;
    platform::Rect m_band;
    int m_looseCount;
    std::vector<int> m_order;
};

}  // namespace velmar
