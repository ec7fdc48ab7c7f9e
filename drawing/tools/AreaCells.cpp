/*
 * Computes stretched and shadowed cells of 8-bit images as new images, leaving the canvas itself
 * unchanged. StretchCells samples a range into an image of another size. ShadowCells turns the
 * direction into a unit step, finds the box of the checked base colours, works out the area the
 * shadow can touch and then casts from row to row into a copy of that area. Both work on colour
 * numbers, not colours, so the format is checked before any scan line is read.
 */
#include "drawing/tools/AreaCells.h"

#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <array>

namespace sketchkit {
namespace {

// The shadow types: which rows of the base box cast a shadow.
constexpr int kOddRows = 1;
constexpr int kEvenRows = 2;
constexpr int kEveryNthRow = 3;

// Right and bottom are exclusive: a box from 2 to 5 holds columns 2, 3 and 4.
bool contains(const platform::Rect& rect, QPoint cell) {
    return cell.x() >= rect.left && cell.x() < rect.right && cell.y() >= rect.top &&
           cell.y() < rect.bottom;
}

// An empty box is left out instead of being merged, or the {0, 0, 0, 0} that baseBox starts from
// would pull each result to the origin: with {5, 5, 8, 8} the union stays {5, 5, 8, 8}.
platform::Rect united(const platform::Rect& a, const platform::Rect& b) {
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// `row` counts from 0 at the top of the base box, so the odd type skips the top row and the even
// type includes it. An interval of 3 casts from rows 0, 3, 6 and so on; an interval of 0 means
// every row and also avoids a division by zero. An unknown type casts from every row.
bool castsFromRow(int type, int intervalRow, int row) {
    switch (type) {
        case kOddRows:
            return row % 2 == 1;
        case kEvenRows:
            return row % 2 == 0;
        case kEveryNthRow:
            return intervalRow == 0 || row % intervalRow == 0;
        default:
            return true;
    }
}

// The box of the checked base colours' cells within `range`.
platform::Rect baseBox(const QImage& canvas, const platform::Rect& range,
                       const ShadowOptions& options) {
    platform::Rect box{0, 0, 0, 0};
    for (const ShadowRow& slot : options.m_rows) {
        // Reset for each slot, because the search takes the range in and hands the found box back
        // through the same variable.
        platform::Rect found = range;
        if (slot.bShadow != 0 && handykit::GetBitmapRectByPixel(
                                     canvas, static_cast<std::uint8_t>(slot.nBaseColor), found)) {
            box = united(box, found);
        }
    }
    return box;
}

}  // namespace

QImage StretchCells(const QImage& canvas, const platform::Rect& range, QSize size) {
    const platform::Rect source = range.normalized();
    if (canvas.format() != QImage::Format_Indexed8 || size.isEmpty() || source.isEmpty()) {
        return {};
    }
    QImage stretched(size, QImage::Format_Indexed8);
    if (stretched.isNull()) {
        return {};
    }
    stretched.setColorTable(canvas.colorTable());
    // Cells whose source lies outside the canvas are skipped below and keep colour 0.
    stretched.fill(0);
    // Target cells per source cell. Stretching 3 columns to 6 gives 2.0, so target columns 0 to 5
    // read source columns 0, 0, 1, 1, 2, 2. The cap at the last row and column keeps rounding from
    // stepping past the range.
    const double xScale = static_cast<double>(size.width()) / static_cast<double>(source.width());
    const double yScale = static_cast<double>(size.height()) / static_cast<double>(source.height());
    const auto lastColumn = static_cast<int>(source.width()) - 1;
    const auto lastRow = static_cast<int>(source.height()) - 1;
    for (int i = 0; i < size.height(); ++i) {
        const int y = source.top + std::min(static_cast<int>(i / yScale), lastRow);
        if (y < 0 || y >= canvas.height()) {
            continue;
        }
        const uchar* from = canvas.constScanLine(y);
        uchar* to = stretched.scanLine(i);
        for (int j = 0; j < size.width(); ++j) {
            const int x = source.left + std::min(static_cast<int>(j / xScale), lastColumn);
            if (x >= 0 && x < canvas.width()) {
                to[j] = from[x];
            }
        }
    }
    return stretched;
}

std::optional<QPoint> ShadowStep(int direction) {
    static constexpr std::array<QPoint, 8> kSteps = {
        {{1, 1}, {0, 1}, {-1, 1}, {1, 0}, {-1, 0}, {1, -1}, {0, -1}, {-1, -1}}};
    // Checked before 1 is subtracted for the index. Code 1 gives (1, 1), down and right; code 8
    // gives (-1, -1).
    if (direction < 1 || direction > static_cast<int>(kSteps.size())) {
        return std::nullopt;
    }
    return kSteps[static_cast<std::size_t>(direction - 1)];
}

std::optional<ShadowEdit> ShadowCells(const QImage& canvas, const platform::Rect& range,
                                      const platform::Rect& data, const ShadowOptions& options,
                                      int direction) {
    const std::optional<QPoint> step = ShadowStep(direction);
    const platform::Rect source = range.normalized();
    if (!step || canvas.format() != QImage::Format_Indexed8) {
        return std::nullopt;
    }
    const platform::Rect base = baseBox(canvas, source, options);
    if (base.isEmpty()) {
        return std::nullopt;
    }
    const int needles = std::max(options.m_nNeedles, 1);
    // One step more than the farthest needle: with 2 needles and an interval of 1 the targets lie
    // 2 and 3 steps off, and the box is shifted by 4.
    const int offset = needles + options.m_nInterval + 1;
    const platform::Rect shifted =
        options.m_bSelection != 0
            ? source
            : platform::Rect{base.left + offset * step->x(), base.top + offset * step->y(),
                             base.right + offset * step->x(), base.bottom + offset * step->y()};
    // The cut to the canvas lets the copy below hold only real cells, and makes the target check
    // enough to index both images.
    const platform::Rect area = united(base, shifted)
                                    .intersected(data.normalized())
                                    .intersected({0, 0, canvas.width(), canvas.height()});
    if (area.isEmpty()) {
        return std::nullopt;
    }
    ShadowEdit edit{.area = area,
                    .before = canvas.copy(area.left, area.top, static_cast<int>(area.width()),
                                          static_cast<int>(area.height())),
                    .after = {}};
    edit.after = edit.before.copy();
    const auto codeAt = [&canvas](QPoint cell) { return canvas.constScanLine(cell.y())[cell.x()]; };
    for (int y = base.top; y < base.bottom; ++y) {
        if (!castsFromRow(options.m_nType, options.m_nIntervalRow, y - base.top)) {
            continue;
        }
        for (int x = base.left; x < base.right; ++x) {
            const QPoint cell(x, y);
            const QPoint next = cell + *step;
            const uchar code = codeAt(cell);
            // Only a cell whose neighbour in the shadow's direction has another colour, or lies
            // outside the base box, casts. With step (1, 0) and a run over columns 5 to 7, column
            // 7 alone casts; 2 needles with no interval then land on columns 8 and 9.
            if (contains(base, next) && codeAt(next) == code) {
                continue;
            }
            // There is no stop at the first match: slots sharing a base colour all cast, and a
            // later one overwrites an earlier one.
            for (const ShadowRow& slot : options.m_rows) {
                if (slot.bShadow == 0 || slot.nBaseColor != code) {
                    continue;
                }
                for (int m = 0; m < needles; ++m) {
                    const QPoint target = cell + *step * (options.m_nInterval + 1 + m);
                    if (!contains(area, target)) {
                        continue;
                    }
                    const QPoint inArea(target.x() - area.left, target.y() - area.top);
                    // Compared with the cells before the edit, so a shadow already cast neither
                    // blocks nor admits another.
                    if (slot.bOverride != 0 &&
                        edit.before.constScanLine(inArea.y())[inArea.x()] != slot.nOverrideColor) {
                        continue;
                    }
                    edit.after.scanLine(inArea.y())[inArea.x()] =
                        static_cast<uchar>(slot.nShadowColor);
                }
            }
        }
    }
    return edit;
}

}  // namespace sketchkit
