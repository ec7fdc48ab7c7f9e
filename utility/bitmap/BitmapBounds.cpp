#include "utility/bitmap/BitmapBounds.h"

#include "platform/support/Prefetch.h"
#include "utility/bitmap/Plane.h"
#include "utility/bitmap/ReservedIndex.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace handykit {

using platform::Rect;

namespace {

// Finds the cells with content in a row by testing each cell.
template <typename Counts>
struct CellSearch {
    Counts counts;

    // The first column from `left` with content; `right` when none has.
    int first(const uchar* row, int left, int right) const {
        while (left < right && !counts(row, left)) {
            ++left;
        }
        return left;
    }
    // The last column before `right` with content; one must have.
    int last(const uchar* row, int right) const {
        do {
            --right;
        } while (!counts(row, right));
        return right;
    }
};

// Finds the non-zero cells of an 8-bit row a block and then a word at a
// time: rows above and beside a pattern are mostly blank.
struct NonZeroSearch {
    static constexpr int kWord = 8;
    static constexpr int kBlock = 8 * kWord;

    template <int Size>
    static bool blank(const uchar* cells) {
        std::uint64_t any = 0;
        for (int i = 0; i < Size; i += kWord) {
            std::uint64_t word = 0;
            std::memcpy(&word, cells + i, sizeof word);
            any |= word;
        }
        return any == 0;
    }
    static int first(const uchar* row, int left, int right) {
        while (right - left >= kBlock && blank<kBlock>(row + left)) {
            left += kBlock;
        }
        while (right - left >= kWord && blank<kWord>(row + left)) {
            left += kWord;
        }
        while (left < right && row[left] == 0) {
            ++left;
        }
        return left;
    }
    // Reads no further left than the row's start; stops at a cell with
    // content before it would pass one.
    static int last(const uchar* row, int right) {
        while (right >= kBlock && blank<kBlock>(row + right - kBlock)) {
            right -= kBlock;
        }
        while (right >= kWord && blank<kWord>(row + right - kWord)) {
            right -= kWord;
        }
        do {
            --right;
        } while (row[right] == 0);
        return right;
    }
};

// How many rows ahead the row search asks for the cells it will read: each
// row is read only beside the bounds found so far, stretches far apart that
// the processor does not fetch ahead by itself. Asked for, a pattern beside
// blank cells takes half the time.
constexpr int kRowsAhead = 3;

// Asks for the cells from column `from` to `to` of row `y`.
void prefetchCells(const QImage& picture, int y, int from, int to) {
    if (from < to) {
        const auto cellBytes = static_cast<std::size_t>(picture.depth() / 8);
        platform::prefetchForReading(
            picture.constScanLine(y) + static_cast<std::size_t>(from) * cellBytes,
            static_cast<std::size_t>(to - from) * cellBytes);
    }
}

// Asks for what the search of row `y` needs before it reads the row. Where
// the cells beside `found` are a quarter of the row or more, they are asked
// for with the cells between them, of row `y` itself: whole rows in order
// stream in two to three times as fast as the stretches beside a pattern do
// on their own, the cells between included. Narrower stretches are asked
// for a few rows ahead.
void prefetchRow(const QImage& picture, int y, int bottom, const Rect& clipped, const Rect& found) {
    if (4 * (clipped.width() - found.width()) >= clipped.width()) {
        prefetchCells(picture, y, found.left, found.right);
    } else if (y + kRowsAhead < bottom) {
        prefetchCells(picture, y + kRowsAhead, clipped.left, found.left);
        prefetchCells(picture, y + kRowsAhead, found.right, clipped.right);
    }
}

// The bounds of the cells of `area` (clipped to the picture) that `search`
// finds. The top and the bottom row with content are searched for from their
// ends; the rows between them only while the bounds may still widen, and
// each only beside the bounds found so far.
template <typename Search>
std::optional<Rect> boundsOf(const QImage& picture, const Rect& area, const Search& search) {
    const Rect clipped = area.intersected({0, 0, picture.width(), picture.height()});
    std::optional<Rect> found;
    // Widens `found` by the content of row y; false when it has none.
    const auto take = [&](int y) {
        const uchar* row = picture.constScanLine(y);
        const int first = search.first(row, clipped.left, clipped.right);
        if (first >= clipped.right) {
            return false;
        }
        const int last = search.last(row, clipped.right);
        if (!found) {
            found = Rect{first, y, last + 1, y + 1};
        } else {
            found->left = std::min(found->left, first);
            found->right = std::max(found->right, last + 1);
            found->top = std::min(found->top, y);
            found->bottom = std::max(found->bottom, y + 1);
        }
        return true;
    };
    // Widens `found` by the content of row y beside it, for a row between
    // its top and bottom: each stretch is read forward, as the processor
    // fetches ahead, and the right one backward only when it has content.
    const auto widen = [&](int y) {
        const uchar* row = picture.constScanLine(y);
        found->left = search.first(row, clipped.left, found->left);
        if (search.first(row, found->right, clipped.right) < clipped.right) {
            found->right = search.last(row, clipped.right) + 1;
        }
    };
    int top = clipped.top;
    while (top < clipped.bottom && !take(top)) {
        ++top;
    }
    if (!found) {
        return found;
    }
    int bottom = clipped.bottom - 1;
    while (bottom > top && !take(bottom)) {
        --bottom;
    }
    for (int y = top + 1; y < bottom; ++y) {
        if (found->left == clipped.left && found->right == clipped.right) {
            break;
        }
        prefetchRow(picture, y, bottom, clipped, *found);
        widen(y);
    }
    return found;
}

template <typename Counts>
std::optional<Rect> boundsOfCells(const QImage& picture, const Rect& area, Counts counts) {
    return boundsOf(picture, area, CellSearch<Counts>{counts});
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
            return boundsOf(picture, area, NonZeroSearch{});
        case QImage::Format_RGB888:
        case QImage::Format_BGR888:
            return boundsOfCells(picture, area, [](const uchar* row, int x) {
                return !isBlank(row + std::size_t{3} * static_cast<std::size_t>(x), 3);
            });
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return boundsOfCells(picture, area,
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
        return assign(boundsOf(canvas, whole, NonZeroSearch{}), rect);
    }
    return assign(boundsOfCells(canvas, whole,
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
        boundsOfCells(canvas, area, [index](const uchar* row, int x) { return row[x] == index; }),
        area);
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

bool GetBitmapColumnByPixel(const QImage& canvas, const QPoint& point, Rect& column) {
    if (!handykit::isCanvas(canvas) || !canvas.valid(point)) {
        return false;
    }
    const int x = point.x();
    const uchar index = canvas.constScanLine(point.y())[x];
    int top = point.y();
    while (top > 0 && canvas.constScanLine(top - 1)[x] == index) {
        --top;
    }
    int bottom = point.y() + 1;
    while (bottom < canvas.height() && canvas.constScanLine(bottom)[x] == index) {
        ++bottom;
    }
    column = {x, top, x, bottom};
    return true;
}

}  // namespace handykit
