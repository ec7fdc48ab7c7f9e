/*
 * Prepares the canvases for row and column edits. It picks the canvases an edit reaches, trims
 * each region to its data, tracks how far that region may grow, and makes the bitmaps and planes
 * through which cells are moved. Rectangles exclude their right and bottom edges, and cells are
 * one byte each. Planes point straight into an image's memory, so the image must outlive them.
 */
#include "machinebase/rowcol/CanvasEdit.h"

#include "machinebase/rowcol/LinePlan.h"
#include "platform/memory/LargeBlocks.h"
#include "settings/boxes/Message.h"
#include "utility/bitmap/Plane.h"

#include <algorithm>
#include <cstring>

namespace stitchbed::rowcol {
namespace {

constexpr QStringView kViewTypePat = u"VIEW_TYPE_PAT";

platform::Rect boundsOf(const QImage& bitmap) {
    return {0, 0, bitmap.width(), bitmap.height()};
}

}  // namespace

bool isCanvasBitmap(const QImage* bitmap) {
    return bitmap && handykit::isCanvas(*bitmap);
}

// A canvas without a usable bitmap gives an empty rectangle. Otherwise the smaller extent wins on
// each axis: a bitmap 104 wide on a canvas 100 wide gives columns 0 to 99.
platform::Rect editableBounds(const CanvasInfoTag& canvas) {
    if (!isCanvasBitmap(canvas.pBitmap.get())) {
        return {};
    }
    return boundsOf(*canvas.pBitmap)
        .intersected({0, 0, canvas.szCanvas.width(), canvas.szCanvas.height()});
}

bool isFuncLineCanvas(const CanvasInfoTag& canvas) {
    return canvas.isViewType(kViewTypeFuncLine);
}

bool trimToData(const CanvasInfoTag& canvas, bool rows, bool originAtTop, platform::Rect& rc) {
    if (!isCanvasBitmap(canvas.pBitmap.get())) {
        return false;
    }
    const QImage& bitmap = *canvas.pBitmap;
    platform::Rect area = rc.intersected(boundsOf(bitmap));
    if (area.isEmpty()) {
        return false;
    }
    const std::optional<platform::Rect> found =
        dataBounds(viewOf(bitmap, area, true), isFuncLineCanvas(canvas));
    if (!found) {
        return false;
    }
    // The found bounds count from the corner of the area, so its position is added back.
    const platform::Rect data{area.left + found->left, area.top + found->top,
                              area.left + found->right, area.top + found->bottom};
    // Across the lines both sides are trimmed, but along them only the edge far from the origin
    // moves, so that line numbers still count from the same place. With the origin at the top,
    // rows 10 to 60 with data in 15 to 40 become 10 to 40.
    if (rows) {
        area.left = data.left;
        area.right = data.right;
        if (originAtTop) {
            area.bottom = data.bottom;
        } else {
            area.top = data.top;
        }
    } else {
        area.top = data.top;
        area.bottom = data.bottom;
        area.right = data.right;
    }
    rc = area;
    return true;
}

std::vector<std::pair<int, CanvasInfoTag*>> editedCanvases(
    const std::list<std::unique_ptr<CanvasInfoTag>>& canvases, bool rows, bool withFuncLine,
    const QSize& size) {
    std::vector<std::pair<int, CanvasInfoTag*>> edited;
    int index = -1;
    for (const auto& canvas : canvases) {
        // Counted before any canvas is skipped, null entries included, so the index is the true
        // place in the list.
        ++index;
        if (!canvas || !isCanvasBitmap(canvas->pBitmap.get()) || canvas->isViewType(kViewTypePat)) {
            continue;
        }
        if (isFuncLineCanvas(*canvas) && !(rows && withFuncLine)) {
            continue;
        }
        const bool sameSize = rows ? canvas->szCanvas.height() == size.height()
                                   : canvas->szCanvas.width() == size.width();
        if (sameSize) {
            // The pointer does not own the canvas and holds only as long as the list keeps it.
            edited.emplace_back(index, canvas.get());
        }
    }
    return edited;
}

// m_dataLines is set by calling lines(), which reads m_region and m_rows, so those two must stay
// declared before it. For region rows 20 to 60 in bounds 0 to 100, the room is 80 with the origin
// at the top and 60 with it at the bottom.
LineRegion::LineRegion(const platform::Rect& region, const platform::Rect& bounds, bool rows,
                       bool originAtTop)
    : m_region(region), m_rows(rows), m_originAtTop(originAtTop), m_dataLines(lines()) {
    if (!rows) {
        m_room = bounds.right - region.left;
    } else {
        m_room = originAtTop ? bounds.bottom - region.top : region.bottom - bounds.top;
    }
}

int LineRegion::lines() const {
    const QRect cells = m_region.toQRect();
    return m_rows ? cells.height() : cells.width();
}

void LineRegion::widen(std::int64_t count) {
    // The sum is capped in 64 bits before it is narrowed, so a huge count cannot overflow int: 40
    // lines plus 50 with room for 80 gives 80.
    const auto wanted = static_cast<int>(std::min<std::int64_t>(lines() + count, m_room));
    if (!m_rows) {
        m_region.right = m_region.left + wanted;
    } else if (m_originAtTop) {
        m_region.bottom = m_region.top + wanted;
    } else {
        m_region.top = m_region.bottom - wanted;
    }
}

bool LineRegion::keepsData(std::span<const LineStep> steps) const {
    // Uses the line count taken at construction, so blank lines added by widen do not count as
    // data.
    return linesNeeded(steps, m_dataLines) <= m_room;
}

std::unique_ptr<QImage> blankCopy(const QImage& bitmap, const platform::Rect& region) {
    auto copy = std::make_unique<QImage>(
        platform::newZeroedImage(region.toQRect().size(), QImage::Format_Indexed8));
    if (copy->isNull()) {
        return nullptr;
    }
    // A new indexed image has no palette of its own, so its cell values would have no colours
    // without this.
    copy->setColorTable(bitmap.colorTable());
    return copy;
}

std::unique_ptr<QImage> copyCells(const QImage& bitmap, const platform::Rect& region) {
    std::unique_ptr<QImage> copy = blankCopy(bitmap, region);
    if (!copy) {
        return nullptr;
    }
    const ConstCellPlane source = viewOf(bitmap, region, true);
    const CellPlane target = planeOf(*copy, true);
    // Copied row by row because the two images can have different strides. Both planes use the
    // same origin, so row y means the same line in each.
    for (int y = 0; y < target.height; ++y) {
        std::memcpy(target.row(y), source.row(y), static_cast<std::size_t>(target.width));
    }
    return copy;
}

// bits() detaches an image that shares its data, so writes through the plane do not reach other
// copies.
CellPlane planeOf(QImage& image, bool originAtTop) {
    return {{image.bits(), image.bytesPerLine(), image.width(), image.height()}, originAtTop};
}

ConstCellPlane viewOf(const QImage& bitmap, const platform::Rect& region, bool originAtTop) {
    const qsizetype stride = bitmap.bytesPerLine();
    const QRect cells = region.toQRect();
    // One byte per cell makes the left edge a plain byte offset: stride 104, top 2 and left 5
    // start at byte 213. The stride stays that of the whole bitmap, so rows step correctly inside
    // a narrower region.
    return {{bitmap.constBits() + stride * cells.top() + cells.left(), stride, cells.width(),
             cells.height()},
            originAtTop};
}

// Only shows the message; giving up the insert is left to the caller.
void tellInsertWouldPushPastEdge(bool rows) {
    if (rows) {
        prefsmith::Message(
            u"The insertion would push pattern rows past the edge of the canvas. Enlarge the canvas first."_qs);
    } else {
        prefsmith::Message(
            u"The insertion would push pattern columns past the edge of the canvas. Enlarge the canvas first."_qs);
    }
}

}  // namespace stitchbed::rowcol
