/*
 * Represents a selected rectangle of cells that paints nothing as an object and appears only
 * through its tracker, as a marching border or as a mark in each cell. The zoom and a drawing
 * setting choose the style at each call. Animate advances m_nPhase and invalidates the outline,
 * and the next DrawTracker paints the border from that phase. The archive form also carries the
 * selected cells as an ARGB image, built from the document's canvas at the time of writing.
 */
#include "drawing/objects/DrawRange.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/view/NetworkView.h"
#include "platform/archive/Archive.h"
#include "settings/controls/ColorRef.h"
#include "settings/groups/DrawingToolSettings.h"
#include "utility/bitmap/BitmapConvert.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sketchkit {
namespace {

// The outline shows per-cell marks from this zoom, rounded squares only from
// the second.
constexpr float kCellMarkZoom = 3.0F;
constexpr float kCellSquareZoom = 12.0F;
// The corner radius of a cell's rounded square, unless the cell is smaller.
constexpr int kCornerRadius = 12;

[[noreturn]] void refuse(const char* what) {
    throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat, what);
}

// The device pixels the painter reaches, in its own coordinates.
QRect paintedArea(const QPainter& painter) {
    // Undoing the painter's transform turns the device's rectangle into the coordinates the
    // drawing code uses, so it can be compared directly with client positions.
    const QPaintDevice* device = painter.device();
    return painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
}

// One edge of the marching border: `length` pixels from `start` in unit
// steps along one axis.
struct BorderEdge {
    QPoint start;
    QPoint step;
    int length;
};

// The steps k of [0, length) at which start + k * step lies in [low, high].
std::pair<int, int> stepsWithin(int start, int step, int length, int low, int high) {
    // Walking backwards swaps the limits. From 100 with step -1 and length 50, the range 60 to 80
    // gives steps 20 to 40. Without an overlap the first step exceeds the last, and a loop over
    // them does not run.
    const int first = step > 0 ? low - start : start - high;
    const int last = step > 0 ? high - start : start - low;
    return {std::max(first, 0), std::min(last, length - 1)};
}

}  // namespace

CDrawRange::CDrawRange()
    : m_selectionColor(ReadSelectionColor()),
      m_bounds{-kFarthestCell, -kFarthestCell, kFarthestCell, kFarthestCell} {
    m_bIsRange = true;
}

CDrawRange::CDrawRange(const platform::Rect& rect, const platform::Rect& bounds)
    : CDrawObj(rect), m_selectionColor(ReadSelectionColor()), m_bounds(bounds) {
    m_bIsRange = true;
    // The high bound is exclusive. With bounds of 0 to 100, a side at -3 moves by 3 and one at 105
    // by -6, to 99.
    const auto shift = [](int side, int low, int high) {
        if (side < low) {
            return low - side;
        }
        return side >= high ? high - side - 1 : 0;
    };
    // Only the top-left corner is brought inside the bounds. The size is kept, so the right and
    // bottom sides may still lie beyond them.
    Offset(shift(rect.left, bounds.left, bounds.right), shift(rect.top, bounds.top, bounds.bottom));
    m_anchor = m_position;
}

void CDrawRange::Serialize(platform::ArchiveWriter& archive) const {
    CDrawObj::Serialize(archive);
    archive.writeI32(m_nRunCounter);
    archive.writeI32(m_nPhase);
    // Built afresh from the page, not taken from m_rangeImage, which holds what was last read.
    // Without a canvas the image is null and is written as 0 by 0 with no pixels.
    const QImage image = BuildRangeImage();
    const int width = image.width();
    archive.writeI32(width);
    archive.writeI32(image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            archive.writeU32(row[x]);
        }
    }
}

void CDrawRange::Serialize(platform::ArchiveReader& archive, CDrawDoc* document) {
    CDrawObj::Serialize(archive, document);
    const std::int32_t runCounter = archive.readI32();
    const std::int32_t phase = archive.readI32();
    // The phase must be one that Animate can produce, 0 to kPhases - 1; the run counter may also
    // equal kPhases.
    if (runCounter < 0 || runCounter > kPhases || phase < 0 || phase >= kPhases) {
        refuse("range pattern step out of its cycle");
    }
    m_nRunCounter = runCounter;
    m_nPhase = phase;
    const std::int32_t width = archive.readI32();
    const std::int32_t height = archive.readI32();
    // The product is formed in 64 bits, because 50000 by 50000 would overflow an int, and is
    // compared with the pixels the record can still hold before any memory is taken for the image.
    if (width < 0 || height < 0 ||
        std::int64_t{width} * height > archive.remaining() / std::int64_t{sizeof(QRgb)}) {
        refuse("range image larger than its record");
    }
    // Drops the earlier image first, so that an empty record leaves a null image and not the old
    // one.
    m_rangeImage = QImage();
    if (width == 0 || height == 0) {
        return;
    }
    m_rangeImage = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_rangeImage.scanLine(y));
        for (int x = 0; x < width; ++x) {
            row[x] = archive.readU32();
        }
    }
}

QImage CDrawRange::BuildRangeImage() const {
    const CDrawDoc* document = GetDocument();
    const QImage* canvas = document != nullptr ? document->GetCanvas(GetPageIndex()) : nullptr;
    QImage image;
    // A range outside a document, a page without a canvas and a failed conversion all end in the
    // same null image.
    if (canvas == nullptr || !handykit::Bitmap8ToOther(*canvas, m_position.normalized(), image,
                                                       handykit::PixelFormat::Argb32)) {
        return {};
    }
    return image;
}

void CDrawRange::Draw(QPainter& /*painter*/, QPoint /*offset*/, bool /*gammaCorrection*/,
                      bool /*noTracker*/) {}

// The border is used at low zoom whatever the setting, and squares fall back to circles until
// there is room for them: with squares set, zoom 2 gives the border, 8 circles and 12 squares. An
// unknown setting gives circles.
CDrawRange::TrackerStyle CDrawRange::GetTrackerStyle(float zoom) {
    if (zoom < kCellMarkZoom) {
        return kMarchingBorder;
    }
    switch (GetDrawParameters(DrawSelection)) {
        case kMarchingBorder:
            return kMarchingBorder;
        case kCellSquares:
            return zoom < kCellSquareZoom ? kCellCircles : kCellSquares;
        default:
            return kCellCircles;
    }
}

void CDrawRange::DrawTracker(QPainter& painter, TrackerState state, const EditView& view) {
    if (!m_shown) {
        return;
    }
    if (state != TrackerState::Outline) {
        CDrawObj::DrawTracker(painter, state, view);
        return;
    }
    const TrackerStyle style = GetTrackerStyle(view.GetZoomRatio());
    if (style == kMarchingBorder) {
        drawMarchingBorder(painter, view);
    } else {
        drawCellMarks(painter, view, style);
    }
}

// The four edges clockwise from the top-left corner, each without its last
// pixel, as the system's line stepping walks them; the pattern runs on round
// the corners.
void CDrawRange::drawMarchingBorder(QPainter& painter, const EditView& view) const {
    const platform::Rect cells = m_position.normalized();
    const QPoint topLeft = view.DocToClient(QPoint(cells.left, cells.top));
    // The right and bottom sides are exclusive, so this corner is the client position just past
    // the last selected cell.
    const QPoint bottomRight = view.DocToClient(QPoint(cells.right, cells.bottom));
    const int width = bottomRight.x() - topLeft.x();
    const int height = bottomRight.y() - topLeft.y();
    const BorderEdge edges[] = {
        {topLeft, {1, 0}, width},
        {{bottomRight.x(), topLeft.y()}, {0, 1}, height},
        {bottomRight, {-1, 0}, width},
        {{topLeft.x(), bottomRight.y()}, {0, -1}, height},
    };
    // Limits the painting to reachable pixels, which matters when a large selection is zoomed far
    // beyond the window.
    const QRect area = paintedArea(painter);
    // Flips red, green and blue and leaves alpha alone: 0xFF0000FF becomes 0xFFFFFF00.
    const QRgb complement = m_selectionColor ^ 0x00FFFFFFU;
    int walked = 0;
    for (const BorderEdge& edge : edges) {
        const bool along = edge.step.x() != 0;
        const int fixed = along ? edge.start.y() : edge.start.x();
        const bool crosses = along ? fixed >= area.top() && fixed <= area.bottom()
                                   : fixed >= area.left() && fixed <= area.right();
        if (crosses && edge.length > 0) {
            const auto [first, last] = along ? stepsWithin(edge.start.x(), edge.step.x(),
                                                           edge.length, area.left(), area.right())
                                             : stepsWithin(edge.start.y(), edge.step.y(),
                                                           edge.length, area.top(), area.bottom());
            for (int k = first; k <= last; ++k) {
                // The pattern position counts from the start of the whole border, not of the edge.
                // After a top edge of 40 pixels, the right edge begins at 40 plus the phase.
                const bool inSelectionColor = (m_nPhase + walked + k) % kPhases < kMarchRun;
                painter.fillRect(QRect(edge.start + edge.step * k, QSize(1, 1)),
                                 QColor::fromRgb(inSelectionColor ? m_selectionColor : complement));
            }
        }
        // The full length is added even for an edge that is clipped or skipped; otherwise the
        // pattern would shift with the area being repainted.
        walked += std::max(edge.length, 0);
    }
    // Leaves the pattern step that would follow the last border pixel, which the writer stores
    // with the phase.
    m_nRunCounter = (m_nPhase + walked) % kPhases;
}

void CDrawRange::drawCellMarks(QPainter& painter, const EditView& view, TrackerStyle style) const {
    const QRect client = view.GetClientRect();
    const QRect shown = paintedArea(painter).intersected(client);
    if (shown.isEmpty()) {
        return;
    }
    // Only cells under the repainted part of the window are visited. The one added to the last
    // cell turns it into an exclusive side.
    const QPoint firstCell = view.ClientToDoc(shown.topLeft());
    const QPoint lastCell = view.ClientToDoc(shown.bottomRight());
    const platform::Rect cells = m_position.normalized().intersected(
        {firstCell.x(), firstCell.y(), lastCell.x() + 1, lastCell.y() + 1});
    painter.save();
    painter.setPen(QPen(QColor::fromRgb(m_selectionColor), 1));
    painter.setBrush(Qt::NoBrush);
    for (int y = cells.top; y < cells.bottom; ++y) {
        for (int x = cells.left; x < cells.right; ++x) {
            const QPoint corner = view.DocToClient(QPoint(x, y));
            const QPoint farCorner = view.DocToClient(QPoint(x + 1, y + 1));
            if (!client.contains(corner) && !client.contains(farCorner)) {
                continue;
            }
            // QRect takes both corners as inclusive, hence the subtraction: from 20 to a far
            // corner at 32 the cell is 12 pixels wide.
            const QRect cell(corner, farCorner - QPoint(1, 1));
            if (style == kCellCircles) {
                painter.drawEllipse(cell);
                continue;
            }
            DrawRoundedCell(painter, cell);
        }
    }
    painter.restore();
}

QRgb ReadSelectionColor() {
    return prefsmith::toQColor(static_cast<std::uint32_t>(GetDrawParameters(DrawSelectionColor)))
        .rgba();
}

void DrawRoundedCell(QPainter& painter, const QRect& cell) {
    const int w = cell.width();
    const int h = cell.height();
    // The radius never exceeds half the side: a width of 10 gives 5, and widths of 24 and more
    // give 12.
    painter.drawRoundedRect(cell, w <= 2 * kCornerRadius ? w / 2 : kCornerRadius,
                            h <= 2 * kCornerRadius ? h / 2 : kCornerRadius, Qt::AbsoluteSize);
}

void CDrawRange::MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) {
    // The right bound is exclusive, so with bounds of 0 to 100 a handle stops at 99. The lower
    // limit is applied last and wins if the bounds are empty.
    cell.setX(std::max(m_bounds.left, std::min(cell.x(), m_bounds.right - 1)));
    cell.setY(std::max(m_bounds.top, std::min(cell.y(), m_bounds.bottom - 1)));
    CDrawObj::MoveHandleTo(handle, cell, square, view);
}

bool CDrawRange::Intersects(const platform::Rect& cells) const {
    // A hidden range cannot be hit, just as it is not drawn.
    return m_shown && CDrawObj::Intersects(cells);
}

void CDrawRange::Animate(CNetworkView& view) {
    // Only the border has a moving pattern; for cell marks or a hidden range a step would cause a
    // useless repaint.
    if (!m_shown || GetTrackerStyle(view.GetZoomRatio()) != kMarchingBorder) {
        return;
    }
    // Wraps to 0 after kPhases - 1, which keeps the value within what the archive reader accepts.
    m_nPhase = (m_nPhase + 1) % kPhases;
    view.InvalOutline(m_position.normalized());
}

}  // namespace sketchkit
