#include "machinebase/rowcol/RowColPrimitives.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace stitchbed::rowcol {
namespace {

constexpr std::uint8_t kFirstBlankFuncValue = 201;

// Lines `from` to `from + count - 1` of the plane as it was go to lines `to`
// onwards of the result.
struct Segment {
    int to = 0;
    int from = 0;
    int count = 0;
};

// The result of a run of inserts over `lines` lines, as moves of the original
// lines. Every move goes away from the origin (to >= from), and later moves lie
// farther out, so taking them from the last to the first never reads a line
// that was already overwritten.
std::vector<Segment> insertSegments(std::span<const LineStep> steps, int lines) {
    std::vector<Segment> segments;
    std::int64_t to = 0;    // the next line of the result
    std::int64_t from = 0;  // the next original line not yet placed
    const auto place = [&](std::int64_t source, std::int64_t count) {
        const std::int64_t kept = std::min(count, lines - to);
        if (kept > 0) {
            segments.push_back(
                {static_cast<int>(to), static_cast<int>(source), static_cast<int>(kept)});
        }
        to += count;
    };
    for (const LineStep& step : steps) {
        if (to >= lines) {
            break;
        }
        if (step.count <= 0) {
            continue;
        }
        // Where the step lies among the original lines: before it, the result
        // is ahead by the lines inserted so far.
        const std::int64_t at = std::max(from, std::int64_t{step.position} - (to - from));
        place(from, at - from);
        from = at;
        place(at, step.count);
    }
    place(from, lines - to);
    return segments;
}

// The result of a run of deletes, as moves towards the origin (to <= from),
// taken from the first to the last; `kept` receives the number of result lines
// that hold an original line.
std::vector<Segment> deleteSegments(std::span<const LineStep> steps, int lines, int& kept) {
    std::vector<Segment> segments;
    std::int64_t to = 0;
    std::int64_t from = 0;
    const auto place = [&](std::int64_t count) {
        count = std::min(count, lines - from);
        if (count > 0) {
            segments.push_back(
                {static_cast<int>(to), static_cast<int>(from), static_cast<int>(count)});
            to += count;
            from += count;
        }
    };
    for (const LineStep& step : steps) {
        if (from >= lines) {
            break;
        }
        if (step.count <= 0) {
            continue;
        }
        const std::int64_t at = std::max(from, std::int64_t{step.position} + (from - to));
        place(at - from);
        from += step.count;
    }
    place(lines - from);
    kept = static_cast<int>(to);
    return segments;
}

// Keeps a span of cells inside [0, limit).
void clampSpan(int& first, int& last, int limit) {
    first = std::clamp(first, 0, limit);
    last = std::clamp(last, first, limit);
}

std::size_t bytes(int count) {
    return static_cast<std::size_t>(count);
}

// The first `count` steps a span may hold, past which nothing is written.
int countInside(int position, int n, int limit) {
    return static_cast<int>(std::min<std::int64_t>(n, std::int64_t{limit} - position));
}

int wrapped(std::int64_t value, int modulus) {
    const std::int64_t rest = value % modulus;
    return static_cast<int>(rest < 0 ? rest + modulus : rest);
}

bool isColourIndex(int colour) {
    return colour >= 0 && colour <= UINT8_MAX;
}

// Moves the rows of a segment from `source` to `target`, which may be the
// same plane; within a plane, rows moving away from the origin go from the end.
void moveRows(const ConstCellPlane& source, const CellPlane& target, int x0, int x1,
              const Segment& segment) {
    const bool samePlane = source.bits == target.bits;
    if (samePlane && segment.to == segment.from) {
        return;
    }
    const bool fromTheEnd = segment.to > segment.from;
    for (int step = 0; step < segment.count; ++step) {
        const int k = fromTheEnd ? segment.count - 1 - step : step;
        std::memmove(target.line(segment.to + k) + x0, source.line(segment.from + k) + x0,
                     bytes(x1 - x0));
    }
}

bool sameShape(const ConstCellPlane& source, const CellPlane& target) {
    return source.width == target.width && source.height == target.height &&
           source.originAtTop == target.originAtTop;
}

// Later segments lie farther out: taken from the last, none overwrites a row
// that an earlier one still reads.
void insertRowsBetween(const ConstCellPlane& source, const CellPlane& target, int x0, int x1,
                       std::span<const LineStep> steps) {
    clampSpan(x0, x1, target.width);
    if (target.isEmpty() || x0 == x1) {
        return;
    }
    const std::vector<Segment> segments = insertSegments(steps, target.height);
    std::for_each(segments.rbegin(), segments.rend(),
                  [&](const Segment& segment) { moveRows(source, target, x0, x1, segment); });
}

// Returns the number of rows that hold a row of `source`.
int deleteRowsBetween(const ConstCellPlane& source, const CellPlane& target, int x0, int x1,
                      std::span<const LineStep> steps) {
    clampSpan(x0, x1, target.width);
    if (target.isEmpty() || x0 == x1) {
        return target.height;
    }
    int kept = 0;
    for (const Segment& segment : deleteSegments(steps, target.height, kept)) {
        moveRows(source, target, x0, x1, segment);
    }
    return kept;
}

}  // namespace

FillMode usableFillMode(FillMode mode, const ConstCellPlane& clip) {
    const bool needsClip = mode == FillMode::Clip || mode == FillMode::ClipWhereData;
    return needsClip && clip.isEmpty() ? FillMode::Blank : mode;
}

void insertRows(const CellPlane& plane, int x0, int x1, std::span<const LineStep> steps) {
    insertRowsBetween(readOnly(plane), plane, x0, x1, steps);
}

void deleteRows(const CellPlane& plane, int x0, int x1, std::span<const LineStep> steps) {
    const int kept = deleteRowsBetween(readOnly(plane), plane, x0, x1, steps);
    clampSpan(x0, x1, plane.width);
    for (int position = kept; position < plane.height; ++position) {
        std::memset(plane.line(position) + x0, 0, bytes(x1 - x0));
    }
}

void insertRowsInto(const ConstCellPlane& source, const CellPlane& target,
                    std::span<const LineStep> steps) {
    if (sameShape(source, target)) {
        insertRowsBetween(source, target, 0, target.width, steps);
    }
}

void deleteRowsInto(const ConstCellPlane& source, const CellPlane& target,
                    std::span<const LineStep> steps) {
    if (sameShape(source, target)) {
        deleteRowsBetween(source, target, 0, target.width, steps);
    }
}

void fillRows(const CellPlane& plane, const ConstCellPlane& clip, int pos, int x0, int x1, int n,
              FillMode mode) {
    mode = usableFillMode(mode, clip);
    clampSpan(x0, x1, plane.width);
    if (mode == FillMode::Keep || plane.isEmpty() || x0 == x1 || n <= 0 || pos < 0 ||
        pos >= plane.height) {
        return;
    }
    const std::uint8_t* insertionLine = plane.line(pos);
    // The insertion line itself is filled last, so that every line reads it
    // as it was.
    for (int k = countInside(pos, n, plane.height) - 1; k >= 0; --k) {
        std::uint8_t* target = plane.line(pos + k);
        if (mode == FillMode::Blank) {
            std::memset(target + x0, 0, bytes(x1 - x0));
            continue;
        }
        const std::uint8_t* pattern = clip.row(wrapped(std::int64_t{n} - 1 - k, clip.height));
        for (int x = x0; x < x1; ++x) {
            const bool masked = mode == FillMode::ClipWhereData && insertionLine[x] == 0;
            target[x] = masked ? 0 : pattern[(x - x0) % clip.width];
        }
    }
}

void repeatRow(const CellPlane& plane, int pos, int x0, int x1, int n) {
    clampSpan(x0, x1, plane.width);
    if (plane.isEmpty() || x0 == x1 || pos < 0 || pos >= plane.height) {
        return;
    }
    for (int k = 1; k < countInside(pos, n, plane.height); ++k) {
        std::memcpy(plane.line(pos + k) + x0, plane.line(pos) + x0, bytes(x1 - x0));
    }
}

bool isRowOf(const ConstCellPlane& plane, int pos, int x0, int x1, int colour) {
    clampSpan(x0, x1, plane.width);
    if (plane.isEmpty() || pos < 0 || pos >= plane.height || !isColourIndex(colour)) {
        return false;
    }
    const std::uint8_t* row = plane.line(pos);
    return std::all_of(row + x0, row + x1, [colour](std::uint8_t cell) { return cell == colour; });
}

void insertCols(const CellPlane& plane, int y0, int y1, std::span<const LineStep> steps) {
    clampSpan(y0, y1, plane.height);
    if (plane.isEmpty()) {
        return;
    }
    const std::vector<Segment> segments = insertSegments(steps, plane.width);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = plane.row(y);
        std::for_each(segments.rbegin(), segments.rend(), [row](const Segment& segment) {
            std::memmove(row + segment.to, row + segment.from, bytes(segment.count));
        });
    }
}

void deleteCols(const CellPlane& plane, int y0, int y1, std::span<const LineStep> steps) {
    clampSpan(y0, y1, plane.height);
    if (plane.isEmpty()) {
        return;
    }
    int kept = 0;
    const std::vector<Segment> segments = deleteSegments(steps, plane.width, kept);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = plane.row(y);
        for (const Segment& segment : segments) {
            std::memmove(row + segment.to, row + segment.from, bytes(segment.count));
        }
        std::memset(row + kept, 0, bytes(plane.width - kept));
    }
}

void fillCols(const CellPlane& plane, const ConstCellPlane& clip, int x, int y0, int y1, int n,
              FillMode mode) {
    mode = usableFillMode(mode, clip);
    clampSpan(y0, y1, plane.height);
    if (mode == FillMode::Keep || plane.isEmpty() || n <= 0 || x < 0 || x >= plane.width) {
        return;
    }
    const int count = countInside(x, n, plane.width);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = plane.row(y);
        if (mode == FillMode::Blank) {
            std::memset(row + x, 0, bytes(count));
            continue;
        }
        const std::uint8_t* pattern = clip.row((y - y0) % clip.height);
        const bool masked = mode == FillMode::ClipWhereData && row[x] == 0;
        for (int k = 0; k < count; ++k) {
            row[x + k] = masked ? 0 : pattern[k % clip.width];
        }
    }
}

void repeatCol(const CellPlane& plane, int x, int y0, int y1, int n) {
    clampSpan(y0, y1, plane.height);
    if (plane.isEmpty() || x < 0 || x >= plane.width) {
        return;
    }
    const int count = countInside(x, n, plane.width);
    for (int y = y0; y < y1 && count > 1; ++y) {
        std::uint8_t* row = plane.row(y);
        std::memset(row + x + 1, row[x], bytes(count - 1));
    }
}

bool isColOf(const ConstCellPlane& plane, int x, int y0, int y1, int colour) {
    clampSpan(y0, y1, plane.height);
    if (plane.isEmpty() || x < 0 || x >= plane.width || !isColourIndex(colour)) {
        return false;
    }
    for (int y = y0; y < y1; ++y) {
        if (plane.row(y)[x] != colour) {
            return false;
        }
    }
    return true;
}

std::optional<platform::Rect> dataBounds(const ConstCellPlane& plane, bool funcLine) {
    if (plane.isEmpty()) {
        return std::nullopt;
    }
    const auto isData = [funcLine](std::uint8_t cell) {
        return cell != 0 && (!funcLine || cell < kFirstBlankFuncValue);
    };
    const auto rowHasData = [&](int y) {
        const std::uint8_t* row = plane.row(y);
        return std::any_of(row, row + plane.width, isData);
    };
    int top = 0;
    while (top < plane.height && !rowHasData(top)) {
        ++top;
    }
    if (top == plane.height) {
        return std::nullopt;
    }
    int bottom = plane.height;
    while (!rowHasData(bottom - 1)) {
        --bottom;
    }
    // Each row only needs looking at outside the columns already known to
    // hold data.
    int left = plane.width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = plane.row(y);
        const std::uint8_t* first = std::find_if(row, row + left, isData);
        left = static_cast<int>(first - row);
        for (int x = plane.width; x > std::max(right, left); --x) {
            if (isData(row[x - 1])) {
                right = x;
                break;
            }
        }
    }
    return platform::Rect{left, top, right, bottom};
}

}  // namespace stitchbed::rowcol
