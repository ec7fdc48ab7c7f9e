#include "flatmachine/commands/CompressRows.h"

#include "flatmachine/canvases/CanvasCells.h"
#include "flatmachine/commands/CellRows.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "utility/bitmap/BitmapBounds.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace velmar {
namespace {

using CanvasArray = std::array<const QImage*, kCompressCanvases>;
using DataRects = std::array<std::optional<platform::Rect>, kCompressCanvases>;

constexpr std::array<QStringView, kCompressCanvases> kCompressViewTypes{
    kViewTypeKnit, kViewTypeIntarsia, kViewTypeJacquard, stitchbed::kViewTypeFuncLine};

CanvasArray InOrder(const PatternCanvases& canvases) {
    return {&canvases.knit, &canvases.intarsia, &canvases.jacquard, &canvases.funcLine};
}

// Where each canvas has cells; on the function line only values 1 to 200
// count, the others mark its columns.
DataRects FindDataRects(const CanvasArray& canvases) {
    DataRects rects;
    for (std::size_t k = 0; k < kCompressCanvases; ++k) {
        platform::Rect rect;
        if (handykit::GetBitmapDataRect(*canvases[k], rect, k == CompressFuncLine)) {
            rects[k] = rect;
        }
    }
    return rects;
}

// How many rows from the bottom up the end mark lets the compress look at.
int RowsToExamine(const QImage& funcLine) {
    const std::optional<int> endRow = LowestRowWith(funcLine, funcline::kEndMark);
    return endRow ? funcLine.height() - *endRow : funcLine.height();
}

// How many of the group's rows lie among the bottom `rows` rows.
std::size_t RowsAmongBottom(const tagCompressData& group, int rows) {
    const auto below = std::lower_bound(
        group.rows.begin(), group.rows.end(), rows,
        [](const tagCompressRow& record, int number) { return record.nRow < number; });
    return static_cast<std::size_t>(below - group.rows.begin());
}

// The rows the compress removes, bottom first, their cells not yet kept.
std::vector<tagCompressRow> RemovedRows(const QImage& funcLine, const CompressLines& lines,
                                        int windowTop, int windowBottom) {
    const int height = funcLine.height();
    const RowSelection selection(lines);
    std::vector<tagCompressRow> rows;
    const int examined = RowsToExamine(funcLine);
    for (int r = 0; r < examined; ++r) {
        const int y = height - r - 1;
        if (y >= windowTop && y < windowBottom &&
            selection.Selects(funcLine.constScanLine(y), funcLine.width())) {
            rows.push_back({.nRow = r, .data = {}});
        }
    }
    return rows;
}

// Canvas `canvas`'s rows from `top` down, split in one pass from the top:
// the cells of the group's rows are kept in their records for canvas `k`,
// the other rows close up at the bottom of the bitmap answered, whose freed
// top rows are blank. Read in order, the canvas streams in as a whole.
QImage SplitOff(const QImage& canvas, int top, int width, std::size_t k, tagCompressData& group) {
    const int height = canvas.height();
    const int rows = height - top;
    QImage closed = UnwrittenLike(canvas, width, rows);
    if (closed.isNull()) {
        return closed;
    }
    // The group's rows from `top` down, the highest first.
    const auto removed = static_cast<int>(RowsAmongBottom(group, rows));
    auto next = std::make_reverse_iterator(group.rows.begin() + removed);
    for (int y = 0; y < removed; ++y) {
        ClearCells(closed, y);
    }
    int to = removed;
    for (int y = top; y < height;) {
        const int removedY = next != group.rows.rend() ? height - next->nRow - 1 : height;
        if (y == removedY) {
            const std::uint8_t* cells = canvas.constScanLine(y);
            next->data[k] = {.offset = group.cells.size(), .size = static_cast<std::size_t>(width)};
            group.cells.insert(group.cells.end(), cells, cells + width);
            ++next;
            ++y;
            continue;
        }
        CopyCellRows(canvas, y, 0, closed, to, width, removedY - y);
        to += removedY - y;
        y = removedY;
    }
    return closed;
}

// Writes `count` cells from `cells` to the start of `row`, the rest of its
// `width` cells blank.
void WriteRow(std::uint8_t* row, int width, const std::uint8_t* cells, int count) {
    if (count > 0) {
        std::memcpy(row, cells, static_cast<std::size_t>(count));
    }
    std::memset(row + count, 0, static_cast<std::size_t>(width - count));
}

// Canvas `canvas`'s rows from `top` down with the group's rows of that canvas
// back in their places and the rows above them moved up; cells beyond the
// data and rows that kept nothing blank. Written from the top down, in the
// order of memory: rows copied against it go a third slower.
QImage Reinserted(const QImage& canvas, const std::optional<platform::Rect>& data, std::size_t k,
                  int top, int width, const tagCompressData& group) {
    const int height = canvas.height();
    const int rows = height - top;
    QImage reverted = UnwrittenLike(canvas, width, rows);
    if (reverted.isNull()) {
        return reverted;
    }
    // The group's rows below row r of the walk (counted from the bottom)
    // and, when the last of them is r itself, that one too.
    std::size_t below = RowsAmongBottom(group, rows);
    for (int r = rows - 1; r >= 0; --r) {
        std::uint8_t* target = reverted.scanLine(rows - r - 1);
        if (below > 0 && group.rows[below - 1].nRow == r) {
            --below;
            const std::span<const std::uint8_t> kept = group.KeptCells(group.rows[below], k);
            WriteRow(target, width, kept.data(), static_cast<int>(kept.size()));
            continue;
        }
        const int y = height - r - 1 + static_cast<int>(below);
        const bool inData = data && y >= data->top && y < data->bottom;
        WriteRow(target, width, canvas.constScanLine(y), inData ? data->right : 0);
    }
    return reverted;
}

}  // namespace

const tagCompressRow* tagCompressData::FindRow(int row) const {
    const std::size_t at = RowsAmongBottom(*this, row);
    return at < rows.size() && rows[at].nRow == row ? &rows[at] : nullptr;
}

std::size_t tagCompressData::GetMaxLength(std::size_t canvas) const {
    std::size_t longest = 0;
    for (const tagCompressRow& row : rows) {
        longest = std::max(longest, row.data[canvas].size);
    }
    return longest;
}

int tagCompressData::GetLastRow(std::size_t canvas) const {
    int last = 0;
    for (const tagCompressRow& row : rows) {
        if (row.data[canvas].size != 0) {
            last = std::max(last, row.nRow);
        }
    }
    return last;
}

RowSelection::RowSelection(const CompressLines& lines) {
    for (const CompressLine& line : lines) {
        if (line.column < 0) {
            continue;
        }
        Line& selecting = m_lines.emplace_back(Line{.column = line.column, .selects = {}});
        for (const int value : line.values) {
            if (value >= 0 && value < static_cast<int>(selecting.selects.size())) {
                selecting.selects[static_cast<std::size_t>(value)] = true;
            }
        }
        if (line.except) {
            for (bool& selects : selecting.selects) {
                selects = !selects;
            }
        }
    }
}

bool RowSelection::Selects(const std::uint8_t* funcRow, int funcWidth) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& line) {
        return line.column < funcWidth && line.selects[funcRow[line.column]];
    });
}

std::optional<tagCompressData> RemoveRows(const PatternCanvases& canvases,
                                          const CompressLines& lines, int windowTop,
                                          int windowBottom, BitmapList& result) {
    if (!CanvasesReadable(canvases)) {
        return std::nullopt;
    }
    const CanvasArray inOrder = InOrder(canvases);
    const DataRects data = FindDataRects(inOrder);
    tagCompressData group{.nHeight = canvases.knit.height(),
                          .rows = RemovedRows(canvases.funcLine, lines, windowTop, windowBottom),
                          .cells = {}};
    if (group.rows.empty()) {
        return std::nullopt;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < kCompressCanvases; ++k) {
        if (data[k]) {
            kept += RowsAmongBottom(group, group.nHeight - data[k]->top) *
                    static_cast<std::size_t>(data[k]->right);
        }
    }
    group.cells.reserve(kept);
    BitmapList closed;
    for (std::size_t k = 0; k < kCompressCanvases; ++k) {
        if (!data[k]) {
            continue;
        }
        const platform::Rect& rect = *data[k];
        QImage bitmap = SplitOff(*inOrder[k], rect.top, rect.right, k, group);
        if (bitmap.isNull()) {
            return std::nullopt;
        }
        closed.push_back(CellsRecord(std::move(bitmap), kCompressViewTypes[k],
                                     {0, rect.top, rect.right, group.nHeight}));
    }
    result.splice(result.end(), closed);
    return group;
}

bool ReinsertRows(const PatternCanvases& canvases, const tagCompressData& group,
                  BitmapList& result) {
    const int height = canvases.knit.height();
    if (!CanvasesReadable(canvases) || height != group.nHeight) {
        return false;
    }
    const CanvasArray inOrder = InOrder(canvases);
    const DataRects data = FindDataRects(inOrder);
    const auto removed = static_cast<int>(group.rows.size());
    BitmapList reverted;
    for (std::size_t k = 0; k < kCompressCanvases; ++k) {
        const std::size_t longest = group.GetMaxLength(k);
        if (!data[k] && longest == 0) {
            continue;
        }
        const int width = std::max(data[k] ? data[k]->right : 0, static_cast<int>(longest));
        int top = height - group.GetLastRow(k) - 1;
        if (data[k]) {
            top = std::min(top, data[k]->top);
        }
        top = std::max(top - removed, 0);
        QImage bitmap = Reinserted(*inOrder[k], data[k], k, top, width, group);
        if (bitmap.isNull()) {
            return false;
        }
        reverted.push_back(
            CellsRecord(std::move(bitmap), kCompressViewTypes[k], {0, top, width, height}));
    }
    result.splice(result.end(), reverted);
    return true;
}

bool CompressGroups::Compress(const PatternCanvases& canvases, const CompressLines& lines,
                              int windowTop, int windowBottom, BitmapList& result) {
    std::optional<tagCompressData> group =
        RemoveRows(canvases, lines, windowTop, windowBottom, result);
    if (!group) {
        return false;
    }
    m_groups.push_back(std::move(*group));
    return true;
}

bool CompressGroups::Revert(const PatternCanvases& canvases, BitmapList& result) {
    if (CanvasesReadable(canvases)) {
        DropStale(canvases.knit.height());
    }
    if (m_groups.empty()) {
        return false;
    }
    BitmapList reverted;
    if (!ReinsertRows(canvases, m_groups.back(), reverted)) {
        return false;
    }
    m_groups.pop_back();
    const bool any = !reverted.empty();
    result.splice(result.end(), reverted);
    return any;
}

void CompressGroups::DropStale(int height) {
    if (!m_groups.empty() && m_groups.back().nHeight != height) {
        m_groups.clear();
    }
}

}  // namespace velmar
