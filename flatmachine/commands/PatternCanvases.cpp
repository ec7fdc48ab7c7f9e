/*
 * Gathers a machine's pattern canvases, checks that they fit together, finds the cells in use and
 * wraps new bitmaps for the main window. FindPatternCanvases hands out references to the machine's
 * bitmaps, not copies. A command such as DoPartSplit tests them with CanvasesReadable before it
 * reads cells, makes its results with UnwrittenLike and passes them on through CellsRecord.
 */
#include "flatmachine/commands/PatternCanvases.h"

#include "flatmachine/canvases/CanvasCells.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <memory>

namespace velmar {
namespace {

// Indexed8 holds one byte per cell, which lets callers copy a run of cells as that many bytes.
bool IsCellBitmap(const QImage& bitmap) {
    return !bitmap.isNull() && bitmap.format() == QImage::Format_Indexed8;
}

// The corners are put in order before the cut: left 12, top 5, right -2, bottom 0 on a canvas of
// 10 by 8 becomes 0, 0, 10, 5.
platform::Rect Clipped(platform::Rect rect, const QImage& canvas) {
    return rect.normalized().intersected({0, 0, canvas.width(), canvas.height()});
}

// The used area of `canvas` within `data`, when it has one.
std::optional<platform::Rect> UsedCellsOf(const QImage& canvas, platform::Rect data) {
    // GetBitmapRect narrows `data` in place; it is a by-value copy, so the caller's rectangle
    // stays as it was.
    if (data.isEmpty() || !handykit::GetBitmapRect(canvas, data) || data.isEmpty()) {
        return std::nullopt;
    }
    return data;
}

// FindPatternCanvases picks its results by position, so a change of order here must be made there
// too.
constexpr std::array<QStringView, 4> kPatternCanvases{
    kViewTypeKnit, kViewTypeIntarsia, kViewTypeJacquard, stitchbed::kViewTypeFuncLine};

}  // namespace

std::optional<FoundCanvases> FindPatternCanvases(stitchbed::CStitchbedType& machine) {
    std::array<const stitchbed::CanvasInfoTag*, kPatternCanvases.size()> canvases{};
    if (FindReadableCanvases(machine, kPatternCanvases, canvases) != CanvasLookup::Readable) {
        return std::nullopt;
    }
    return FoundCanvases{.cells = {.knit = *canvases[0]->pBitmap,
                                   .intarsia = *canvases[1]->pBitmap,
                                   .jacquard = *canvases[2]->pBitmap,
                                   .funcLine = *canvases[3]->pBitmap},
                         .data = {.knit = canvases[0]->rcData,
                                  .intarsia = canvases[1]->rcData,
                                  .jacquard = canvases[2]->rcData}};
}

// Empty rectangles are not skipped: one at 0, 0 would stretch the result to the origin.
// FindUsedCells therefore unites only areas that were found.
platform::Rect United(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool CanvasesReadable(const PatternCanvases& canvases) {
    const QImage& knit = canvases.knit;
    const auto agrees = [&knit](const QImage& canvas) {
        return IsCellBitmap(canvas) && canvas.size() == knit.size();
    };
    // The function line may differ in width from the knit canvas, but its rows must match because
    // both are copied by the same row numbers.
    return IsCellBitmap(knit) && agrees(canvases.intarsia) && agrees(canvases.jacquard) &&
           IsCellBitmap(canvases.funcLine) && canvases.funcLine.height() == knit.height();
}

bool HasCells(const QImage& canvas, platform::Rect cells) {
    return !cells.isEmpty() && handykit::GetBitmapRect(canvas, cells);
}

std::optional<UsedCells> FindUsedCells(const PatternCanvases& canvases,
                                       const PatternDataRects& data) {
    const PatternDataRects clipped{.knit = Clipped(data.knit, canvases.knit),
                                   .intarsia = Clipped(data.intarsia, canvases.intarsia),
                                   .jacquard = Clipped(data.jacquard, canvases.jacquard)};
    const std::optional<platform::Rect> knit = UsedCellsOf(canvases.knit, clipped.knit);
    // Intarsia or jacquard cells alone do not count; without knit cells the search ends here.
    if (!knit) {
        return std::nullopt;
    }
    UsedCells used{.area = *knit, .data = clipped};
    if (const std::optional<platform::Rect> intarsia =
            UsedCellsOf(canvases.intarsia, clipped.intarsia)) {
        used.area = United(used.area, *intarsia);
        used.intarsia = true;
    }
    if (const std::optional<platform::Rect> jacquard =
            UsedCellsOf(canvases.jacquard, clipped.jacquard)) {
        used.area = United(used.area, *jacquard);
        used.jacquard = true;
    }
    return used;
}

// The cells hold arbitrary bytes until written, so a caller that does not cover them all must fill
// the bitmap first, as Stacking does with its function line. A width or height of zero also gives
// a null bitmap.
QImage UnwrittenLike(const QImage& like, int width, int height) {
    QImage cells(width, height, QImage::Format_Indexed8);
    if (!cells.isNull()) {
        cells.setColorTable(like.colorTable());
    }
    return cells;
}

QImage RowsFrom(const QImage& canvas, int top) {
    return canvas.copy(0, top, canvas.width(), canvas.height() - top);
}

// The bitmap comes by value, so a caller can move it in, and the record then shares ownership of
// it.
stitchbed::BitmapInfoTag CellsRecord(QImage bitmap, QStringView viewType, platform::Rect place) {
    return {.pBitmap = std::make_shared<QImage>(std::move(bitmap)),
            .strViewType = viewType.toString(),
            .nKind = 2,
            .rcPlace = place};
}

}  // namespace velmar
