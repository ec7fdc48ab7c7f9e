#include "flatmachine/commands/ShapeMarks.h"

#include "flatmachine/canvases/CanvasCells.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar {
namespace {

constexpr std::uint8_t kHideCode = 16;
// Jacquard front narrowings have codes for at most this many needles.
constexpr int kMostJacquardFrontNeedles = 4;

bool IsFront(std::uint8_t colour) {
    return colour == 1 || colour == 8;
}

bool IsEligible(std::uint8_t colour, ShapeCodeKind kind) {
    return kind == ShapeCodeKind::Custom || colour == 1 || colour == 2 || colour == 8 ||
           colour == 9;
}

struct NarrowingCodeBases {
    int knitFront;
    int knitBack;
    int jacquardFront;
};
constexpr NarrowingCodeBases kLeftBases{.knitFront = 70, .knitBack = 90, .jacquardFront = 194};
constexpr NarrowingCodeBases kRightBases{.knitFront = 60, .knitBack = 80, .jacquardFront = 190};

// The code of a narrowing of `needles` (1 to 7); none where the kind has
// no code.
std::optional<std::uint8_t> NarrowingCode(const ShapeSettings& settings, bool leftEdge, bool front,
                                          int needles) {
    const NarrowingCodeBases& bases = leftEdge ? kLeftBases : kRightBases;
    switch (settings.kind) {
        case ShapeCodeKind::Knit:
            return static_cast<std::uint8_t>((front ? bases.knitFront : bases.knitBack) + needles);
        case ShapeCodeKind::Jacquard:
            if (!front) {
                return static_cast<std::uint8_t>(bases.knitBack + needles);
            }
            if (needles > kMostJacquardFrontNeedles) {
                return std::nullopt;
            }
            return static_cast<std::uint8_t>(bases.jacquardFront + needles);
        case ShapeCodeKind::Custom:
            return static_cast<std::uint8_t>(
                ShapeSettings::Entry(leftEdge ? settings.leftCodes : settings.rightCodes, needles));
    }
    return std::nullopt;
}

// Writes `code` over the positions `from` to `to` (exclusive) that the row
// has; the loop runs over those only, so that counts far beyond the row
// cost nothing.
int Fill(std::span<std::uint8_t> row, std::int64_t from, std::int64_t to, std::uint8_t code) {
    const std::int64_t first = std::max<std::int64_t>(from, 0);
    const std::int64_t end = std::min<std::int64_t>(to, static_cast<std::int64_t>(row.size()));
    for (std::int64_t at = first; at < end; ++at) {
        row[static_cast<std::size_t>(at)] = code;
    }
    return static_cast<int>(std::max<std::int64_t>(end - first, 0));
}

int WriteNarrowing(std::span<std::uint8_t> row, std::int64_t start, std::uint8_t code,
                   bool leftEdge, std::int64_t count, std::int64_t hide, std::int64_t limit) {
    if (leftEdge) {
        return Fill(row, start, start + std::min(count, limit), code) +
               Fill(row, start + count, start + std::min(count + hide, limit), kHideCode);
    }
    // Cells more than `limit` left of the edge are skipped.
    const std::int64_t firstHide = std::max<std::int64_t>(0, hide + count - limit - 1);
    const std::int64_t firstCode = std::max<std::int64_t>(0, count - limit - 1);
    return Fill(row, start + firstHide, start + hide, kHideCode) +
           Fill(row, start + hide + firstCode, start + hide + count, code);
}

int WriteExtending(std::span<std::uint8_t> row, int start, bool leftEdge, bool front, int count) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        // The closing cell is the innermost: the last one at a left edge, the
        // first one at a right edge.
        const bool closing = leftEdge ? i == count - 1 : i == 0;
        std::uint8_t code = 0;
        if (leftEdge) {
            code = closing ? (front ? 116 : 118) : (front ? 61 : 81);
        } else {
            code = closing ? (front ? 117 : 119) : (front ? 71 : 91);
        }
        written += Fill(row, std::int64_t{start} + i, std::int64_t{start} + i + 1, code);
    }
    return written;
}

// Eight cells as one word.
std::uint64_t LoadWord(std::span<const std::uint8_t> row, int at) {
    std::uint64_t word = 0;
    std::memcpy(&word, row.data() + at, sizeof word);
    return word;
}
constexpr int kCellsPerWord = 8;
// Four words at a time let the compiler keep the loads going.
constexpr int kBlockWords = 4;

// Not 0 when any of the `Words` x 8 cells from `at` on is 0.
template <int Words>
std::uint64_t ZeroCells(std::span<const std::uint8_t> row, int at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    std::uint64_t zeros = 0;
    for (int k = 0; k < Words; ++k) {
        const std::uint64_t word = LoadWord(row, at + k * kCellsPerWord);
        zeros |= (word - kOnes) & ~word & kHighs;
    }
    return zeros;
}

// The first x from `from` below `to` where `a` or `b` holds a 0 cell;
// `to` when there is none. Both rows hold at least `to` cells.
int FirstZeroOfEither(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, int from,
                      int to) {
    int x = from;
#if defined(__SSE2__)
    // A cell is 0 in either row where the smaller of the two is 0: 64
    // cells a step.
    constexpr int kStep = 64;
    const __m128i zero = _mm_setzero_si128();
    const auto zeros = [&](int at) {
        const auto load = [at](std::span<const std::uint8_t> row) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + at));
        };
        return _mm_cmpeq_epi8(_mm_min_epu8(load(a), load(b)), zero);
    };
    while (x + kStep <= to &&
           _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(zeros(x), zeros(x + 16)),
                                          _mm_or_si128(zeros(x + 32), zeros(x + 48)))) == 0) {
        x += kStep;
    }
#endif
    while (x + kBlockWords * kCellsPerWord <= to &&
           (ZeroCells<kBlockWords>(a, x) | ZeroCells<kBlockWords>(b, x)) == 0) {
        x += kBlockWords * kCellsPerWord;
    }
    while (x + kCellsPerWord <= to && (ZeroCells<1>(a, x) | ZeroCells<1>(b, x)) == 0) {
        x += kCellsPerWord;
    }
    while (x < to && a[static_cast<std::size_t>(x)] != 0 && b[static_cast<std::size_t>(x)] != 0) {
        ++x;
    }
    return x;
}

// The last x from `from` down to `to` where `row` holds a 0 cell; `to` - 1
// when there is none.
int LastZeroDownTo(std::span<const std::uint8_t> row, int from, int to) {
    int x = from;
    while (x - kBlockWords * kCellsPerWord + 1 >= to &&
           ZeroCells<kBlockWords>(row, x - kBlockWords * kCellsPerWord + 1) == 0) {
        x -= kBlockWords * kCellsPerWord;
    }
    while (x - kCellsPerWord + 1 >= to && ZeroCells<1>(row, x - kCellsPerWord + 1) == 0) {
        x -= kCellsPerWord;
    }
    while (x >= to && row[static_cast<std::size_t>(x)] != 0) {
        --x;
    }
    return x;
}

// The first x from `from` below `to` where `row` holds a cell that is not
// 0; `to` when there is none.
int FirstFilled(std::span<const std::uint8_t> row, int from, int to) {
    int x = from;
    while (x + kCellsPerWord <= to && LoadWord(row, x) == 0) {
        x += kCellsPerWord;
    }
    while (x < to && row[static_cast<std::size_t>(x)] == 0) {
        ++x;
    }
    return x;
}

// The last x from `from` down to `to` where `row` holds a cell that is not
// 0; `to` - 1 when there is none.
int LastFilledDownTo(std::span<const std::uint8_t> row, int from, int to) {
    int x = from;
    while (x - kCellsPerWord + 1 >= to && LoadWord(row, x - kCellsPerWord + 1) == 0) {
        x -= kCellsPerWord;
    }
    while (x >= to && row[static_cast<std::size_t>(x)] == 0) {
        --x;
    }
    return x;
}

// The state of one pass along a row: the run being followed.
struct EdgeRun {
    std::uint8_t colour = 0;
    int length = 0;
    int start = 0;
    bool extending = false;
    bool inner = false;

    void Reset() { *this = {}; }
    void Start(int x, std::uint8_t runColour) {
        start = x;
        length = 1;
        colour = runColour;
    }
    // The run is lost, but not whether it was extending.
    void Drop() {
        colour = 0;
        length = 0;
        start = 0;
    }
    // Under an empty cell: the run grows while its colour lasts.
    void Follow(std::uint8_t cell) {
        if (cell == colour) {
            ++length;
        } else {
            Drop();
        }
    }
    // An extending run grows while its colour lasts; true once it has
    // `cells` cells.
    bool GrowExtending(std::uint8_t cell, int cells) {
        if (cell != colour) {
            Drop();
            return false;
        }
        return ++length >= cells;
    }
};

// The rows a pass compares and the row it marks.
struct PassRows {
    std::span<const std::uint8_t> cells;
    std::span<const std::uint8_t> above;
    std::span<std::uint8_t> marked;
    int left = 0;
    int right = 0;
    int canvasWidth = 0;

    std::uint8_t c(int x) const { return CellAt(cells, static_cast<std::size_t>(x)); }
    std::uint8_t u(int x) const { return CellAt(above, static_cast<std::size_t>(x)); }
    // A mark at canvas column `x` lands on this copy column.
    int CopyColumn(int x) const { return x - left; }
};

class ShapePasses {
public:
    explicit ShapePasses(const ShapeSettings& settings) : m_settings(settings) {}

    int LeftPass(const PassRows& rows) {
        m_segmentStarts.clear();
        int written = 0;
        EdgeRun run;
        const int extending = m_settings.extending;
        for (int x = rows.left; x < rows.right; ++x) {
            // Without a run, nothing happens inside a piece under a filled
            // row, and empty cells after an empty one only reset again: on
            // to the next cell that may change something.
            if (run.colour == 0 && x > rows.left) {
                x = rows.c(x - 1) != 0 ? FirstZeroOfEither(rows.cells, rows.above, x, rows.right)
                                       : FirstFilled(rows.cells, x, rows.right);
                if (x >= rows.right) {
                    break;
                }
            }
            const std::uint8_t cell = rows.c(x);
            if (cell != 0 && (x == rows.left || rows.c(x - 1) == 0)) {
                m_segmentStarts.push_back(x);
            }
            if (cell == 0) {
                run.Reset();
            } else if (run.colour == 0) {
                if (!IsEligible(cell, m_settings.kind)) {
                    continue;
                }
                if (x == 0 || rows.c(x - 1) == 0) {
                    if (rows.u(x) == 0) {
                        run.Start(x, cell);
                    } else if (x > 0 && rows.u(x - 1) != 0 && extending != 0) {
                        written += StartExtending(rows, run, x, cell, true);
                    }
                } else if (rows.u(x) == 0) {
                    if (!run.inner) {
                        run.inner = true;
                        run.Start(x, cell);
                    } else {
                        ++run.length;
                    }
                }
            } else if (run.extending) {
                if (run.GrowExtending(cell, extending)) {
                    written += Extend(rows, run.start, true, IsFront(run.colour), extending);
                    run.Reset();
                }
            } else if (rows.u(x) == 0) {
                run.Follow(cell);
            } else if (!run.inner) {
                written += Narrow(
                    rows, run.start, true, run.colour, m_settings.GetNarrowingCount(run.length),
                    m_settings.GetHideCount(run.length), rows.right - run.start, run.length);
                run.Reset();
            } else {
                written += Narrow(rows, run.start, InnerRunAtLeftEdge(rows, run), run.colour,
                                  run.length, 0, rows.right - run.start, run.length);
                run.Reset();
            }
        }
        return written;
    }

    // Runs after the left pass of the same row.
    int RightPass(const PassRows& rows) {
        int written = 0;
        SegmentStart segment = m_segmentStarts.crbegin();
        EdgeRun run;
        const int extending = m_settings.extending;
        for (int x = rows.right - 1; x >= rows.left; --x) {
            // Without a run, only a right edge starts one, and empty cells
            // after an empty one only reset again.
            if (run.colour == 0 && x < rows.right - 1) {
                x = rows.c(x + 1) != 0 ? BeforeSegmentOf(x, segment, rows)
                                       : LastFilledDownTo(rows.cells, x, rows.left);
                if (x < rows.left) {
                    break;
                }
            }
            const std::uint8_t cell = rows.c(x);
            if (cell == 0) {
                run.Reset();
            } else if (run.colour == 0) {
                const bool atEdge = x >= rows.canvasWidth - 1 || rows.c(x + 1) == 0;
                if (!IsEligible(cell, m_settings.kind) || !atEdge) {
                    continue;
                }
                if (rows.u(x) == 0) {
                    run.Start(x, cell);
                } else if (x < rows.canvasWidth - 1 && rows.u(x + 1) != 0 && extending != 0) {
                    written += StartExtending(rows, run, x, cell, false);
                }
            } else if (run.extending) {
                if (run.GrowExtending(cell, extending)) {
                    written += Extend(rows, run.start - extending + 1, false, IsFront(run.colour),
                                      extending);
                    run.Reset();
                }
            } else if (rows.u(x) == 0) {
                run.Follow(cell);
            } else {
                const int count = m_settings.GetNarrowingCount(run.length);
                const int hide = m_settings.GetHideCount(run.length);
                written += Narrow(rows, run.start - count - hide + 1, false, run.colour, count,
                                  hide, run.start - rows.left, run.length);
                run.Reset();
            }
        }
        return written;
    }

private:
    using SegmentStart = std::vector<int>::const_reverse_iterator;

    // The cell before the start of the filled cells that `x` lies in, as
    // the left pass found them; `segment` moves down along the starts.
    int BeforeSegmentOf(int x, SegmentStart& segment, const PassRows& rows) const {
        while (segment != m_segmentStarts.crend() && *segment > x) {
            ++segment;
        }
        return segment != m_segmentStarts.crend() ? *segment - 1
                                                  : LastZeroDownTo(rows.cells, x, rows.left);
    }

    // At an edge under a wider row: a one-cell extending mark at once, or a
    // run that gets the mark once it is as long as the mark.
    int StartExtending(const PassRows& rows, EdgeRun& run, int x, std::uint8_t cell,
                       bool leftEdge) const {
        if (m_settings.extending == 1) {
            return Extend(rows, x, leftEdge, IsFront(cell), 1);
        }
        run.Start(x, cell);
        run.extending = true;
        return 0;
    }

    // An inner run is marked as a right edge when the cell before it in the
    // marked copy is on the run's bed.
    static bool InnerRunAtLeftEdge(const PassRows& rows, const EdgeRun& run) {
        if (run.start <= rows.left) {
            return true;
        }
        const std::uint8_t before =
            CellAt(rows.marked, static_cast<std::size_t>(rows.CopyColumn(run.start - 1)));
        return IsFront(run.colour) != IsFront(before);
    }

    int Narrow(const PassRows& rows, int x, bool leftEdge, std::uint8_t colour, int count, int hide,
               int limit, int needles) const {
        return DoNarrowExtend(rows.marked, rows.CopyColumn(x), m_settings, true, leftEdge,
                              IsFront(colour), count, hide, limit, needles);
    }
    int Extend(const PassRows& rows, int x, bool leftEdge, bool front, int count) const {
        return DoNarrowExtend(rows.marked, rows.CopyColumn(x), m_settings, false, leftEdge, front,
                              count, 0, 0, 0);
    }

    const ShapeSettings& m_settings;
    // Where the filled cells of the row start, left to right.
    std::vector<int> m_segmentStarts;
};

}  // namespace

int DoNarrowExtend(std::span<std::uint8_t> row, int start, const ShapeSettings& settings,
                   bool narrow, bool leftEdge, bool front, int count, int hide, int limit,
                   int needles) {
    if (!narrow) {
        return WriteExtending(row, start, leftEdge, front, count);
    }
    if (needles < 1 || needles > ShapeSettings::kMostNeedles) {
        return 0;
    }
    const std::optional<std::uint8_t> code = NarrowingCode(settings, leftEdge, front, needles);
    if (!code) {
        return 0;
    }
    return WriteNarrowing(row, start, *code, leftEdge, count, hide, limit);
}

QImage MarkShapeEdges(const QImage& knit, const platform::Rect& area,
                      const ShapeSettings& settings) {
    QImage marked(area.toQRect().size(), QImage::Format_Indexed8);
    if (marked.isNull()) {
        return {};
    }
    marked.setColorTable(knit.colorTable());
    const auto width = static_cast<std::size_t>(marked.width());
    ShapePasses passes(settings);
    int written = 0;
    // Rows found from the first, once: asking Qt for each row costs a call.
    uchar* const copyRows = marked.bits();
    const auto copyStride = static_cast<std::size_t>(marked.bytesPerLine());
    // Row by row, so that the passes read the cells the copy has just read.
    for (int y = area.top; y < area.bottom; ++y) {
        const std::span<const std::uint8_t> cells = CellRow(knit, y);
        const std::span<std::uint8_t> copy{
            copyRows + static_cast<std::size_t>(y - area.top) * copyStride, width};
        std::memcpy(copy.data(), cells.data() + area.left, width);
        if (y == area.top || y >= area.bottom - 1) {
            continue;  // the first and last rows are never marked
        }
        const PassRows rows{.cells = cells,
                            .above = CellRow(knit, y - 1),
                            .marked = copy,
                            .left = area.left,
                            .right = area.right,
                            .canvasWidth = knit.width()};
        written += passes.LeftPass(rows);
        written += passes.RightPass(rows);
    }
    return written > 0 ? marked : QImage();
}

}  // namespace velmar
