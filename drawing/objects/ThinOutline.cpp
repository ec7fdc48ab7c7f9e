/*
 * Works out which cells a one-cell-wide outline covers and fills them one by one. Both outline
 * functions gather cells with repeats, from a column and a row pass or from edges that share
 * corners, and end with sortUnique, so the result holds each cell once, by row and then column.
 * With a translucent brush a repeated cell would be blended twice.
 */
#include "drawing/objects/ThinOutline.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sketchkit {
namespace {

// How far the outline lies inside the box's edge at `distance` into a
// corner of radius `along` (with `across` the corner's other radius).
long cornerInset(double distance, double along, double across) {
    if (along <= 0 || distance <= 0) {
        return 0;
    }
    // With both radii 10, a distance of 6 gives t 0.6 and an inset of 2; a distance of 10 gives
    // the full 10. The cap keeps the root's argument from going negative should rounding push the
    // distance past the radius.
    const double t = std::min(1.0, distance / along);
    return std::lround(across * (1 - std::sqrt(1 - t * t)));
}

// How far `position` lies in a corner zone of the span from `low` to
// `high` with corners of `radius`.
double intoCorner(int position, int low, int high, double radius) {
    // In a span from 0 to 20 with radius 5, positions 2 and 18 both give 3, and position 10 gives
    // 0.
    return std::max({0.0, low + radius - position, position - (high - radius)});
}

void sortUnique(std::vector<QPoint>& cells) {
    const auto before = [](QPoint a, QPoint b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    };
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(cells.begin(), cells.end(), before);
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// `from` + `delta` * `step` / `steps` to the nearest whole cell; a tie goes
// towards `middle`.
int nearestCell(int from, int delta, int step, int steps, double middle) {
    const long long numerator = static_cast<long long>(delta) * step;
    long long quotient = numerator / steps;
    long long remainder = numerator % steps;
    // Division cuts towards zero, so a negative quotient is moved down to the floor: -5 / 2
    // becomes -3 with remainder 1. `low` is then the lower neighbour whichever way the edge runs.
    if (remainder < 0) {
        remainder += steps;
        --quotient;
    }
    const long long low = from + quotient;
    if (2 * remainder < steps) {
        return static_cast<int>(low);
    }
    if (2 * remainder > steps) {
        return static_cast<int>(low + 1);
    }
    // Between 4 and 5 with the middle at 10 the tie goes to 5; if both are equally far from it,
    // the lower wins.
    return static_cast<int>(std::abs(static_cast<double>(low) - middle) <=
                                    std::abs(static_cast<double>(low + 1) - middle)
                                ? low
                                : low + 1);
}

}  // namespace

std::vector<QPoint> RoundedOutlineCells(const platform::Rect& box, double rx, double ry) {
    const platform::Rect cells = box.normalized();
    std::vector<QPoint> outline;
    for (int x = cells.left; x <= cells.right; ++x) {
        const long inset = cornerInset(intoCorner(x, cells.left, cells.right, rx), rx, ry);
        outline.emplace_back(x, cells.top + inset);
        outline.emplace_back(x, cells.bottom - inset);
    }
    // Where the outline is steep the column pass leaves gaps, which this pass closes. The radii
    // swap places, as the distance now runs down the box.
    for (int y = cells.top; y <= cells.bottom; ++y) {
        const long inset = cornerInset(intoCorner(y, cells.top, cells.bottom, ry), ry, rx);
        outline.emplace_back(cells.left + inset, y);
        outline.emplace_back(cells.right - inset, y);
    }
    sortUnique(outline);
    return outline;
}

std::vector<QPoint> PolygonOutlineCells(std::span<const QPoint> corners) {
    std::vector<QPoint> outline;
    if (corners.empty()) {
        return outline;
    }
    QPointF middle;
    for (const QPoint corner : corners) {
        middle += QPointF(corner);
    }
    middle /= static_cast<double>(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QPoint a = corners[i];
        // The modulo joins the last corner to the first; a single corner becomes an edge of no
        // length and gives one cell.
        const QPoint b = corners[(i + 1) % corners.size()];
        const int dx = b.x() - a.x();
        const int dy = b.y() - a.y();
        // The longer axis moves exactly one cell a step and the other at most one, so an edge has
        // no gaps: (0, 0) to (5, 2) takes rows 0, 0, 1, 1, 2, 2.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if (steps == 0) {
            outline.push_back(a);
            continue;
        }
        for (int step = 0; step <= steps; ++step) {
            outline.emplace_back(nearestCell(a.x(), dx, step, steps, middle.x()),
                                 nearestCell(a.y(), dy, step, steps, middle.y()));
        }
    }
    sortUnique(outline);
    return outline;
}

void FillCells(QPainter& painter, std::span<const QPoint> cells, const QBrush& brush) {
    for (const QPoint cell : cells) {
        painter.fillRect(QRect(cell, QSize(1, 1)), brush);
    }
}

}  // namespace sketchkit
