#include "utility/bitmap/BitmapCopy.h"

#include "utility/bitmap/Plane.h"
#include "utility/bitmap/ReservedIndex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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

// Protected cells go through in blocks of one SSE2 vector: a loop of a fixed
// count over local copies, which cannot alias, is one the compiler vectorises
// at -O2; every cell is written, kept or copied, so the select has no branch.
constexpr std::size_t BlockCells = 16;
using Block = std::array<std::uint8_t, BlockCells>;

template <Protect protect>
void selectBlock(const Block& from, Block& to) {
    for (std::size_t x = 0; x < BlockCells; ++x) {
        bool keep = handykit::isReservedIndex(from[x]);
        if constexpr (protect == Protect::SourceAndTarget) {
            keep = keep || handykit::isReservedIndex(to[x]);
        }
        to[x] = keep ? to[x] : from[x];
    }
}

// Copies `count` cells, at most a block; inline, so that whole blocks move
// by copies of a fixed size.
template <Protect protect>
inline void copyBlock(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    Block source{};
    Block target{};
    std::memcpy(source.data(), from, count);
    std::memcpy(target.data(), to, count);
    selectBlock<protect>(source, target);
    std::memcpy(to, target.data(), count);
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
