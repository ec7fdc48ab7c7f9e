#include "machinebase/StitchbedType.h"
#include "machinebase/rowcol/CanvasEdit.h"
#include "settings/groups/DrawingToolSettings.h"

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace stitchbed {
namespace {

// The region of a point edit on one canvas: from the point to the far end of
// its data, widened by the inserted lines up to the canvas edge.
std::optional<rowcol::LineRegion> pointRegion(const CanvasInfoTag& canvas, const QPoint& point,
                                              bool insert, bool rows, int count, bool originAtTop) {
    if (count < 1) {
        return std::nullopt;
    }
    const platform::Rect bounds = rowcol::editableBounds(canvas);
    platform::Rect region = canvas.rcData;
    if (!rows) {
        region.left = point.x();
    } else if (originAtTop) {
        region.top = point.y();
    } else {
        region.bottom = point.y() < std::numeric_limits<int>::max() ? point.y() + 1 : point.y();
    }
    region = region.intersected(bounds);
    if (!rowcol::trimToData(canvas, rows, originAtTop, region)) {
        return std::nullopt;
    }
    rowcol::LineRegion lines(region, bounds, rows, originAtTop);
    // Only an insert needs room to grow; a delete sets the lines it frees at the far end to 0.
    if (insert) {
        lines.widen(count);
    }
    return lines;
}

}  // namespace

void CStitchbedType::ModifyRowCol(const QPoint& point, bool insert, bool rows, bool blank,
                                  int count, const QSize& size,
                                  std::list<BitmapPlaceTag>& results) {
    struct Planned {
        int index;
        const CanvasInfoTag* canvas;
        rowcol::LineRegion region;
    };
    const bool originAtTop = OriginIsTop();
    const std::vector<rowcol::LineStep> steps{{0, count}};
    std::vector<Planned> planned;
    for (const auto& [index, canvas] : rowcol::editedCanvases(m_canvases, rows, true, size)) {
        if (auto region = pointRegion(*canvas, point, insert, rows, count, originAtTop)) {
            // Regions are planned before any cell is copied, so one canvas that would lose data
            // stops the whole edit with results unchanged.
            if (insert && !region->keepsData(steps)) {
                rowcol::tellInsertWouldPushPastEdge(rows);
                return;
            }
            planned.push_back({index, canvas, *region});
        }
    }
    for (const Planned& edit : planned) {
        BitmapPlaceTag place;
        // A canvas whose cells can't be copied is skipped; the others still reach results.
        if (applyPointEdit(*edit.canvas, edit.region.rect(), insert, rows, blank, count, place)) {
            place.nCanvas = edit.index;
            results.push_back(std::move(place));
        }
    }
}

// Makes no keepsData test, so lines shifted past the region's far end are dropped. It leaves
// place.nCanvas as it is.
bool CStitchbedType::ModifyCanvasRowCol(const QPoint& point, bool insert, bool rows, bool blank,
                                        int count, CanvasInfoTag* canvas, BitmapPlaceTag& place) {
    if (!canvas) {
        return false;
    }
    const auto region = pointRegion(*canvas, point, insert, rows, count, OriginIsTop());
    return region && applyPointEdit(*canvas, region->rect(), insert, rows, blank, count, place);
}

bool CStitchbedType::applyPointEdit(const CanvasInfoTag& canvas, const platform::Rect& region,
                                    bool insert, bool rows, bool blank, int count,
                                    BitmapPlaceTag& place) {
    std::unique_ptr<QImage> copy = rowcol::copyCells(*canvas.pBitmap, region);
    if (!copy) {
        return false;
    }
    const rowcol::CellPlane data = rowcol::planeOf(*copy, OriginIsTop());
    if (rows && !insert) {
        DeleteRows(data, 0, 0, data.width, count);
    } else if (rows && blank && rowcol::isFuncLineCanvas(canvas)) {
        InsertFuncRows(data, 0, count, true, region.left);
    } else if (rows) {
        InsertBmpRows(data, 0, 0, data.width, count);
        if (blank) {
            FillBlankRows(data, {}, 0, 0, data.width, count, rowcol::FillMode::Blank);
        } else {
            rowcol::repeatRow(data, 0, 0, data.width, count);
        }
    } else if (!insert) {
        DeleteCols(data, 0, 0, data.height, count);
    } else {
        InsertCols(data, 0, count, blank);
        if (!blank) {
            rowcol::repeatCol(data, 0, 0, data.height, count);
        }
    }
    // Nothing is written to place before this point, so a failed copy leaves it untouched.
    place.pBitmap = std::move(copy);
    place.rcPlace = region;
    return true;
}

// The rectangle to trim goes in through rc, which also takes the result; a null canvas gives false
// and leaves it as it was.
bool CStitchbedType::GetValidRect(const CanvasInfoTag* canvas, bool rows, platform::Rect& rc) {
    return canvas && rowcol::trimToData(*canvas, rows, OriginIsTop(), rc);
}

void CStitchbedType::InsertBmpRows(const rowcol::CellPlane& data, int pos, int x0, int x1, int n) {
    const rowcol::LineStep step{pos, n};
    rowcol::insertRows(data, x0, x1, {&step, 1});
}

void CStitchbedType::FillBlankRows(const rowcol::CellPlane& data,
                                   const rowcol::ConstCellPlane& clip, int pos, int x0, int x1,
                                   int n, rowcol::FillMode mode) {
    rowcol::fillRows(data, clip, pos, x0, x1, n, mode);
}

void CStitchbedType::InsertFuncRows(const rowcol::CellPlane& data, int pos, int n, bool blank,
                                    int firstColumn) {
    // The shift has to come first: it leaves the old row at pos, which the function-line fill
    // copies from.
    InsertBmpRows(data, pos, 0, data.width, n);
    if (blank) {
        fillInsertedFuncRows(data, pos, n, firstColumn, GetDrawParameters(DrawCopyFuncLine) != 0);
    }
}

void CStitchbedType::fillInsertedFuncRows(const rowcol::CellPlane& data, int pos, int n,
                                          int firstColumn, bool copyFuncLine) {
    if (!copyFuncLine) {
        FillBlankRows(data, {}, pos, 0, data.width, n, rowcol::FillMode::Blank);
        return;
    }
    // The row at pos is read directly below, so a pos outside the plane has to stop here.
    if (data.isEmpty() || pos < 0 || pos >= data.height) {
        return;
    }
    // Every copy starts from the insertion row as it was, whatever
    // DoCopyFuncLine makes of the copies.
    const std::uint8_t* insertionRow = data.line(pos);
    const std::vector<std::uint8_t> original(insertionRow, insertionRow + data.width);
    // Rows past the plane are cut off: height 10, pos 8 and n 5 fill 2 rows.
    const int count = std::min(n, data.height - pos);
    for (int k = 0; k < count; ++k) {
        std::uint8_t* row = data.line(pos + k);
        std::memcpy(row, original.data(), original.size());
        DoCopyFuncLine(row, data.width, firstColumn);
    }
}

void CStitchbedType::DeleteRows(const rowcol::CellPlane& data, int pos, int x0, int x1, int n) {
    const rowcol::LineStep step{pos, n};
    rowcol::deleteRows(data, x0, x1, {&step, 1});
}

void CStitchbedType::InsertCols(const rowcol::CellPlane& data, int x, int y0, int y1, int n) {
    const rowcol::LineStep step{x, n};
    rowcol::insertCols(data, y0, y1, {&step, 1});
}

void CStitchbedType::InsertCols(const rowcol::CellPlane& data, int x, int n, bool blank) {
    InsertCols(data, x, 0, data.height, n);
    // Without blank the opened columns keep what the shift left, with column x still as it was for
    // repeatCol to copy.
    if (blank) {
        FillBlankCols(data, {}, x, 0, data.height, n, rowcol::FillMode::Blank);
    }
}

void CStitchbedType::FillBlankCols(const rowcol::CellPlane& data,
                                   const rowcol::ConstCellPlane& clip, int x, int y0, int y1, int n,
                                   rowcol::FillMode mode) {
    rowcol::fillCols(data, clip, x, y0, y1, n, mode);
}

// Width 6, x 1 and n 2 move columns 3 to 5 onto 1 to 3 and set columns 4 and 5 to 0, in rows y0 to
// y1 - 1 only.
void CStitchbedType::DeleteCols(const rowcol::CellPlane& data, int x, int y0, int y1, int n) {
    const rowcol::LineStep step{x, n};
    rowcol::deleteCols(data, y0, y1, {&step, 1});
}

}  // namespace stitchbed
