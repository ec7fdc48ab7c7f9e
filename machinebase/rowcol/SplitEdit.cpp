/*
 * Inserts or deletes rows or columns and hands the changed part of each canvas back as a new
 * bitmap with its place; the canvas bitmaps themselves are only read. For several canvases, the
 * edit first collects the colour lines when it inserts by colour, works out a region per canvas,
 * turns the edit into line steps counted from the region's origin side, checks that the data still
 * fits, and then applies the steps to copies. The order matters, because region sizes and steps
 * both depend on split.positions in colour mode. The single-canvas entry shares the region, step
 * and apply stages.
 */
#include "machinebase/StitchbedType.h"
#include "machinebase/rowcol/CanvasEdit.h"
#include "machinebase/rowcol/LinePlan.h"
#include "settings/groups/DrawingToolSettings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace stitchbed {
namespace {

constexpr std::int32_t kInsertRows = 32;
constexpr std::int32_t kInsertBlankRows = 33;
constexpr std::int32_t kInsertCols = 34;
constexpr std::int32_t kInsertBlankCols = 35;
constexpr std::int32_t kDeleteRows = 36;
constexpr std::int32_t kDeleteCols = 37;
constexpr QStringView kViewTypePat = u"VIEW_TYPE_PAT";

bool isRowEdit(const SplitParamTag& split) {
    return split.rowFlag != 0;
}

bool isRowInsertShape(std::int32_t shape) {
    return shape == kInsertRows || shape == kInsertBlankRows;
}

bool isColInsertShape(std::int32_t shape) {
    return shape == kInsertCols || shape == kInsertBlankCols;
}

// The shape counts only together with the matching rowFlag. Shape 34 with rowFlag set is neither
// an insert nor a delete, so splitRegion gives no region and the edit changes nothing.
bool isInsert(const SplitParamTag& split) {
    return isRowEdit(split) ? isRowInsertShape(split.shape) : isColInsertShape(split.shape);
}

bool isDelete(const SplitParamTag& split) {
    return split.shape == (isRowEdit(split) ? kDeleteRows : kDeleteCols);
}

bool deletesByColour(const SplitParamTag& split) {
    return isDelete(split) && split.deleteByColor != 0;
}

// The lines of the rectangle that the edit steps through.
std::int64_t stepLength(const platform::Rect& rect, const SplitParamTag& split) {
    // The result is 64-bit because a rectangle from the smallest to the largest int is longer than
    // an int can hold.
    return isRowEdit(split) ? rect.height() : rect.width();
}

rowcol::FillMode fillModeOf(const SplitParamTag& split) {
    // The clip flag wins over blankFlag, and fillAvailable counts only together with it. The mode
    // stays a clip mode even when clipOf finds no usable pattern; the fills then get an empty
    // plane and leave blank cells instead of keeping the repeated ones.
    if (split.useClip != 0) {
        return split.fillAvailable != 0 ? rowcol::FillMode::ClipWhereData : rowcol::FillMode::Clip;
    }
    return split.blankFlag != 0 ? rowcol::FillMode::Blank : rowcol::FillMode::Keep;
}

// The clip pattern's cells; none unless the clip flag is set and the pattern
// is an 8-bit bitmap.
rowcol::ConstCellPlane clipOf(const SplitParamTag& split) {
    const QImage* clip = split.clipBitmap;
    if (split.useClip == 0 || !rowcol::isCanvasBitmap(clip)) {
        return {};
    }
    // The pattern is always read with its origin at the top, whatever the origin of the canvas
    // that it fills.
    return rowcol::viewOf(*clip, {0, 0, clip->width(), clip->height()}, true);
}

// The region of a split edit on one canvas: from the rectangle's edge on the
// origin side to the far end of the data, across the data (or the rectangle,
// when split locally), widened by the inserted lines up to the canvas edge.
// None for a shape that does not fit the edit's direction, or steps that would
// never move on.
std::optional<rowcol::LineRegion> splitRegion(const CanvasInfoTag& canvas,
                                              const platform::Rect& rect,
                                              const SplitParamTag& split, bool originAtTop) {
    // A delete by colour looks at the lines one by one and never uses the insert and pass numbers,
    // so it is let through without the stepsForward check.
    if (!(isInsert(split) || isDelete(split)) ||
        !(deletesByColour(split) || rowcol::stepsForward(split))) {
        return std::nullopt;
    }
    const bool rows = isRowEdit(split);
    // A function-line canvas is edited at its full width or height even in a local split.
    const bool local = split.localSplit != 0 && !rowcol::isFuncLineCanvas(canvas);
    const platform::Rect bounds = rowcol::editableBounds(canvas);
    // Only the edge on the origin side comes from the rectangle. With the origin at the bottom,
    // data in rows 7 to 11 and a rectangle ending at 12, the region is 7 to 12 and later grows
    // upwards.
    platform::Rect region = canvas.rcData;
    if (rows) {
        if (originAtTop) {
            region.top = rect.top;
        } else {
            region.bottom = rect.bottom;
        }
        if (local) {
            region.left = rect.left;
            region.right = rect.right;
        }
    } else {
        // Columns count from the left whatever originAtTop says, so one edge is enough here.
        region.left = rect.left;
        if (local) {
            region.top = rect.top;
            region.bottom = rect.bottom;
        }
    }
    // Rectangle corners may lie far outside the canvas or be reversed. The intersection must come
    // before the region is used to address cells.
    region = region.intersected(bounds);
    if (!rowcol::trimToData(canvas, rows, originAtTop, region)) {
        return std::nullopt;
    }
    rowcol::LineRegion lines(region, bounds, rows, originAtTop);
    // The room is counted for the whole rectangle: five rows with one insert every two rows give
    // three new rows, so a region of 5 rows becomes 8 if the canvas has them. Deletes keep the
    // region's size, and the lines freed at its far end come out blank.
    if (isInsert(split)) {
        lines.widen(rowcol::insertedLineCount(split, stepLength(rect, split)));
    }
    return lines;
}

// The lines of `region` on `canvas` that consist of the delete colour alone,
// as deletes, within the rectangle's length.
std::vector<rowcol::LineStep> colourDeletes(const CanvasInfoTag& canvas,
                                            const rowcol::LineRegion& region, std::int64_t length,
                                            const SplitParamTag& split, bool originAtTop) {
    const rowcol::ConstCellPlane cells =
        rowcol::viewOf(*canvas.pBitmap, region.rect(), originAtTop);
    const bool rows = isRowEdit(split);
    const int colour = split.deleteColor;
    const auto lines = static_cast<int>(std::clamp<std::int64_t>(length, 0, region.lines()));
    return rowcol::deleteStepsWhere(lines, [&](int line) {
        return rows ? rowcol::isRowOf(cells, line, 0, cells.width, colour)
                    : rowcol::isColOf(cells, line, 0, cells.height, colour);
    });
}

// The inserts or deletes of a split edit in `region`. Deletes by colour look
// at the canvas's own cells.
std::vector<rowcol::LineStep> splitSteps(const CanvasInfoTag& canvas,
                                         const rowcol::LineRegion& region,
                                         const platform::Rect& rect, const SplitParamTag& split,
                                         bool originAtTop) {
    const std::int64_t length = stepLength(rect, split);
    if (deletesByColour(split)) {
        return colourDeletes(canvas, region, length, split, originAtTop);
    }
    if (isDelete(split)) {
        return rowcol::deleteSteps(split, length, region.lines());
    }
    if (split.insertByColor == 0) {
        return rowcol::insertSteps(split, length, region.lines(), nullptr);
    }
    // Positions are canvas rows or columns, while the steps need distances within the region. For
    // colour rows 4 and 7 and a region that starts at row 2 with the origin at the top, the gaps
    // are 3 and 3, each counted from the previous landing point. The loop ends at the first index
    // for which colourGap gives nothing.
    std::vector<std::int64_t> gaps;
    for (std::size_t index = 0;; ++index) {
        const auto gap =
            rowcol::colourGap(split.positions, index, region.rect(), isRowEdit(split), originAtTop);
        if (!gap) {
            break;
        }
        gaps.push_back(*gap);
    }
    return rowcol::insertSteps(split, length, region.lines(), &gaps);
}

// One canvas's share of the edit, held back until the whole edit is known to fit. The canvas is
// not owned, and index is what later becomes place.nCanvas.
struct PlannedSplit {
    int index;
    const CanvasInfoTag* canvas;
    rowcol::LineRegion region;
    std::vector<rowcol::LineStep> steps;
};

// A delete by colour removes the same lines from every canvas, so that they
// stay aligned: the lines that consist of the colour on the canvas of the
// edited view, or on the first canvas edited when no such canvas is edited.
const PlannedSplit* colourDecider(const std::vector<PlannedSplit>& planned,
                                  const SplitParamTag& split) {
    // The result points into the planned vector, so it must not be used after the vector grows.
    // ModifyRowCol asks for it only once planning is finished.
    const auto edited = std::find_if(planned.begin(), planned.end(), [&](const PlannedSplit& edit) {
        return edit.canvas->isViewType(split.viewType);
    });
    if (edited != planned.end()) {
        return &*edited;
    }
    return planned.empty() ? nullptr : &planned.front();
}

}  // namespace

void CStitchbedType::ModifyRowCol(const platform::Rect& rect, SplitParamTag& split,
                                  const QSize& size, std::list<BitmapPlaceTag>& results) {
    // This must come first: it fills split.positions, from which the regions and the steps are
    // worked out. It also ends the edit when an insert by colour finds no line of a listed colour.
    if (!GetSplitParamInsertRows(rect, split)) {
        return;
    }
    const bool rows = isRowEdit(split);
    // Only the extent along the edit's direction is held against size. A row edit may come with a
    // rectangle of any width, as the regions are cut to the canvas anyway.
    if (rows ? rect.height() > size.height() : rect.width() > size.width()) {
        return;
    }
    const bool originAtTop = OriginIsTop();
    std::vector<PlannedSplit> planned;
    for (const auto& [index, canvas] :
         rowcol::editedCanvases(m_canvases, rows, split.splitFuncLine != 0, size)) {
        if (auto region = splitRegion(*canvas, rect, split, originAtTop)) {
            planned.push_back({index, canvas, *region, {}});
        }
    }
    // The decider's steps are worked out once, before the loop, and then shared. If no canvas was
    // planned there is no decider, and both loops below have nothing to do.
    const PlannedSplit* decider = deletesByColour(split) ? colourDecider(planned, split) : nullptr;
    const std::vector<rowcol::LineStep> colourSteps =
        decider ? colourDeletes(*decider->canvas, decider->region, stepLength(rect, split), split,
                                originAtTop)
                : std::vector<rowcol::LineStep>{};
    for (PlannedSplit& edit : planned) {
        edit.steps =
            decider ? colourSteps : splitSteps(*edit.canvas, edit.region, rect, split, originAtTop);
        // One canvas without enough room ends the edit for all of them, so that the canvases do
        // not drift apart. The return comes before anything is added to results. Five data rows on
        // a canvas six high cannot take three more, for example, while blank lines may fall off
        // the far edge.
        if (isInsert(split) && !edit.region.keepsData(edit.steps)) {
            rowcol::tellInsertWouldPushPastEdge(rows);
            return;
        }
    }
    for (const PlannedSplit& edit : planned) {
        BitmapPlaceTag place;
        if (applySplitEdit(*edit.canvas, edit.region.rect(), split, edit.steps, place)) {
            // applySplitEdit fills the bitmap and the rectangle but does not know the canvas's
            // index, so it is added here.
            place.nCanvas = edit.index;
            results.push_back(std::move(place));
        }
    }
}

// Edits one canvas and returns false for a null canvas or an edit with no region there. For an
// insert by colour, split.positions must already be filled by GetSplitParamInsertRows. A delete by
// colour goes by this canvas's own cells, and place.nCanvas is left to the caller.
bool CStitchbedType::ModifyCanvasRowCol(const platform::Rect& rect, const SplitParamTag& split,
                                        CanvasInfoTag* canvas, BitmapPlaceTag& place) {
    if (!canvas) {
        return false;
    }
    const bool originAtTop = OriginIsTop();
    const auto region = splitRegion(*canvas, rect, split, originAtTop);
    if (!region) {
        return false;
    }
    const std::vector<rowcol::LineStep> steps =
        splitSteps(*canvas, *region, rect, split, originAtTop);
    return applySplitEdit(*canvas, region->rect(), split, steps, place);
}

// The steps count lines from the origin side of the region, not of the canvas. When no copy can be
// made the result is false and place is left as it was.
bool CStitchbedType::applySplitEdit(const CanvasInfoTag& canvas, const platform::Rect& region,
                                    const SplitParamTag& split,
                                    std::span<const rowcol::LineStep> steps,
                                    BitmapPlaceTag& place) {
    const bool originAtTop = OriginIsTop();
    // Rows move as the region is copied; columns move in the copy.
    const bool rows = isRowEdit(split);
    std::unique_ptr<QImage> copy = rows ? rowcol::blankCopy(*canvas.pBitmap, region)
                                        : rowcol::copyCells(*canvas.pBitmap, region);
    if (!copy) {
        return false;
    }
    const rowcol::CellPlane data = rowcol::planeOf(*copy, originAtTop);
    const rowcol::ConstCellPlane cells = rowcol::viewOf(*canvas.pBitmap, region, originAtTop);
    const rowcol::ConstCellPlane clip = clipOf(split);
    const rowcol::FillMode fill = fillModeOf(split);
    if (rows && isDelete(split)) {
        rowcol::deleteRowsInto(cells, data, steps);
    } else if (rows && rowcol::isFuncLineCanvas(canvas)) {
        // Inserted function-line rows take neither the clip pattern nor the fill mode. Without
        // blankFlag they stay as insertRowsInto leaves them.
        rowcol::insertRowsInto(cells, data, steps);
        if (split.blankFlag != 0) {
            const bool copyFuncLine = GetDrawParameters(DrawCopyFuncLine) != 0;
            for (const rowcol::LineStep& step : steps) {
                fillInsertedFuncRows(data, step.position, step.count, region.left, copyFuncLine);
            }
        }
    } else if (rows) {
        rowcol::insertRowsInto(cells, data, steps);
        // Filling waits until the rows have moved, because a step's position counts the lines
        // inserted before it: one row every two rows gives positions 0, 3 and 6 in the finished
        // copy. ClipWhereData also needs the data that the move leaves on the insertion line.
        for (const rowcol::LineStep& step : steps) {
            rowcol::fillRows(data, clip, step.position, 0, data.width, step.count, fill);
        }
    } else if (isDelete(split)) {
        rowcol::deleteCols(data, 0, data.height, steps);
    } else {
        rowcol::insertCols(data, 0, data.height, steps);
        for (const rowcol::LineStep& step : steps) {
            rowcol::fillCols(data, clip, step.position, 0, data.height, step.count, fill);
        }
    }
    place.pBitmap = std::move(copy);
    place.rcPlace = region;
    return true;
}

bool CStitchbedType::GetSplitParamInsertRows(const platform::Rect& rect, SplitParamTag& split) {
    if (split.insertByColor == 0) {
        return true;
    }
    CanvasInfoTag* canvas = nullptr;
    // The tests run left to right, so canvas is dereferenced only after GetCanvasInfo has found
    // one.
    if (split.viewType.compare(kViewTypeInvalid, Qt::CaseInsensitive) == 0 ||
        split.viewType.compare(kViewTypePat, Qt::CaseInsensitive) == 0 ||
        !GetCanvasInfo(canvas, split.viewType) || !rowcol::isCanvasBitmap(canvas->pBitmap.get())) {
        return false;
    }
    // A table indexed by cell value saves searching the colour list for each cell. Colours of 256
    // and above cannot occur in an 8-bit cell and are dropped.
    std::array<bool, 256> listed{};
    for (const std::uint32_t colour : split.insertColors) {
        if (colour < listed.size()) {
            listed[colour] = true;
        }
    }
    const QImage& bitmap = *canvas->pBitmap;
    const platform::Rect area = rect.intersected({0, 0, bitmap.width(), bitmap.height()});
    const auto isListed = [&listed](std::uint8_t cell) { return listed[cell]; };
    // The old positions go before the test for an empty area, so a rectangle off the bitmap does
    // not leave those of an earlier call behind.
    split.positions.clear();
    if (area.isEmpty()) {
        return false;
    }
    if (isRowInsertShape(split.shape)) {
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* row = bitmap.constScanLine(y);
            if (std::any_of(row + area.left, row + area.right, isListed)) {
                split.positions.push_back(static_cast<std::uint32_t>(y));
            }
        }
    } else if (isColInsertShape(split.shape)) {
        // Cells are read row by row and columns only marked, so a column hit in several rows is
        // listed once. The index counts from area.left: index 3 with a left edge of 2 is canvas
        // column 5.
        std::vector<bool> hit(static_cast<std::size_t>(area.width()));
        for (int y = area.top; y < area.bottom; ++y) {
            const std::uint8_t* row = bitmap.constScanLine(y);
            for (int x = area.left; x < area.right; ++x) {
                if (isListed(row[x])) {
                    hit[static_cast<std::size_t>(x - area.left)] = true;
                }
            }
        }
        for (std::size_t column = 0; column < hit.size(); ++column) {
            if (hit[column]) {
                split.positions.push_back(static_cast<std::uint32_t>(area.left) +
                                          static_cast<std::uint32_t>(column));
            }
        }
    }
    return !split.positions.empty();
}

int CStitchbedType::GetInsertNum(const platform::Rect& rect, const SplitParamTag& split) {
    std::int64_t length = 0;
    // The direction comes from the shape alone, without rowFlag. A delete shape leaves the length
    // at 0, which gives no inserted lines.
    if (isRowInsertShape(split.shape)) {
        length = rect.height();
    } else if (isColInsertShape(split.shape)) {
        length = rect.width();
    }
    return rowcol::insertedLineCount(split, length);
}

// Moves pos just past the next colour line and index on to the one after it, so repeated calls
// walk through split.positions. Outside colour mode it returns true and changes nothing, so a
// caller must not loop on the result there.
bool CStitchbedType::GetRowColOffset(int& pos, const SplitParamTag& split, int& index,
                                     const platform::Rect& region) {
    if (split.insertByColor == 0) {
        return true;
    }
    // A negative index would turn into a huge one in the cast to size_t below.
    if (index < 0) {
        return false;
    }
    const auto gap = rowcol::colourGap(split.positions, static_cast<std::size_t>(index), region,
                                       isRowEdit(split), OriginIsTop());
    if (!gap) {
        return false;
    }
    pos = static_cast<int>(pos + *gap);
    ++index;
    return true;
}

}  // namespace stitchbed
