#include "flatmachine/commands/SlidePack.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// Every column at once, row by row in the walking order, each with its
// next free place, a cell kept only when it passes as in PackPart; the free
// places left at the end of each column are cleared afterwards.
void PackColumns(const QImage& saved, QImage& packed, const SlideColourTest& test,
                 SlideCounts& counts) {
    const int width = saved.width();
    const int height = saved.height();
    const Cells<const std::uint8_t> from = Reading(saved);
    std::uint8_t* to = packed.bits();
    const qsizetype stride = packed.bytesPerLine();
    const qsizetype step = counts.direction == SlideDirection::Up ? stride : -stride;
    const qsizetype first = ColumnStep(counts.direction, height, 0) * stride;
    const std::array<qsizetype, 256> advances = AdvancesOf(test, step);
    std::vector<qsizetype> nextFree(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        nextFree[static_cast<std::size_t>(x)] = first + x;
    }
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* row = from.Row(ColumnStep(counts.direction, height, i));
        for (int x = 0; x < width; ++x) {
            const std::uint8_t colour = row[x];
            qsizetype& place = nextFree[static_cast<std::size_t>(x)];
            const qsizetype at = place;
            to[at] = colour;
            place = at + advances[colour];
        }
    }
    counts.lines.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const auto column = static_cast<std::size_t>(x);
        counts.lines[column] = static_cast<std::uint32_t>((nextFree[column] - first - x) / step);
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
