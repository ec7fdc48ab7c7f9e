/*
 * Selects cells by flooding the page from a clicked cell and keeps two results: a region, used for
 * hit tests and for copying the cells out, and a list of edge cells, used to mark the selection on
 * screen. Each successful SelectRegion adds to both and fits the position to the united region.
 * The normal drawing pass paints nothing; the marks appear only through the tracker in its Outline
 * state.
 */
#include "drawing/objects/DrawMagicWand.h"

#include "drawing/document/EditView.h"
#include "drawing/objects/CellFlood.h"
#include "drawing/objects/DrawRange.h"
#include "utility/bitmap/BitmapConvert.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstring>

namespace sketchkit {
namespace {

// Below this zoom an edge cell shows as its square, below the second as its
// circle, from there as a rounded square.
constexpr int kCircleZoom = 3;
constexpr int kRoundedZoom = 12;

// The edge cells of `run`, a run the flood took: those with a cell of
// `bounds` beside them, diagonals included, that the flood did not take.
void appendEdgeCells(const CellFlood& flood, const handykit::CellRun& run,
                     const platform::Rect& bounds, std::vector<QPoint>& edges) {
    // One flag per cell of the run, so that a cell with several open neighbours is still listed
    // once for this run.
    std::vector<bool> edge(static_cast<std::size_t>(run.right - run.left));
    // An open cell touches the columns from one before it to one after it, cut to the run. For a
    // run over columns 5 to 8, an open cell above column 6 marks 5, 6 and 7, and the open cell at
    // column 4 marks only 5.
    const auto markAround = [&](int column) {
        for (int x = std::max(column - 1, run.left); x <= std::min(column + 1, run.right - 1);
             ++x) {
            edge[static_cast<std::size_t>(x - run.left)] = true;
        }
    };
    const std::uint8_t* row = flood.TakenRow(run.y);
    // The limits are tested before the neighbour is read. A run that ends at the side of `bounds`
    // therefore gets no mark from that side.
    if (run.left > bounds.left && row[run.left - 1] == 0) {
        markAround(run.left - 1);
    }
    if (run.right < bounds.right && row[run.right] == 0) {
        markAround(run.right);
    }
    // One column wider than the run on both sides, which brings in the diagonal neighbours.
    const int first = std::max(run.left - 1, bounds.left);
    const int end = std::min(run.right + 1, bounds.right);
    for (const int y : {run.y - 1, run.y + 1}) {
        if (y < bounds.top || y >= bounds.bottom) {
            continue;
        }
        const std::uint8_t* taken = flood.TakenRow(y);
        for (int x = first; x < end; ++x) {
            // Jumps over taken cells to the next open one; the loop's own step then moves past it.
            // When none is left, the row adds no more marks.
            const void* open = std::memchr(taken + x, 0, static_cast<std::size_t>(end - x));
            if (open == nullptr) {
                break;
            }
            x = static_cast<int>(static_cast<const std::uint8_t*>(open) - taken);
            markAround(x);
        }
    }
    for (std::size_t i = 0; i < edge.size(); ++i) {
        if (edge[i]) {
            edges.emplace_back(run.left + static_cast<int>(i), run.y);
        }
    }
}

}  // namespace

CDrawMagicWand::CDrawMagicWand(const platform::Rect& rect, QPoint point, const QImage& canvas)
    : CDrawFill(rect, point) {
    m_bIsMagic = true;
    // Emptied first, because SelectRegion returns without setting a position when the flood fails.
    m_position = {};
    SelectRegion(rect, point, canvas);
}

CDrawMagicWand::~CDrawMagicWand() = default;

void CDrawMagicWand::SelectRegion(const platform::Rect& rect, QPoint point, const QImage& canvas) {
    const platform::Rect bounds =
        rect.normalized().intersected({0, 0, canvas.width(), canvas.height()});
    CellFlood flood(canvas, {.limit = bounds});
    if (!flood.Fill(point)) {
        // A failed flood leaves the areas selected earlier, and their edge cells, untouched.
        return;
    }
    for (const handykit::CellRun& run : flood.Runs()) {
        // Edges are judged against this flood alone, so cells where the new area meets one added
        // earlier keep their marks.
        appendEdgeCells(flood, run, bounds, m_edgeCells);
    }
    m_region = m_region.united(flood.Region());
    FitToRegion();
}

void CDrawMagicWand::Draw(QPainter& /*painter*/, QPoint /*offset*/, bool /*gammaCorrection*/,
                          bool /*noTracker*/) {}

void CDrawMagicWand::DrawTracker(QPainter& painter, TrackerState state, const EditView& view) {
    if (state != TrackerState::Outline) {
        CDrawObj::DrawTracker(painter, state, view);
        return;
    }
    const QRect client = view.GetClientRect();
    const auto zoom = static_cast<int>(view.GetZoomRatio());
    painter.save();
    painter.setPen(QPen(QColor::fromRgba(ReadSelectionColor()), 1));
    painter.setBrush(Qt::NoBrush);
    for (const QPoint cell : m_edgeCells) {
        const QPoint corner = view.DocToClient(cell);
        const QPoint farCorner = view.DocToClient(cell + QPoint(1, 1));
        // A cell is skipped only when both its corners are off the client area, so one cut by the
        // window's edge can still be drawn.
        if (!client.contains(corner) && !client.contains(farCorner)) {
            continue;
        }
        // The far corner belongs to the next cell and QRect takes its last pixel, hence the step
        // back: corners 16 and 24 give pixels 16 to 23.
        const QRect shown(corner, farCorner - QPoint(1, 1));
        if (zoom < kCircleZoom) {
            painter.drawRect(shown);
        } else if (zoom < kRoundedZoom) {
            painter.drawEllipse(shown);
        } else {
            DrawRoundedCell(painter, shown);
        }
    }
    painter.restore();
}

bool CDrawMagicWand::Intersects(const platform::Rect& cells) const {
    const platform::Rect area = cells.normalized();
    return !area.isEmpty() && m_region.intersects(area.toQRect());
}

QImage CDrawMagicWand::GetRegionBitmap(const QImage& canvas) {
    // Dropped before the checks, so that a refused canvas does not leave the bitmap of an earlier
    // call behind.
    m_regionBitmap = QImage();
    const platform::Rect place = m_position.normalized();
    // The position must lie wholly on the canvas, because the rows below are copied with memcpy
    // and no further clipping.
    if (canvas.isNull() || canvas.format() != QImage::Format_Indexed8 || place.isEmpty() ||
        place.intersected({0, 0, canvas.width(), canvas.height()}) != place) {
        return {};
    }
    QImage cells(place.toQRect().size(), QImage::Format_Indexed8);
    cells.setColorTable(canvas.colorTable());
    cells.fill(0);
    for (const QRect& area : m_region) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // Region cells are in page coordinates; taking off the left and top of `place` turns
            // them into coordinates of the copy.
            std::memcpy(cells.scanLine(y - place.top) + (area.left() - place.left),
                        canvas.constScanLine(y) + area.left(),
                        static_cast<std::size_t>(area.width()));
        }
    }
    handykit::Bitmap8ToOther(cells, {0, 0, cells.width(), cells.height()}, m_regionBitmap,
                             handykit::PixelFormat::Argb32);
    return m_regionBitmap;
}

}  // namespace sketchkit
