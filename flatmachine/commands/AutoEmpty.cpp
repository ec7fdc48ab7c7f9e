#include "flatmachine/commands/AutoEmpty.h"

#include "flatmachine/commands/CellRows.h"
#include "flatmachine/commands/RebuiltArea.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velmar {
namespace {

// A function-line value above this leaves a row as empty as 0 does.
constexpr std::uint8_t kLastCountedFuncValue = 200;

struct ContentBoxes {
    std::optional<platform::Rect> knit;
    std::optional<platform::Rect> intarsia;
    std::optional<platform::Rect> jacquard;
    std::optional<platform::Rect> funcLine;
};

std::optional<platform::Rect> ContentBox(const QImage& canvas, bool protect) {
    platform::Rect box;
    if (!handykit::GetBitmapDataRect(canvas, box, protect)) {
        return std::nullopt;
    }
    return box;
}

// The columns of the pattern canvases' content, from the top of any content
// (the function line's too) down to the bottom row.
std::optional<platform::Rect> AreaOf(const ContentBoxes& boxes, int height) {
    std::optional<platform::Rect> area;
    for (const std::optional<platform::Rect>& box : {boxes.knit, boxes.intarsia, boxes.jacquard}) {
        if (box) {
            area = area ? United(*area, *box) : *box;
        }
    }
    if (!area) {
        return std::nullopt;
    }
    if (boxes.funcLine) {
        area->top = std::min(area->top, boxes.funcLine->top);
    }
    area->bottom = height;
    return area;
}

bool NoCells(const QImage& canvas, int y, platform::Rect area) {
    return NoCellSet(canvas.constScanLine(y) + area.left, static_cast<int>(area.width()));
}

bool NoFuncValues(const QImage& funcLine, int y) {
    const std::uint8_t* cells = funcLine.constScanLine(y);
    return std::all_of(cells, cells + funcLine.width(), [](std::uint8_t value) {
        return value == 0 || value > kLastCountedFuncValue;
    });
}

bool RowIsEmpty(const PatternCanvases& canvases, int y, platform::Rect area) {
    return NoCells(canvases.knit, y, area) && NoCells(canvases.intarsia, y, area) &&
           NoCells(canvases.jacquard, y, area) && NoFuncValues(canvases.funcLine, y);
}

// The rows from `firstTested` (not above the area) down to the bottom that
// are empty, the highest first.
std::vector<int> EmptyRows(const PatternCanvases& canvases, platform::Rect area, int firstTested) {
    std::vector<int> rows;
    for (int y = std::max(firstTested, area.top); y < area.bottom; ++y) {
        if (RowIsEmpty(canvases, y, area)) {
            rows.push_back(y);
        }
    }
    return rows;
}

}  // namespace

bool CompressEmptyRows(const PatternCanvases& canvases, BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return false;
    }
    const ContentBoxes boxes{.knit = ContentBox(canvases.knit, false),
                             .intarsia = ContentBox(canvases.intarsia, false),
                             .jacquard = ContentBox(canvases.jacquard, false),
                             .funcLine = ContentBox(canvases.funcLine, true)};
    const std::optional<platform::Rect> area = AreaOf(boxes, canvases.knit.height());
    const std::optional<int> endRow = LowestRowWith(canvases.funcLine, funcline::kEndMark);
    if (!area || !endRow) {
        return false;
    }
    const std::vector<int> dropped = EmptyRows(canvases, *area, *endRow - 1);
    if (dropped.empty()) {
        return false;
    }
    std::optional<RebuiltArea> rebuilt = RebuiltArea::Create(
        canvases, *area, boxes.intarsia.has_value(), boxes.jacquard.has_value());
    if (!rebuilt) {
        return false;
    }
    // The kept rows close up below the freed ones, copied from the top as
    // runs between the dropped rows, so that the canvases stream in.
    const auto freed = static_cast<int>(dropped.size());
    rebuilt->ClearRowsUpTo(freed - 1);
    int to = freed;
    int from = area->top;
    for (const int end : dropped) {
        rebuilt->CopyRows(canvases, from, to, end - from);
        to += end - from;
        from = end + 1;
    }
    rebuilt->CopyRows(canvases, from, to, area->bottom - from);
    std::move(*rebuilt).AppendTo(result);
    return true;
}

}  // namespace velmar
