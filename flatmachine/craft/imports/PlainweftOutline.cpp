/*
 * Draws a piece's outline as an indexed image of codes. The edge steps are first summed to find
 * the starting point that sets the shape against the left and lower borders, then walked into a
 * path, which a symmetric piece extends by its mirrored half. The path is filled on a transparent
 * image, whose alpha decides the code of each pixel.
 */
#include "flatmachine/craft/imports/PlainweftOutline.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>

namespace velmar {
namespace {

// Two points a repetition: more would outline no canvas.
constexpr std::int64_t kMostRepetitions = 1 << 18;

// The lowest running sum of `step` over the edges, 0 counting.
template <typename Step>
std::int64_t lowestSum(const std::vector<tagPlainweftEdge>& edges, Step step) {
    // Sums at the ends of edges are enough: the repetitions of one edge all go the same way, so no
    // lower point hides inside it.
    std::int64_t sum = 0;
    std::int64_t lowest = 0;
    for (const tagPlainweftEdge& edge : edges) {
        sum += std::int64_t{step(edge)} * edge.AutoTimes;
        lowest = std::min(lowest, sum);
    }
    return lowest;
}

// Walks the edges (forwards, or backwards with the rows going down) from
// the path's current point.
template <typename Iterator>
void walk(QPainterPath& path, Iterator first, Iterator last, int rowSign) {
    for (; first != last; ++first) {
        for (int time = 0; time < first->AutoTimes; ++time) {
            QPointF at = path.currentPosition();
            if (first->AutoRow != 0) {
                at.ry() -= rowSign * first->AutoRow;
                path.lineTo(at);
            }
            if (first->AutoPin != 0) {
                at.rx() += first->AutoPin;
                path.lineTo(at);
            }
        }
    }
}

}  // namespace

std::optional<QImage> DrawPlainweftOutline(const PlainweftPiece& piece, QSize canvas,
                                           const QList<QRgb>& palette) {
    std::int64_t repetitions = 0;
    for (const tagPlainweftEdge& edge : piece.edges) {
        repetitions += edge.AutoTimes;
    }
    if (repetitions > kMostRepetitions) {
        return std::nullopt;
    }
    QImage outline(canvas, QImage::Format_ARGB32);
    if (outline.isNull()) {
        return std::nullopt;
    }
    outline.fill(Qt::transparent);
    const auto lowestRow = lowestSum(piece.edges, [](const auto& edge) { return edge.AutoRow; });
    const auto start = -lowestSum(piece.edges, [](const auto& edge) { return edge.AutoPin; });
    // Image y grows downwards and lowestRow is 0 or less, so the lowest point lands on the bottom
    // border. Needle steps reaching -40 give a start of 40 and x 41, which puts the leftmost point
    // at 1.
    QPainterPath path(
        QPointF(static_cast<double>(start + 1), static_cast<double>(canvas.height() + lowestRow)));
    path.setFillRule(Qt::OddEvenFill);
    walk(path, piece.edges.begin(), piece.edges.end(), 1);
    if (piece.Symetry) {
        const QPointF at = path.currentPosition();
        // Mirrors about the starting x, start + 1: with a start of 40, a walk that ended at 36
        // goes on from 82 - 36 = 46.
        path.lineTo(static_cast<double>(2 * start + 2) - at.x(), at.y());
        // Going back along the edges negates both steps, and mirroring turns the needle step round
        // again, so only the row sign changes.
        walk(path, piece.edges.rbegin(), piece.edges.rend(), -1);
    }
    {
        QPainter painter(&outline);
        painter.fillPath(path, QColor(Qt::black));
    }
    // Codes, not colours: the knit canvas holds 1 inside and 0 outside.
    QImage codes(canvas, QImage::Format_Indexed8);
    if (codes.isNull()) {
        return std::nullopt;
    }
    codes.setColorTable(palette);
    const int width = canvas.width();
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(outline.constScanLine(y));
        std::uint8_t* to = codes.scanLine(y);
        for (int x = 0; x < width; ++x) {
            to[x] = qAlpha(from[x]) != 0 ? 1 : 0;
        }
    }
    return codes;
}

}  // namespace velmar
