#pragma once

#include "machinebase/MachineRecords.h"
#include "machinebase/rowcol/RowColPrimitives.h"
#include "platform/support/Rect.h"

#include <QImage>
#include <QSize>

#include <list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// What the point and split edits share: which canvases they change, the
// region of each, and the copy in which its cells move.
namespace stitchbed::rowcol {

// Whether `bitmap` is one whose cells an edit can read: 8-bit indexed.
bool isCanvasBitmap(const QImage* bitmap);

// The cells of a canvas that an edit may touch: its bitmap, within its size.
platform::Rect editableBounds(const CanvasInfoTag& canvas);

// Trims `rc` (clipped to the canvas bitmap) to the cells that hold data, as
// GetValidRect does. False, with `rc` unchanged, when none does.
bool trimToData(const CanvasInfoTag& canvas, bool rows, bool originAtTop, platform::Rect& rc);

// The canvases that a row or column edit of a canvas of `size` changes, with
// their places in the list: every 8-bit canvas of that height (rows) or width
// (columns) but the pattern canvas, and the function-line canvas only in row
// edits that `withFuncLine`.
std::vector<std::pair<int, CanvasInfoTag*>> editedCanvases(
    const std::list<std::unique_ptr<CanvasInfoTag>>& canvases, bool rows, bool withFuncLine,
    const QSize& size);

// One canvas's region of an edit, its lines counted from the region's edge on
// the origin side (the left edge for columns).
class LineRegion {
public:
    // `region` has been trimmed to its data; it lies inside `bounds`.
    LineRegion(const platform::Rect& region, const platform::Rect& bounds, bool rows,
               bool originAtTop);

    const platform::Rect& rect() const { return m_region; }
    int lines() const;
    // Grows the region by `count` lines away from the origin, up to the canvas edge.
    void widen(std::int64_t count);
    // Whether inserting `steps` keeps every line that holds data on the canvas.
    bool keepsData(std::span<const LineStep> steps) const;

private:
    platform::Rect m_region;
    bool m_rows;
    bool m_originAtTop;
    int m_dataLines;
    int m_room;  // lines from the origin-side edge to the canvas edge
};

// A new bitmap of the size of `region` (inside `bitmap`) with `bitmap`'s
// palette, all cells 0; null when the memory cannot be had.
std::unique_ptr<QImage> blankCopy(const QImage& bitmap, const platform::Rect& region);
// The same holding the cells of `region` (inside `bitmap`).
std::unique_ptr<QImage> copyCells(const QImage& bitmap, const platform::Rect& region);
CellPlane planeOf(QImage& image, bool originAtTop);
// The cells of `region` (inside `bitmap`) for reading.
ConstCellPlane viewOf(const QImage& bitmap, const platform::Rect& region, bool originAtTop);

bool isFuncLineCanvas(const CanvasInfoTag& canvas);

// Tells the user that an insert was refused because it would push pattern
// rows (or columns) past the edge of a canvas.
void tellInsertWouldPushPastEdge(bool rows);

}  // namespace stitchbed::rowcol
