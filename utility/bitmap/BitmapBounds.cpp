#include "utility/bitmap/BitmapBounds.h"

#include "utility/bitmap/Plane.h"
#include "utility/bitmap/ReservedIndex.h"

#include <algorithm>
#include <cstring>
#include <optional>

using platform::Rect;

namespace {

// The bounds of the cells of `area` (clipped to the picture) for which
// counts(row, x) holds. Each row is searched from both ends, so a row full
// of content costs two cells.
template <typename Counts>
std::optional<Rect> boundsOf(const QImage& picture, const Rect& area, Counts counts) {
    const Rect clipped = area.intersected({0, 0, picture.width(), picture.height()});
    std::optional<Rect> found;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const uchar* row = picture.constScanLine(y);
        int first = clipped.left;
        while (first < clipped.right && !counts(row, first)) {
            ++first;
        }
        if (first >= clipped.right) {
            continue;
        }
        int last = clipped.right - 1;
        while (!counts(row, last)) {
            --last;
        }
        if (!found) {
            found = Rect{first, y, last + 1, y + 1};
        } else {
            found->left = std::min(found->left, first);
            found->right = std::max(found->right, last + 1);
            found->bottom = y + 1;
        }
    }
    return found;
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
            return boundsOf(picture, area, [](const uchar* row, int x) { return row[x] != 0; });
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
    return assign(boundsOf(canvas, whole,
                           [protect](const uchar* row, int x) {
                               return row[x] != 0 &&
                                      !(protect && handykit::isReservedIndex(row[x]));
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
