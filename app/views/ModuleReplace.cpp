#include "app/views/ModuleReplace.h"

#include "utility/bitmap/BitmapBounds.h"

#include <string.h>  // memmem
#include <cstring>

namespace tarvex {
namespace {

bool IsCanvas(const QImage& image) {
    return image.format() == QImage::Format_Indexed8;
}

// Where row 0 of the find block occurs next in a target row, from `x` on.
class RowMatcher {
public:
    RowMatcher(const uchar* row, int width, const uchar* needle, int needleWidth)
        : m_row(row), m_width(width), m_needle(needle), m_needleWidth(needleWidth) {}

    std::optional<int> Next(int x) const {
        if (x + m_needleWidth > m_width) {
            return std::nullopt;
        }
        const void* found = memmem(m_row + x, static_cast<std::size_t>(m_width - x), m_needle,
                                   static_cast<std::size_t>(m_needleWidth));
        if (found == nullptr) {
            return std::nullopt;
        }
        return static_cast<int>(static_cast<const uchar*>(found) - m_row);
    }

private:
    const uchar* m_row;
    int m_width;
    const uchar* m_needle;
    int m_needleWidth;
};

// Rows 1 and on of `find` against the target below row `y` at column `x`.
bool LowerRowsMatch(const QImage& target, const QImage& find, int x, int y) {
    const auto width = static_cast<std::size_t>(find.width());
    for (int row = 1; row < find.height(); ++row) {
        if (std::memcmp(target.constScanLine(y + row) + x, find.constScanLine(row), width) != 0) {
            return false;
        }
    }
    return true;
}

void CopyBlock(QImage& target, const QImage& block, int x, int y) {
    const auto width = static_cast<std::size_t>(block.width());
    for (int row = 0; row < block.height(); ++row) {
        std::memcpy(target.scanLine(y + row) + x, block.constScanLine(row), width);
    }
}

}  // namespace

QImage RangeBlock(const QImage& canvas, const platform::Rect& range) {
    const platform::Rect cells =
        range.normalized().intersected({0, 0, canvas.width(), canvas.height()});
    if (cells.isEmpty()) {
        return {};
    }
    QImage block = canvas.copy(cells.toQRect());
    platform::Rect content{0, 0, block.width(), block.height()};
    if (!handykit::GetBitmapRect(block, content)) {
        return {};
    }
    return block;
}

std::optional<platform::Rect> ModuleReplaceArea(const QImage& canvas, const platform::Rect& data,
                                                const std::optional<platform::Rect>& selection) {
    platform::Rect area = data;
    if (!handykit::GetBitmapRect(canvas, area)) {
        return std::nullopt;
    }
    if (selection) {
        area = area.intersected(selection->normalized());
    }
    // A selection beside the cells in use, or one holding only colour 0 of
    // the box, leaves nothing to search.
    platform::Rect content = area;
    if (area.isEmpty() || !handykit::GetBitmapRect(canvas, content)) {
        return std::nullopt;
    }
    return area;
}

bool ReplaceModule(QImage& target, const QImage& find, const QImage& replace) {
    if (!IsCanvas(target) || !IsCanvas(find) || !IsCanvas(replace) ||
        replace.size() != find.size() || find.isNull() || find.width() > target.width() ||
        find.height() > target.height()) {
        return false;
    }
    // Detached before the rows are read, so that writing a block cannot move
    // the row being searched.
    target.bits();
    bool replaced = false;
    const int lastTop = target.height() - find.height();
    for (int y = 0; y <= lastTop; ++y) {
        const RowMatcher matcher(target.constScanLine(y), target.width(), find.constScanLine(0),
                                 find.width());
        for (std::optional<int> x = matcher.Next(0); x; x = matcher.Next(*x + 1)) {
            if (!LowerRowsMatch(target, find, *x, y)) {
                continue;
            }
            CopyBlock(target, replace, *x, y);
            replaced = true;
            // Behind the block; Next starts one further.
            *x += find.width() - 1;
        }
    }
    return replaced;
}

}  // namespace tarvex
