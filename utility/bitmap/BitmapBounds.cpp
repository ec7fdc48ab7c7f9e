#include "utility/bitmap/BitmapBounds.h"

#include "utility/bitmap/Plane.h"
#include "utility/bitmap/ReservedIndex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

using platform::Rect;

namespace {

// The bounds of the cells of `area` (clipped to the picture) that count.
// first(row, from, to) is the first counting x in [from, to), else `to`;
// last(row, from, to) the last, else from - 1. Each row is searched from
// both ends, and from the right only as far as the bounds found so far, so
// a row full of content costs two cells.
template <typename First, typename Last>
std::optional<Rect> boundsOf(const QImage& picture, const Rect& area, First first, Last last) {
    const Rect clipped = area.intersected({0, 0, picture.width(), picture.height()});
    std::optional<Rect> found;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const uchar* row = picture.constScanLine(y);
        const int left = first(row, clipped.left, clipped.right);
        if (left >= clipped.right) {
            continue;
        }
        if (!found) {
            found = Rect{left, y, last(row, left, clipped.right) + 1, y + 1};
            continue;
        }
        const int from = std::max(left, found->right);
        found->left = std::min(found->left, left);
        found->right = std::max(found->right, last(row, from, clipped.right) + 1);
        found->bottom = y + 1;
    }
    return found;
}

// The same for cells that counts(row, x) holds for, one at a time.
template <typename Counts>
std::optional<Rect> boundsOf(const QImage& picture, const Rect& area, Counts counts) {
    return boundsOf(
        picture, area,
        [counts](const uchar* row, int from, int to) {
            while (from < to && !counts(row, from)) {
                ++from;
            }
            return from;
        },
        [counts](const uchar* row, int from, int to) {
            while (--to >= from && !counts(row, to)) {
            }
            return to;
        });
}

// Empty cells are skipped a block of four words at a time.
using Word = std::uint64_t;
constexpr int kBlockCells = 4 * sizeof(Word);

bool blockIsEmpty(const uchar* cells) {
    std::array<Word, 4> words{};
    std::memcpy(words.data(), cells, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// The bounds of the non-zero cells of an 8-bit picture.
std::optional<Rect> setCellBoundsOf(const QImage& picture, const Rect& area) {
    return boundsOf(
        picture, area,
        [](const uchar* row, int from, int to) {
            while (from + kBlockCells <= to && blockIsEmpty(row + from)) {
                from += kBlockCells;
            }
            while (from < to && row[from] == 0) {
                ++from;
            }
            return from;
        },
        [](const uchar* row, int from, int to) {
            while (to - kBlockCells >= from && blockIsEmpty(row + to - kBlockCells)) {
                to -= kBlockCells;
            }
            while (--to >= from && row[to] == 0) {
            }
            return to;
        });
}

std::uint32_t wordAt(const uchar* row, int x) {
    std::uint32_t value = 0;
    std::memcpy(&value, row + std::size_t{4} * static_cast<std::size_t>(x), sizeof value);
    return value;
}

bool isBlank(const uchar* cell, std::size_t size) {
    return std::all_of(cell, cell + size, [](uchar byte) { return byte == 0; });
}

std::optional<Rect> contentOf(const QImage& picture, const Rect& area) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    switch (picture.format()) {
        case QImage::Format_Indexed8:
            return setCellBoundsOf(picture, area);
        case QImage::Format_RGB888:
        case QImage::Format_BGR888:
            return boundsOf(picture, area, [](const uchar* row, int x) {
                return !isBlank(row + std::size_t{3} * static_cast<std::size_t>(x), 3);
            });
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return boundsOf(picture, area,
                            [](const uchar* row, int x) { return wordAt(row, x) != 0; });
        default:
            return std::nullopt;
    }
}

bool assign(const std::optional<Rect>& found, Rect& rect) {
    if (found) {
        rect = *found;
    }
    return found.has_value();
}

}  // namespace

std::uint8_t GetPixelColor(const QImage& canvas, int x, int y) {
    if (!handykit::isCanvas(canvas) || !canvas.valid(x, y)) {
        return 0;
    }
    return canvas.constScanLine(y)[x];
}

bool GetBitmapRect(const QImage& picture, Rect& area) {
    return assign(contentOf(picture, area), area);
}

bool GetBitmapDataRect(const QImage& canvas, Rect& rect, bool protect) {
    if (!handykit::isCanvas(canvas)) {
        return false;
    }
    const Rect whole{0, 0, canvas.width(), canvas.height()};
    if (!protect) {
        return assign(setCellBoundsOf(canvas, whole), rect);
    }
    return assign(boundsOf(canvas, whole,
                           [](const uchar* row, int x) {
                               return row[x] != 0 && !handykit::isReservedIndex(row[x]);
                           }),
                  rect);
}

bool GetBitmapRectByPixel(const QImage& canvas, std::uint8_t index, Rect& area) {
    if (!handykit::isCanvas(canvas)) {
        return false;
    }
    return assign(
        boundsOf(canvas, area, [index](const uchar* row, int x) { return row[x] == index; }), area);
}

bool GetBitmapLineByPixel(const QImage& canvas, const QPoint& point, Rect& line) {
    if (!handykit::isCanvas(canvas) || !canvas.valid(point)) {
        return false;
    }
    const uchar* row = canvas.constScanLine(point.y());
    const uchar index = row[point.x()];
    int left = point.x();
    while (left > 0 && row[left - 1] == index) {
        --left;
    }
    int right = point.x() + 1;
    while (right < canvas.width() && row[right] == index) {
        ++right;
    }
    line = {left, point.y(), right, point.y()};
    return true;
}
