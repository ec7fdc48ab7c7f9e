#include "flatmachine/commands/JacquardRepair.h"

#include "flatmachine/commands/CellBlocks.h"
#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/PatternCanvases.h"
#include "flatmachine/commands/RegionSearch.h"

#include <span>

namespace velmar {
namespace {

QImage CopyOf(const QImage& canvas, platform::Rect area) {
    area = area.normalized().intersected({0, 0, canvas.width(), canvas.height()});
    if (area.isEmpty() || canvas.format() != QImage::Format_Indexed8) {
        return {};
    }
    return canvas.copy(area.toQRect());
}

std::span<std::uint8_t> RowOf(QImage& copy, int y) {
    return {copy.scanLine(y), static_cast<std::size_t>(copy.width())};
}

// At the left end of each run, this row's cells left of it take the fill
// while the `guide` row's cells there are non-empty.
void ExtendLeftEnds(std::span<std::uint8_t> row, std::span<const std::uint8_t> guide,
                    std::uint8_t colour) {
    std::uint8_t fill = colour;
    for (std::size_t j = 0; j < row.size(); ++j) {
        if (row[j] == 0 || (j > 0 && row[j - 1] != 0)) {
            continue;
        }
        if (colour == 0) {
            fill = row[j];
        }
        for (std::size_t x = j; !guide.empty() && x > 0 && guide[x - 1] != 0; --x) {
            row[x - 1] = fill;
        }
    }
}

// At the right end of each run, this row's cells right of it take the fill
// while the `guide` row's cells there are non-empty.
void ExtendRightEnds(std::span<std::uint8_t> row, std::span<const std::uint8_t> guide,
                     std::uint8_t colour) {
    std::uint8_t fill = colour;
    for (std::size_t j = row.size(); j-- > 0;) {
        if (row[j] == 0 || (j + 1 < row.size() && row[j + 1] != 0)) {
            continue;
        }
        if (colour == 0) {
            fill = row[j];
        }
        for (std::size_t x = j + 1; !guide.empty() && x < row.size() && guide[x] != 0; ++x) {
            row[x] = fill;
        }
    }
}

}  // namespace

QImage CloseFigureGaps(const QImage& canvas, platform::Rect area) {
    area = area.normalized().intersected({0, 0, canvas.width(), canvas.height()});
    if (area.isEmpty() || canvas.format() != QImage::Format_Indexed8) {
        return {};
    }
    const auto width = static_cast<int>(area.width());
    QImage copy = UnwrittenLike(canvas, width, static_cast<int>(area.height()));
    if (copy.isNull()) {
        return copy;
    }
    const ConnectedSpans figures(canvas);
    // Every cell of the area in use is in a figure, so the gaps of a row are
    // the cells between two of its spans that meet the area. Each row is
    // copied just before its gaps close, while it is in the cache.
    for (int i = 0; i < copy.height(); ++i) {
        uchar* row = copy.scanLine(i);
        CopyCells(canvas, area.top + i, area.left, copy, i, width);
        const RegionSpan* left = nullptr;
        for (const RegionSpan& span : figures.RowSpans(area.top + i)) {
            if (span.right <= area.left) {
                continue;
            }
            if (span.left >= area.right) {
                break;  // a gap reaching the row's end stays
            }
            if (left != nullptr && left->number == span.number) {
                const int gap = left->right - area.left;
                cellblocks::FillCells(row + gap, static_cast<std::size_t>(span.left - left->right),
                                      row[gap - 1]);
            }
            left = &span;
        }
    }
    return copy;
}

QImage FillRunEnds(const QImage& canvas, platform::Rect area, FillStart start,
                   std::uint8_t colour) {
    QImage copy = CopyOf(canvas, area);
    if (copy.isNull()) {
        return copy;
    }
    const int top = area.normalized().intersected({0, 0, canvas.width(), canvas.height()}).top;
    const int last = copy.height() - 1;
    for (int c = last; c >= 0; --c) {
        // 1 on the canvas's bottom row when starting left, then in turn.
        const bool extendsAlongBelow =
            (canvas.height() + static_cast<int>(start) - c - top) % 2 == 1;
        const std::span<std::uint8_t> row = RowOf(copy, c);
        const std::span<const std::uint8_t> below =
            c < last ? RowOf(copy, c + 1) : std::span<std::uint8_t>{};
        const std::span<const std::uint8_t> above =
            c > 0 ? RowOf(copy, c - 1) : std::span<std::uint8_t>{};
        ExtendLeftEnds(row, extendsAlongBelow ? below : above, colour);
        ExtendRightEnds(row, extendsAlongBelow ? above : below, colour);
    }
    return copy;
}

}  // namespace velmar
