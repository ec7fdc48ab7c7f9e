#include "flatmachine/commands/JacquardRepair.h"

#include "flatmachine/commands/CellBlocks.h"
#include "flatmachine/commands/RegionSearch.h"

#include <cstring>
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
    QImage copy = CopyOf(canvas, area);
    if (copy.isNull()) {
        return copy;
    }
    area = area.normalized().intersected({0, 0, canvas.width(), canvas.height()});
    RegionList figures({0, 0, canvas.width(), canvas.height()});
    figures.GetFloodFill(canvas, area);
    const int width = copy.width();
    for (int i = 0; i < copy.height(); ++i) {
        uchar* row = copy.scanLine(i);
        // The figures of the canvas row, met from the left as the walk goes.
        const std::span<const RegionSpan> spans = figures.RowSpans(area.top + i);
        auto span = spans.begin();
        const auto figureAt = [&](int column) {
            const int x = area.left + column;
            while (span != spans.end() && span->right <= x) {
                ++span;
            }
            return span != spans.end() && span->left <= x ? span->number : 0;
        };
        for (int gap =
                 cellblocks::NextCell(row, cellblocks::NextCell(row, 0, width, true), width, false);
             gap < width;) {
            const int end = cellblocks::NextCell(row, gap, width, true);
            if (end >= width) {
                break;  // a gap reaching the row's end stays
            }
            const int figure = figureAt(gap - 1);
            if (figure != 0 && figure == figureAt(end)) {
                std::memset(row + gap, row[gap - 1], static_cast<std::size_t>(end - gap));
            }
            gap = cellblocks::NextCell(row, end, width, false);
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
