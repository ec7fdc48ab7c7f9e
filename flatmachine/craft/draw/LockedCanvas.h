#pragma once

#include "platform/support/Rect.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

// The cells of one 8-bit canvas, held open for reading and writing while a
// pattern is drawn into it. Lines count from the top (line 0 is the top
// scanline); rows count knitting rows from the bottom.
namespace velmar {

struct LockedCanvas {
    int width = 0;
    int height = 0;
    // Bytes from one line to the next: the width rounded up to 4.
    qsizetype stride = 0;
    std::uint8_t* bytes = nullptr;

    // The cells of an 8-bit indexed image; a view without cells of any other
    // image. Detaches `image` from its copies, so the view writes only it.
    static LockedCanvas Of(QImage& image) {
        if (image.isNull() || image.format() != QImage::Format_Indexed8) {
            return {};
        }
        return {image.width(), image.height(), image.bytesPerLine(), image.bits()};
    }

    bool HasLine(int line) const { return line >= 0 && line < height; }
    // Only for a line it has.
    std::uint8_t* Line(int line) const { return bytes + stride * line; }
    // The line on which knitting row `row` stands.
    int LineOfRow(int row) const { return height - 1 - row; }
};

// A run [begin, end) of columns within a line, or of lines; empty when end
// <= begin.
struct CellRun {
    int begin = 0;
    int end = 0;

    bool IsEmpty() const { return end <= begin; }
    int Count() const { return end - begin; }
};

namespace detail {

inline CellRun Clip(std::int64_t first, std::int64_t count, int size) {
    const std::int64_t begin = std::max<std::int64_t>(first, 0);
    const std::int64_t end = std::min<std::int64_t>(first + count, size);
    if (end <= begin) {
        return {};
    }
    return {static_cast<int>(begin), static_cast<int>(end)};
}

}  // namespace detail

// The columns first .. first + count - 1 that lie on the canvas.
inline CellRun ClipColumns(const LockedCanvas& canvas, std::int64_t first, std::int64_t count) {
    return detail::Clip(first, count, canvas.width);
}

// The lines first .. first + count - 1 that lie on the canvas.
inline CellRun ClipLines(const LockedCanvas& canvas, std::int64_t first, std::int64_t count) {
    return detail::Clip(first, count, canvas.height);
}

// The columns and the lines of `rect` that lie on the canvas.
inline CellRun RectColumns(const LockedCanvas& canvas, const platform::Rect& rect) {
    return detail::Clip(rect.left, rect.width(), canvas.width);
}
inline CellRun RectLines(const LockedCanvas& canvas, const platform::Rect& rect) {
    return detail::Clip(rect.top, rect.height(), canvas.height);
}

// The cell at (line, column); 0 (empty) off the canvas.
inline std::uint8_t GetPixel(const LockedCanvas& canvas, int line, int column) {
    if (!canvas.HasLine(line) || column < 0 || column >= canvas.width) {
        return 0;
    }
    return canvas.Line(line)[column];
}

}  // namespace velmar
