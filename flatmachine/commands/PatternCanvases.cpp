#include "flatmachine/commands/PatternCanvases.h"

#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace velmar {
namespace {

bool IsCellBitmap(const QImage& bitmap) {
    return !bitmap.isNull() && bitmap.format() == QImage::Format_Indexed8;
}

// The used area of `canvas` within `data`, when it has one.
std::optional<platform::Rect> UsedCells(const QImage& canvas, platform::Rect data) {
    if (data.isEmpty() || !GetBitmapRect(canvas, data) || data.isEmpty()) {
        return std::nullopt;
    }
    return data;
}

}  // namespace

platform::Rect United(const platform::Rect& a, const platform::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool CanvasesReadable(const PatternCanvases& canvases) {
    const QImage& knit = canvases.knit;
    const auto agrees = [&knit](const QImage& canvas) {
        return IsCellBitmap(canvas) && canvas.size() == knit.size();
    };
    return IsCellBitmap(knit) && agrees(canvases.intarsia) && agrees(canvases.jacquard) &&
           IsCellBitmap(canvases.funcLine) && canvases.funcLine.height() == knit.height();
}

bool HasCells(const QImage& canvas, platform::Rect cells) {
    return !cells.isEmpty() && GetBitmapRect(canvas, cells);
}

std::optional<platform::Rect> UsedArea(const PatternCanvases& canvases,
                                       const PatternDataRects& data) {
    std::optional<platform::Rect> area = UsedCells(canvases.knit, data.knit);
    if (!area) {
        return std::nullopt;
    }
    for (const auto& [canvas, rect] : {std::pair{&canvases.intarsia, data.intarsia},
                                       std::pair{&canvases.jacquard, data.jacquard}}) {
        if (const std::optional<platform::Rect> used = UsedCells(*canvas, rect)) {
            area = United(*area, *used);
        }
    }
    return area;
}

QImage UnwrittenLike(const QImage& like, int width, int height) {
    QImage cells(width, height, QImage::Format_Indexed8);
    if (!cells.isNull()) {
        cells.setColorTable(like.colorTable());
    }
    return cells;
}

QImage BlankLike(const QImage& like, int width, int height) {
    QImage cells = UnwrittenLike(like, width, height);
    if (!cells.isNull()) {
        cells.fill(0);
    }
    return cells;
}

QImage RowsFrom(const QImage& canvas, int top) {
    return canvas.copy(0, top, canvas.width(), canvas.height() - top);
}

stitchbed::BitmapInfoTag CellsRecord(QImage bitmap, QStringView viewType, platform::Rect place) {
    return {.pBitmap = std::make_shared<QImage>(std::move(bitmap)),
            .strViewType = viewType.toString(),
            .nKind = 2,
            .rcPlace = place};
}

}  // namespace velmar
