#include "utility/bitmap/BitmapCopy.h"

#include "utility/bitmap/Plane.h"
#include "utility/bitmap/ReservedIndex.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace handykit {

using handykit::ConstPlane;
using handykit::MutablePlane;
using platform::Rect;

namespace {

enum class Protect { Nothing, Source, SourceAndTarget };

// The source cells whose place after a shift by (dx, dy) lies inside the
// target; all zero when none does.
struct ShiftPlan {
    Rect source;
    int dx = 0;
    int dy = 0;
};

ShiftPlan planShift(const Rect& rect, const QPoint& point, const Rect& sourceBounds,
                    const Rect& targetBounds) {
    // 64-bit, so that far-away points cannot overflow; a non-empty result keeps
    // every shifted cell inside the target, so the shifts then fit an int.
    const std::int64_t dx = std::int64_t{point.x()} - rect.left;
    const std::int64_t dy = std::int64_t{point.y()} - rect.top;
    const Rect clipped = rect.intersected(sourceBounds);
    const std::int64_t left = std::max<std::int64_t>(clipped.left, targetBounds.left - dx);
    const std::int64_t top = std::max<std::int64_t>(clipped.top, targetBounds.top - dy);
    const std::int64_t right = std::min<std::int64_t>(clipped.right, targetBounds.right - dx);
    const std::int64_t bottom = std::min<std::int64_t>(clipped.bottom, targetBounds.bottom - dy);
    if (left >= right || top >= bottom) {
        return {};
    }
    return {{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
             static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)},
            static_cast<int>(dx),
            static_cast<int>(dy)};
}

// Protected cells go through in blocks of one SSE2 vector. The select is
// written with the vector instructions themselves: left to the compiler, a
// loop that -O2 vectorises comes back as byte code at -O3.
constexpr std::size_t BlockCells = 16;

#if defined(__SSE2__)
// Whether each cell is a reserved index: a cell equal to its maximum with
// the first reserved index is at least that index.
inline __m128i reservedCells(__m128i cells) {
    const __m128i firstReserved = _mm_set1_epi8(static_cast<char>(handykit::LastFreeIndex + 1));
    return _mm_cmpeq_epi8(_mm_max_epu8(cells, firstReserved), cells);
}

template <Protect protect>
inline void copyWholeBlock(const std::uint8_t* from, std::uint8_t* to) {
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    __m128i keep = reservedCells(source);
    if constexpr (protect == Protect::SourceAndTarget) {
        keep = _mm_or_si128(keep, reservedCells(target));
    }
    const __m128i result =
        _mm_or_si128(_mm_and_si128(keep, target), _mm_andnot_si128(keep, source));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), result);
}
#endif

// Copies `count` cells, at most a block, one by one.
template <Protect protect>
void copyCellsOneByOne(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    for (std::size_t x = 0; x < count; ++x) {
        bool keep = handykit::isReservedIndex(from[x]);
        if constexpr (protect == Protect::SourceAndTarget) {
            keep = keep || handykit::isReservedIndex(to[x]);
        }
        to[x] = keep ? to[x] : from[x];
    }
}

template <Protect protect>
inline void copyBlock(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
#if defined(__SSE2__)
    if (count == BlockCells) {
        copyWholeBlock<protect>(from, to);
        return;
    }
#endif
    copyCellsOneByOne<protect>(from, to, count);
}

template <Protect protect>
void copyRow(const std::uint8_t* from, std::uint8_t* to, std::size_t width) {
    if constexpr (protect == Protect::Nothing) {
        std::memmove(to, from, width);
    } else {
        std::size_t x = 0;
        for (; x + BlockCells <= width; x += BlockCells) {
            copyBlock<protect>(from + x, to + x, BlockCells);
        }
        if (x < width) {
            copyBlock<protect>(from + x, to + x, width - x);
        }
    }
}

template <Protect protect>
void copyCells(const ConstPlane& source, const MutablePlane& target, const Rect& rect,
               const QPoint& point) {
    const ShiftPlan plan = planShift(rect, point, source.bounds(), target.bounds());
    const auto width = static_cast<std::size_t>(plan.source.width());
    for (int y = plan.source.top; y < plan.source.bottom; ++y) {
        copyRow<protect>(source.row(y) + plan.source.left,
                         target.row(y + plan.dy) + plan.source.left + plan.dx, width);
    }
}

bool holds(std::span<const std::uint8_t> bytes, const QSize& size) {
    return size.width() >= 0 && size.height() >= 0 &&
           std::int64_t{size.width()} * size.height() <= static_cast<std::int64_t>(bytes.size());
}

}  // namespace

void CopyBitmap(const QImage& source, QImage& target, const Rect& rect, const QPoint& point,
                bool protect) {
    if (!handykit::isCanvas(source) || !handykit::isCanvas(target)) {
        return;
    }
    const ConstPlane from = handykit::constPlaneOf(source);
    const MutablePlane to = handykit::planeOf(target);
    if (protect) {
        copyCells<Protect::SourceAndTarget>(from, to, rect, point);
    } else {
        copyCells<Protect::Nothing>(from, to, rect, point);
    }
}

void CopyBitmapData(std::span<const std::uint8_t> source, std::span<std::uint8_t> target,
                    const Rect& rect, const QSize& sourceSize, const QPoint& point,
                    const QSize& targetSize, bool protect) {
    if (!holds(source, sourceSize) || !holds(target, targetSize)) {
        return;
    }
    const ConstPlane from{source.data(), sourceSize.width(), sourceSize.width(),
                          sourceSize.height()};
    const MutablePlane to{target.data(), targetSize.width(), targetSize.width(),
                          targetSize.height()};
    if (protect) {
        copyCells<Protect::Source>(from, to, rect, point);
    } else {
        copyCells<Protect::Nothing>(from, to, rect, point);
    }
}

int MoveBitmap(QImage& canvas, const Rect& rect, const QPoint& point, bool clear) {
    if (point.x() == rect.left && point.y() == rect.top) {
        return MoveNothingToDo;
    }
    if (!handykit::isCanvas(canvas)) {
        return MoveInvalidBitmap;
    }
    const MutablePlane plane = handykit::planeOf(canvas);
    const Rect clipped = rect.intersected(plane.bounds());
    if (clipped.isEmpty()) {
        return MoveDone;
    }
    const ShiftPlan plan = planShift(rect, point, plane.bounds(), plane.bounds());
    // Rows are visited so that a row is read before any other row's cells land
    // on it; within a row the cells go through a copy of the row.
    const bool down = point.y() > rect.top;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(plan.source.width()));
    for (int step = 0; step < clipped.height(); ++step) {
        const int y = down ? clipped.bottom - 1 - step : clipped.top + step;
        std::uint8_t* row = plane.row(y);
        const bool lands = y >= plan.source.top && y < plan.source.bottom;
        if (lands) {
            std::memcpy(cells.data(), row + plan.source.left, cells.size());
        }
        if (clear) {
            std::memset(row + clipped.left, 0, static_cast<std::size_t>(clipped.width()));
        }
        if (lands) {
            std::memcpy(plane.row(y + plan.dy) + plan.source.left + plan.dx, cells.data(),
                        cells.size());
        }
    }
    return MoveDone;
}

}  // namespace handykit
