#include "flatmachine/commands/PartRegions.h"
#include "flatmachine/commands/PartResults.h"
#include "flatmachine/commands/PartSeparation.h"

#include "machinebase/StitchbedType.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace velmar {
namespace {

// How the stacked pieces lie in the result: `height` rows, the band the
// last `bandRows` of them, below `blankRows` rows left blank when the band
// shrinks.
struct SplitLayout {
    platform::Rect pattern;
    int height = 0;
    int bandRows = 0;
    int blankRows = 0;
    bool bottomTouch = false;
    bool topTouch = false;
};

// The band with its pieces stacked: its rows, and whether a piece reaches
// the band's bottom or top, which saves the margin row there.
struct StackedBand {
    std::int64_t rows = 0;
    bool bottomTouch = false;
    bool topTouch = false;

    std::int64_t Growth(const PartRegions& pieces) const { return rows - pieces.Band().height(); }
};

StackedBand Stack(const PartRegions& pieces) {
    const platform::Rect band = pieces.Band();
    StackedBand stacked{.rows = std::int64_t{pieces.Count()} + 1};
    for (int k = 1; k <= pieces.Count(); ++k) {
        const platform::Rect box = pieces.Region(k).bounds;
        stacked.rows += box.height();
        stacked.bottomTouch |= box.bottom == band.bottom;
        stacked.topTouch |= box.top == band.top;
    }
    stacked.rows -= (stacked.bottomTouch ? 1 : 0) + (stacked.topTouch ? 1 : 0);
    return stacked;
}

// None when the band would grow above the canvas's first row.
std::optional<SplitLayout> LayOut(const PartRegions& pieces, const StackedBand& stacked,
                                  platform::Rect pattern) {
    const std::int64_t growth = stacked.Growth(pieces);
    const std::int64_t height = pattern.height() + growth;
    if (growth > pattern.top || height > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return SplitLayout{.pattern = pattern,
                       .height = static_cast<int>(height),
                       .bandRows = static_cast<int>(stacked.rows),
                       .blankRows = static_cast<int>(std::max<std::int64_t>(0, -growth)),
                       .bottomTouch = stacked.bottomTouch,
                       .topTouch = stacked.topTouch};
}

// The row of the first cell above the lowest run of `piece` in column `x`,
// which the separator row takes; none for a column without the piece or
// above the canvas.
std::optional<int> SeparatorSource(const PartRegions& pieces, int piece, int x) {
    const platform::Rect box = pieces.Region(piece).bounds;
    int y = box.bottom - 1;
    while (y >= box.top && pieces.NumberAt(x, y) != piece) {
        --y;
    }
    if (y < box.top) {
        return std::nullopt;
    }
    while (y >= box.top && pieces.NumberAt(x, y) == piece) {
        --y;
    }
    return y >= 0 ? std::optional<int>(y) : std::nullopt;
}

class Stacking {
public:
    Stacking(const PatternCanvases& canvases, const PartRegions& pieces, SplitLayout layout)
        : m_canvases(canvases),
          m_pieces(pieces),
          m_layout(layout),
          m_cells(canvases, static_cast<int>(layout.pattern.width()), Rows()),
          m_funcLine(UnwrittenLike(canvases.funcLine, canvases.funcLine.width(), Rows())) {
        if (!m_funcLine.isNull()) {
            m_funcLine.fill(0);
        }
    }

    bool Made() const { return m_cells.Made() && !m_funcLine.isNull(); }

    void Build() {
        const platform::Rect band = m_pieces.Band();
        const platform::Rect& pattern = m_layout.pattern;
        for (int y = pattern.top; y < band.top; ++y) {
            CopyRow(y, pattern.left, pattern.right, y - pattern.top);
        }
        PlaceBeside();
        PlaceMargins();
        PlacePieces();
    }

    void AppendTo(BitmapList& result) {
        const platform::Rect& pattern = m_layout.pattern;
        const int top = pattern.bottom - Rows();
        m_cells.AppendTo(result, {pattern.left, top, pattern.right, pattern.bottom});
        result.push_back(CellsRecord(std::move(m_funcLine), stitchbed::kViewTypeFuncLine,
                                     {0, top, m_canvases.funcLine.width(), pattern.bottom}));
    }

private:
    int Rows() const { return m_layout.height + m_layout.blankRows; }
    int FirstBandRow() const { return m_layout.height - m_layout.bandRows; }
    int Column(int x) const { return x - m_layout.pattern.left; }

    // Row `row` of the layout (0 at its top) takes the cells `left` to
    // `right` - 1 of canvas row `y`.
    void CopyCells(int y, int left, int right, int row) {
        m_cells.CopyRun(y, left, right, Column(left), row + m_layout.blankRows);
    }
    void CopyFuncLine(int y, int row) {
        const int to = row + m_layout.blankRows;
        if (y >= 0 && y < m_canvases.funcLine.height() && to >= 0 && to < m_funcLine.height()) {
            std::memcpy(m_funcLine.scanLine(to), m_canvases.funcLine.constScanLine(y),
                        static_cast<std::size_t>(m_funcLine.width()));
        }
    }
    void CopyRow(int y, int left, int right, int row) {
        CopyCells(y, left, right, row);
        CopyFuncLine(y, row);
    }

    // The cells beside the band keep to the bottom; those that would land
    // above the band are dropped.
    void PlaceBeside() {
        const platform::Rect band = m_pieces.Band();
        for (int y = band.top; y < band.bottom; ++y) {
            const int row = m_layout.height - (band.bottom - y);
            if (row < FirstBandRow()) {
                continue;
            }
            CopyCells(y, m_layout.pattern.left, band.left, row);
            CopyCells(y, band.right, m_layout.pattern.right, row);
        }
    }

    void PlaceMargins() {
        const platform::Rect band = m_pieces.Band();
        if (!m_layout.bottomTouch) {
            CopyRow(band.bottom - 1, band.left, band.right, m_layout.height - 1);
        }
        if (!m_layout.topTouch) {
            CopyRow(band.top, band.left, band.right, FirstBandRow());
        }
    }

    void PlacePieces() {
        int used = m_layout.bottomTouch ? 0 : 1;
        const std::vector<int>& order = m_pieces.Order();
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int piece = order[k];
            const platform::Rect box = m_pieces.Region(piece).bounds;
            for (int y = box.bottom - 1; y >= box.top; --y) {
                const int row = m_layout.height - used - (box.bottom - y);
                CopyPieceRow(piece, y, row);
                CopyFuncLine(y, row);
            }
            used += static_cast<int>(box.height());
            if (k + 1 == order.size()) {
                break;
            }
            ++used;
            for (int x = box.left; x < box.right; ++x) {
                if (const std::optional<int> source = SeparatorSource(m_pieces, piece, x)) {
                    CopyCells(*source, x, x + 1, m_layout.height - used);
                }
            }
        }
    }

    void CopyPieceRow(int piece, int y, int row) {
        for (const RegionSpan& span : m_pieces.RowSpans(y)) {
            if (span.number == piece) {
                CopyCells(y, span.left, span.right, row);
            }
        }
    }

    const PatternCanvases& m_canvases;
    const PartRegions& m_pieces;
    SplitLayout m_layout;
    PartResults m_cells;
    QImage m_funcLine;
};

}  // namespace

PartResult DoPartSplit(const PatternCanvases& canvases, platform::Rect selection,
                       std::span<const std::uint8_t> separation, BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return {PartOutcome::Unreadable};
    }
    const std::optional<PartRegions> pieces =
        PartRegions::Analyse(canvases.knit, selection, separation, false);
    if (!pieces) {
        return {PartOutcome::Unchanged};
    }
    // The pattern box: the cells in use from the top down to the band's
    // bottom, which it always holds.
    platform::Rect pattern{0, 0, canvases.knit.width(), pieces->Band().bottom};
    handykit::GetBitmapRect(canvases.knit, pattern);
    const StackedBand stacked = Stack(*pieces);
    const std::optional<SplitLayout> layout = LayOut(*pieces, stacked, pattern);
    if (!layout) {
        // The rows below the pattern box stay; it grows upwards.
        const std::int64_t rows = canvases.knit.height() - pattern.top + stacked.Growth(*pieces);
        return {.outcome = PartOutcome::RowsOutOfRange,
                .rowsNeeded = static_cast<int>(
                    std::min<std::int64_t>(rows, std::numeric_limits<int>::max()))};
    }
    Stacking stacking(canvases, *pieces, *layout);
    if (!stacking.Made()) {
        return {PartOutcome::Unreadable};
    }
    stacking.Build();
    stacking.AppendTo(result);
    return {PartOutcome::Separated};
}

}  // namespace velmar
