#include "flatmachine/commands/SlidePack.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmar {
namespace {

// The cells of an 8-bit bitmap by row and column, without a bounds check:
// every walk below stays inside the rectangle.
template <typename Cell>
class Cells {
public:
    Cells(Cell* bits, qsizetype stride) : m_bits(bits), m_stride(stride) {}
    Cell* Row(int y) const { return m_bits + static_cast<qsizetype>(y) * m_stride; }

private:
    Cell* m_bits;
    qsizetype m_stride;
};

Cells<const std::uint8_t> Reading(const QImage& bitmap) {
    return {bitmap.constBits(), bitmap.bytesPerLine()};
}
Cells<std::uint8_t> Writing(QImage& bitmap) {
    return {bitmap.bits(), bitmap.bytesPerLine()};
}

std::uint32_t CountAt(const std::vector<std::uint32_t>& counts, std::size_t line) {
    return line < counts.size() ? counts[line] : 0;
}

// One line within a row: `length` cells from column `start`, walked and
// packed towards `step`.
struct RowPart {
    int start;
    int step;
    int length;
};

// How far each colour moves the next free place of a line: `step` for a
// colour that passes the test, 0 for one that does not.
template <typename Step>
std::array<Step, 256> AdvancesOf(const SlideColourTest& test, Step step) {
    std::array<Step, 256> advances{};
    for (std::size_t colour = 0; colour < advances.size(); ++colour) {
        advances[colour] = test.Passes(static_cast<std::uint8_t>(colour)) ? step : 0;
    }
    return advances;
}

// Each cell is written to the next free place and kept there only when it
// passes, which spares a branch per cell; the free places left are cleared
// afterwards. `advances` are those of the part's step.
std::uint32_t PackPart(const std::uint8_t* from, std::uint8_t* to, RowPart part,
                       const std::array<int, 256>& advances) {
    int nextFree = part.start;
    const std::uint8_t* cell = from + part.start;
    // Each cell read once into a local: a store through `to` may alias it.
    for (int i = 0; i < part.length; ++i, cell += part.step) {
        const std::uint8_t colour = *cell;
        to[nextFree] = colour;
        nextFree += advances[colour];
    }
    const int packed = (nextFree - part.start) * part.step;
    const int firstFreed = part.step > 0 ? nextFree : part.start - part.length + 1;
    std::memset(to + firstFreed, 0, static_cast<std::size_t>(part.length - packed));
    return static_cast<std::uint32_t>(packed);
}

void SpreadPart(const std::uint8_t* saved, const std::uint8_t* current, std::uint8_t* to,
                RowPart part, const SlideColourTest& test, std::uint32_t packed) {
    std::uint32_t taken = 0;
    for (int i = 0; i < part.length; ++i) {
        const int at = part.start + i * part.step;
        const std::uint8_t colour = saved[at];
        if (taken < packed && test.Passes(colour)) {
            to[at] = current[part.start + static_cast<int>(taken) * part.step];
            ++taken;
        } else {
            to[at] = colour;
        }
    }
}

// The parts of each row that a direction along the rows packs: the whole
// row from one end, or the two sides of the middle column.
std::vector<RowPart> PartsOfRow(const SlideCounts& counts, int width) {
    switch (counts.direction) {
        case SlideDirection::Left:
            return {{.start = 0, .step = 1, .length = width}};
        case SlideDirection::Right:
            return {{.start = width - 1, .step = -1, .length = width}};
        case SlideDirection::Middle: {
            const int middle = std::clamp(counts.middle, 0, width);
            return {{.start = middle - 1, .step = -1, .length = middle},
                    {.start = middle, .step = 1, .length = width - middle}};
        }
        case SlideDirection::Up:
        case SlideDirection::Down:
            break;
    }
    return {};
}

bool AlongColumns(SlideDirection direction) {
    return direction == SlideDirection::Up || direction == SlideDirection::Down;
}

// The bitmap row of the i-th step of a column walk.
int ColumnStep(SlideDirection direction, int height, int i) {
    return direction == SlideDirection::Up ? i : height - 1 - i;
}

// A bitmap as large as `saved` with `colours`, its cells not yet written.
QImage Unwritten(const QImage& saved, const QList<QRgb>& colours) {
    QImage cells(saved.width(), saved.height(), QImage::Format_Indexed8);
    if (!cells.isNull()) {
        cells.setColorTable(colours);
    }
    return cells;
}

// Sets to 0 the places that each column of a packed bitmap did not pack:
// those from its count on, in the walking order; whole rows where no
// column packed that far.
void ClearFreedPlaces(QImage& packed, const SlideCounts& counts) {
    const int height = packed.height();
    const auto [fewest, most] = std::minmax_element(counts.lines.begin(), counts.lines.end());
    if (fewest == counts.lines.end()) {
        return;
    }
    const auto width = static_cast<std::size_t>(packed.width());
    for (auto i = static_cast<int>(*fewest); i < height; ++i) {
        std::uint8_t* row = packed.scanLine(ColumnStep(counts.direction, height, i));
        if (i >= static_cast<int>(*most)) {
            std::memset(row, 0, width);
            continue;
        }
        const auto walked = static_cast<std::uint32_t>(i);
        for (std::size_t x = 0; x < width; ++x) {
            row[x] = walked < counts.lines[x] ? row[x] : std::uint8_t{0};
        }
    }
}

// Where the columns of a column walk put their next cells: the place in
// the packed bitmap of each walk index, and the one cell of PackPart's way
// (written to the column's next free place, kept there when it passes).
class ColumnPlaces {
public:
    ColumnPlaces(QImage& packed, SlideDirection direction, const SlideColourTest& test)
        : m_to(packed.bits()),
          m_first(ColumnStep(direction, packed.height(), 0) * packed.bytesPerLine()),
          m_step(direction == SlideDirection::Up ? packed.bytesPerLine() : -packed.bytesPerLine()),
          m_advances(AdvancesOf(test, m_step)) {}

    // The place of column `x` at walk index `index`.
    qsizetype At(int index, int x) const { return m_first + index * m_step + x; }
    std::uint8_t* Cell(int index, int x) const { return m_to + At(index, x); }
    // The walk index of place `place` of column `x`.
    int IndexOf(qsizetype place, int x) const {
        return static_cast<int>((place - m_first - x) / m_step);
    }
    void Pack(std::uint8_t colour, qsizetype& place) const {
        m_to[place] = colour;
        place += m_advances[colour];
    }

private:
    std::uint8_t* m_to;
    qsizetype m_first;
    qsizetype m_step;
    std::array<qsizetype, 256> m_advances;
};

#if defined(__SSE2__)
// The columns of a column walk, sixteen at a time. A column's next free
// place lies as many walk indexes behind the row being read as the column
// has dropped cells, and the sixteen columns of a block mostly lag alike:
// each row of a block is written with one store per lag among its columns
// instead of one per cell. A block whose lags grow too far apart to be told
// in a byte goes on a cell at a time. Made only for a test that lists a few
// colours, which sixteen compares at once tell apart.
class ColumnBlocks {
public:
    static constexpr int kColumns = 16;
    static constexpr std::size_t kMostColours = 8;

    ColumnBlocks(int width, const SlideColourTest& test)
        : m_blocks(static_cast<std::size_t>(width / kColumns)),
          m_listed(test.Listed().begin(), test.Listed().end()),
          m_unlistedFail(test.Except() ? 0xFF : 0) {}

    static bool Fits(const SlideColourTest& test) { return test.Listed().size() <= kMostColours; }
    int Width() const { return static_cast<int>(m_blocks.size()) * kColumns; }

    // Packs the cells of walk index `index`, read from `row`.
    void PackRow(const std::uint8_t* row, int index, const ColumnPlaces& places) {
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const int x = static_cast<int>(b) * kColumns;
            const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            Block& block = m_blocks[b];
            if (block.oneByOne) {
                for (int column = 0; column < kColumns; ++column) {
                    places.Pack(row[x + column], block.places[static_cast<std::size_t>(column)]);
                }
                continue;
            }
            Write(cells, index, x, block, places);
            // A dropped cell compares as all ones, -1: its column lags one more.
            block.lags = _mm_sub_epi8(block.lags, Fails(cells));
        }
        if ((index + 1) % kSettleRows == 0) {
            Settle(index + 1, places);
        }
    }

    // The walk index of each column's next free place, after `walked` rows.
    int NextIndex(int x, int walked, const ColumnPlaces& places) const {
        const Block& block = m_blocks[static_cast<std::size_t>(x / kColumns)];
        const int column = x % kColumns;
        if (block.oneByOne) {
            return places.IndexOf(block.places[static_cast<std::size_t>(column)], x);
        }
        return walked - block.base - Lags(block)[static_cast<std::size_t>(column)];
    }

private:
    // Lags may grow by this many rows between two settlings.
    static constexpr int kSettleRows = 64;

    struct Block {
        __m128i lags = _mm_setzero_si128();  // of each column, less `base`
        int base = 0;
        bool oneByOne = false;
        std::array<qsizetype, kColumns> places{};  // once one by one
    };

    static std::array<std::uint8_t, kColumns> Lags(const Block& block) {
        std::array<std::uint8_t, kColumns> lags{};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lags.data()), block.lags);
        return lags;
    }

    // All ones for each of the 16 cells that fails the test.
    __m128i Fails(__m128i cells) const {
        __m128i listed = _mm_setzero_si128();
        for (const std::uint8_t colour : m_listed) {
            listed = _mm_or_si128(listed,
                                  _mm_cmpeq_epi8(cells, _mm_set1_epi8(static_cast<char>(colour))));
        }
        return _mm_xor_si128(listed, _mm_set1_epi8(static_cast<char>(m_unlistedFail)));
    }

    // Each lag of the block's columns once: the cells of the columns of that
    // lag over their places, the other cells of that row as they were.
    static void Write(__m128i cells, int index, int x, const Block& block,
                      const ColumnPlaces& places) {
        constexpr unsigned kAll = 0xFFFF;
        const std::array<std::uint8_t, kColumns> lags = Lags(block);
        for (unsigned left = kAll; left != 0;) {
            const std::uint8_t lag = lags[static_cast<std::size_t>(std::countr_zero(left))];
            const __m128i alike = _mm_cmpeq_epi8(block.lags, _mm_set1_epi8(static_cast<char>(lag)));
            const auto columns = static_cast<unsigned>(_mm_movemask_epi8(alike));
            auto* target = reinterpret_cast<__m128i*>(places.Cell(index - block.base - lag, x));
            if (columns == kAll) {
                _mm_storeu_si128(target, cells);
                return;
            }
            const __m128i kept = _mm_andnot_si128(alike, _mm_loadu_si128(target));
            _mm_storeu_si128(target, _mm_or_si128(kept, _mm_and_si128(alike, cells)));
            left &= ~columns;
        }
    }

    // Takes the least lag of each block into its base; a block whose lags
    // might no longer fit a byte by the next settling goes one by one.
    void Settle(int walked, const ColumnPlaces& places) {
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            Block& block = m_blocks[b];
            if (block.oneByOne) {
                continue;
            }
            const std::array<std::uint8_t, kColumns> lags = Lags(block);
            const auto [least, most] = std::minmax_element(lags.begin(), lags.end());
            block.base += *least;
            block.lags = _mm_sub_epi8(block.lags, _mm_set1_epi8(static_cast<char>(*least)));
            if (*most - *least < 255 - kSettleRows) {
                continue;
            }
            const int x = static_cast<int>(b) * kColumns;
            for (int column = 0; column < kColumns; ++column) {
                block.places[static_cast<std::size_t>(column)] = places.At(
                    walked - block.base - (lags[static_cast<std::size_t>(column)] - *least),
                    x + column);
            }
            block.oneByOne = true;
        }
    }

    std::vector<Block> m_blocks;
    std::vector<std::uint8_t> m_listed;
    // 0xFF when the unlisted colours fail (Except), else 0.
    std::uint8_t m_unlistedFail;
};
#endif

// Every column at once, row by row in the walking order, each with its
// next free place, a cell kept only when it passes as in PackPart; the free
// places left at the end of each column are cleared afterwards.
void PackColumns(const QImage& saved, QImage& packed, const SlideColourTest& test,
                 SlideCounts& counts) {
    const int width = saved.width();
    const int height = saved.height();
    const Cells<const std::uint8_t> from = Reading(saved);
    const ColumnPlaces places(packed, counts.direction, test);
#if defined(__SSE2__)
    std::optional<ColumnBlocks> blocks;
    if (ColumnBlocks::Fits(test)) {
        blocks.emplace(width, test);
    }
    const int oneByOneFrom = blocks ? blocks->Width() : 0;
#else
    const int oneByOneFrom = 0;
#endif
    std::vector<qsizetype> nextFree(static_cast<std::size_t>(width));
    for (int x = oneByOneFrom; x < width; ++x) {
        nextFree[static_cast<std::size_t>(x)] = places.At(0, x);
    }
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* row = from.Row(ColumnStep(counts.direction, height, i));
#if defined(__SSE2__)
        if (blocks) {
            blocks->PackRow(row, i, places);
        }
#endif
        for (int x = oneByOneFrom; x < width; ++x) {
            places.Pack(row[x], nextFree[static_cast<std::size_t>(x)]);
        }
    }
    counts.lines.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const auto column = static_cast<std::size_t>(x);
#if defined(__SSE2__)
        if (x < oneByOneFrom) {
            counts.lines[column] = static_cast<std::uint32_t>(blocks->NextIndex(x, height, places));
            continue;
        }
#endif
        counts.lines[column] = static_cast<std::uint32_t>(places.IndexOf(nextFree[column], x));
    }
    ClearFreedPlaces(packed, counts);
}

void PackRows(const QImage& saved, QImage& packed, const SlideColourTest& test,
              SlideCounts& counts) {
    const Cells<const std::uint8_t> from = Reading(saved);
    const Cells<std::uint8_t> to = Writing(packed);
    const std::vector<RowPart> parts = PartsOfRow(counts, saved.width());
    std::array<std::vector<std::uint32_t>*, 2> lists{&counts.lines, &counts.rightParts};
    for (std::vector<std::uint32_t>* list : lists) {
        list->clear();
    }
    const std::array<int, 256> forward = AdvancesOf(test, 1);
    const std::array<int, 256> backward = AdvancesOf(test, -1);
    for (int y = 0; y < saved.height(); ++y) {
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const RowPart& part = parts[p];
            lists[p]->push_back(
                PackPart(from.Row(y), to.Row(y), part, part.step > 0 ? forward : backward));
        }
    }
}

void SpreadColumns(const QImage& saved, const QImage& current, QImage& spread,
                   const SlideColourTest& test, const SlideCounts& counts) {
    const int width = saved.width();
    const int height = saved.height();
    const Cells<const std::uint8_t> from = Reading(saved);
    const Cells<const std::uint8_t> drawn = Reading(current);
    const Cells<std::uint8_t> to = Writing(spread);
    std::vector<std::uint32_t> taken(static_cast<std::size_t>(width), 0);
    for (int i = 0; i < height; ++i) {
        const int y = ColumnStep(counts.direction, height, i);
        const std::uint8_t* row = from.Row(y);
        std::uint8_t* target = to.Row(y);
        for (int x = 0; x < width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            std::uint32_t& next = taken[column];
            if (next < CountAt(counts.lines, column) && test.Passes(row[x])) {
                target[x] =
                    drawn.Row(ColumnStep(counts.direction, height, static_cast<int>(next)))[x];
                ++next;
            } else {
                target[x] = row[x];
            }
        }
    }
}

void SpreadRows(const QImage& saved, const QImage& current, QImage& spread,
                const SlideColourTest& test, const SlideCounts& counts) {
    const Cells<const std::uint8_t> from = Reading(saved);
    const Cells<const std::uint8_t> drawn = Reading(current);
    const Cells<std::uint8_t> to = Writing(spread);
    const std::vector<RowPart> parts = PartsOfRow(counts, saved.width());
    const std::array<const std::vector<std::uint32_t>*, 2> lists{&counts.lines, &counts.rightParts};
    for (int y = 0; y < saved.height(); ++y) {
        const auto line = static_cast<std::size_t>(y);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            SpreadPart(from.Row(y), drawn.Row(y), to.Row(y), parts[p], test,
                       CountAt(*lists[p], line));
        }
    }
}

bool IsCells(const QImage& bitmap) {
    return !bitmap.isNull() && bitmap.format() == QImage::Format_Indexed8;
}

}  // namespace

SlideColourTest::SlideColourTest(const std::vector<std::uint8_t>& listed, bool except)
    : m_except(except) {
    for (const std::uint8_t colour : listed) {
        if (!m_listed[colour]) {
            m_colours[m_count++] = colour;
        }
        m_listed[colour] = true;
    }
}

QImage SlidePacked(const QImage& saved, const QList<QRgb>& colours, const SlideColourTest& test,
                   SlideCounts& counts) {
    if (!IsCells(saved)) {
        return {};
    }
    const bool alongColumns = AlongColumns(counts.direction);
    QImage packed = Unwritten(saved, colours);
    if (packed.isNull()) {
        return packed;
    }
    if (alongColumns) {
        counts.rightParts.clear();
        PackColumns(saved, packed, test, counts);
    } else {
        PackRows(saved, packed, test, counts);
    }
    return packed;
}

QImage SlideSpread(const QImage& saved, const QImage& current, const QList<QRgb>& colours,
                   const SlideColourTest& test, const SlideCounts& counts) {
    if (!IsCells(saved) || !IsCells(current) || current.size() != saved.size()) {
        return {};
    }
    QImage spread = Unwritten(saved, colours);
    if (spread.isNull()) {
        return spread;
    }
    if (AlongColumns(counts.direction)) {
        SpreadColumns(saved, current, spread, test, counts);
    } else {
        SpreadRows(saved, current, spread, test, counts);
    }
    return spread;
}

}  // namespace velmar
