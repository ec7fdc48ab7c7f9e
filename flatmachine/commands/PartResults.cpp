/*
 * Keeps a blank bitmap beside each pattern canvas that takes part and copies runs of cells to all
 * of them at once, so the layers stay aligned. The canvases are held by pointer and must outlive
 * the object. Made is to be asked before copying, and AppendTo ends the use by moving the bitmaps
 * out.
 */
#include "flatmachine/commands/PartResults.h"

#include "flatmachine/canvases/CanvasCells.h"

#include <algorithm>
#include <cstring>

namespace velmar {

PartResults::PartResults(const PatternCanvases& canvases, int width, int height) {
    const platform::Rect whole{0, 0, canvases.knit.width(), canvases.knit.height()};
    const auto add = [&](const QImage& canvas, QStringView viewType) {
        QImage cells = UnwrittenLike(canvas, width, height);
        if (!cells.isNull()) {
            cells.fill(0);
        }
        // A null bitmap is counted too, so that Made can report it.
        m_results[m_count++] = {.canvas = &canvas, .cells = std::move(cells), .viewType = viewType};
    };
    add(canvases.knit, kViewTypeKnit);
    if (HasCells(canvases.intarsia, whole)) {
        add(canvases.intarsia, kViewTypeIntarsia);
    }
    if (HasCells(canvases.jacquard, whole)) {
        add(canvases.jacquard, kViewTypeJacquard);
    }
}

bool PartResults::Made() const {
    // Unused slots hold null images, so only the first m_count are tested.
    return std::all_of(m_results.begin(), m_results.begin() + static_cast<std::ptrdiff_t>(m_count),
                       [](const Result& result) { return !result.cells.isNull(); });
}

void PartResults::Copy(int x, int y, int toX, int toY) {
    CopyRun(y, x, x + 1, toX, toY);
}

void PartResults::CopyRun(int y, int left, int right, int toX, int toY) {
    for (std::size_t k = 0; k < m_count; ++k) {
        Result& result = m_results[k];
        const QImage& canvas = *result.canvas;
        // Clipped to the canvas's row and to the result's.
        int from = std::max(left, 0);
        int to = std::min(right, canvas.width());
        // With left -2, right 5, toX 0 and a result 6 wide, shift is 2 and source cells 0 to 3
        // land in columns 2 to 5.
        const int shift = toX - left;
        from = std::max(from, -shift);
        to = std::min(to, result.cells.width() - shift);
        if (y < 0 || y >= canvas.height() || toY < 0 || toY >= result.cells.height() ||
            from >= to) {
            continue;
        }
        std::memcpy(result.cells.scanLine(toY) + from + shift, canvas.constScanLine(y) + from,
                    static_cast<std::size_t>(to - from));
    }
}

void PartResults::AppendTo(BitmapList& result, platform::Rect place) {
    for (std::size_t k = 0; k < m_count; ++k) {
        result.push_back(CellsRecord(std::move(m_results[k].cells), m_results[k].viewType, place));
    }
    // The bitmaps are moved out, so later copies must find no result to write to.
    m_count = 0;
}

}  // namespace velmar
