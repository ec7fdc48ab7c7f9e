#include "flatmachine/yarn/YarnFillPlan.h"

#include "compiler/assist/CompileAssist.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace velmar {
namespace {

constexpr int kMostRows = std::numeric_limits<int>::max();

int Saturated(double rows) {
    if (!(rows > 0)) {
        return 0;
    }
    return rows >= kMostRows ? kMostRows : static_cast<int>(rows);
}

// Rows one pass of the record writes.
int PassRows(const tagYarnFillData& record) {
    return Saturated(std::trunc(record.revolution * 2 * record.times));
}

bool StartsNewGroup(const tagYarnFillData& previous, const tagYarnFillData& record) {
    return previous.cycle1 != 0 &&
           (record.cycle1 != previous.cycle1 || record.cycle2 != previous.cycle2);
}

// Copies a row of a block's width from one canvas into another, or onto
// itself: a row of eight cells or more moves as two overlapping eight-byte
// words, both read before either is written, so that no row pays a call.
class RowCopier {
public:
    explicit RowCopier(int width) : m_width(static_cast<std::size_t>(width)) {}

    void Copy(const std::uint8_t* from, std::uint8_t* to) const {
        constexpr std::size_t kWord = sizeof(std::uint64_t);
        if (m_width < kWord) {
            std::memmove(to, from, m_width);
            return;
        }
        const std::size_t tail = m_width - kWord;
        std::uint64_t head = 0;
        std::uint64_t last = 0;
        std::memcpy(&head, from, kWord);
        std::memcpy(&last, from + tail, kWord);
        std::memcpy(to, &head, kWord);
        std::memcpy(to + tail, &last, kWord);
    }

private:
    std::size_t m_width;
};

// Writes rows upward from the block's bottom row, straight into its cells:
// each row first takes the cells of the source row it replaces, so that the
// block is walked once, then gets its carriers.
class FillWriter {
public:
    // `sourceBottom` is the source row that the block's bottom row replaces,
    // its rows `sourceStride` bytes apart: the block's own for a fill in
    // place.
    FillWriter(const std::uint8_t* sourceBottom, qsizetype sourceStride, QImage& block)
        : m_copier(block.width()),
          m_fromStride(sourceStride),
          m_from(sourceBottom),
          m_toStride(block.bytesPerLine()),
          m_to(block.bits() + (block.height() - 1) * m_toStride),
          m_rowsLeft(block.height()),
          m_last(block.width() - 1) {}

    bool Full() const { return m_rowsLeft == 0; }

    void Write(const tagYarnFillData& record) {
        const int rows = std::min(PassRows(record), m_rowsLeft);
        const auto yarn1 = static_cast<std::uint8_t>(record.yarn1);
        const auto yarn2 = static_cast<std::uint8_t>(record.yarn2);
        const auto wild = static_cast<std::uint8_t>(record.wildYarn);
        const RowCopier copier = m_copier;
        const qsizetype fromStride = m_fromStride;
        const qsizetype toStride = m_toStride;
        const int last = m_last;
        const std::uint8_t* from = m_from;
        std::uint8_t* to = m_to;
        for (int row = 0; row < rows; ++row, from -= fromStride, to -= toStride) {
            copier.Copy(from, to);
            to[0] = yarn1;
            to[1] = yarn2;
            to[last] = wild;
        }
        Advance(rows);
    }

    // Gives the rows that no record wrote the cells of their source rows.
    void KeepTheRest() {
        for (; m_rowsLeft > 0; Advance(1)) {
            m_copier.Copy(m_from, m_to);
        }
    }

private:
    void Advance(int rows) {
        m_from -= rows * m_fromStride;
        m_to -= rows * m_toStride;
        m_rowsLeft -= rows;
    }

    RowCopier m_copier;
    qsizetype m_fromStride;
    const std::uint8_t* m_from;
    qsizetype m_toStride;
    std::uint8_t* m_to;
    int m_rowsLeft;
    int m_last;
};

// Counts down the outer group that ends before `end` and re-arms its inner
// counters for its next repetition; gives where the walk stopped.
std::size_t RepeatOuterGroup(YarnFillTable& table, std::size_t end, int cycle2) {
    std::size_t at = end;
    while (at > 0 && table[at - 1].cycle2 == cycle2) {
        tagYarnFillData& record = table[at - 1];
        if (--record.cycle2Left != 0) {
            record.cycle1Left = record.cycle1;
        }
        --at;
    }
    return at;
}

// Expands the table into the writer's block from its bottom row up, until
// the table ends or the block is full; the rows left keep their cells.
void Expand(YarnFillTable& table, FillWriter& writer) {
    tagYarnFillData previous{};
    std::size_t next = 0;
    while (next < table.size() && !writer.Full()) {
        const std::size_t at = next++;
        tagYarnFillData& record = table[at];
        if (record.cycle1Left == 0 && record.cycle2Left == 0) {
            continue;
        }
        if (StartsNewGroup(previous, record)) {
            if (previous.cycle1Left != 0) {
                next = 0;
                previous = {};
                continue;
            }
            if (previous.cycle2Left != 0 && previous.cycle2 != record.cycle2) {
                const std::size_t stop = RepeatOuterGroup(table, at, previous.cycle2);
                next = stop > 0 ? stop - 1 : 0;
                previous = {};
                continue;
            }
        }
        if (record.cycle1Left != 0) {
            writer.Write(record);
            --record.cycle1Left;
        }
        previous = record;
    }
    writer.KeepTheRest();
}

}  // namespace

int FillCarrier(int value) {
    constexpr std::uint8_t kMostCarrier = 8;
    const std::uint8_t carrier =
        compile::CCompileAssist::Color2YarnNo(static_cast<std::uint8_t>(value & 0xFF));
    return carrier <= kMostCarrier ? value : 0;
}

double WholeOrHalfRevolution(double revolution) {
    const double tenths = std::trunc(revolution * 10);
    const double rest = std::fmod(tenths, 10);
    return rest == 0 || rest == 5 ? revolution : std::trunc(tenths / 10);
}

tagYarnFillData ArmedRecord(const tagYarnFillData& cells) {
    tagYarnFillData record = cells;
    record.yarn1 = FillCarrier(cells.yarn1);
    record.yarn2 = FillCarrier(cells.yarn2);
    record.wildYarn = FillCarrier(cells.wildYarn);
    record.times = std::max(cells.times, 1);
    record.cycle1 = std::max(cells.cycle1, 1);
    record.cycle2 = std::max(cells.cycle2, 1);
    record.cycle1Left = record.cycle1;
    record.cycle2Left = record.cycle2;
    return record;
}

tagYarnFillData YarnFillEndRecord() {
    return {.times = 1, .cycle1 = 1, .cycle2 = 1, .cycle1Left = 1, .cycle2Left = 1};
}

int YarnFillHeight(const YarnFillTable& table) {
    double height = 0;
    for (const tagYarnFillData& record : table) {
        height += Saturated(
            std::trunc(record.revolution * 2 * record.times * record.cycle1 * record.cycle2));
    }
    return Saturated(height);
}

void WriteYarnFill(YarnFillTable table, QImage& block) {
    if (block.width() < 2) {
        return;
    }
    const qsizetype stride = block.bytesPerLine();
    const std::uint8_t* bottom = block.bits() + (block.height() - 1) * stride;
    FillWriter writer(bottom, stride, block);
    Expand(table, writer);
}

YarnFillBlock FillYarnPlan(const QImage& funcLine, int firstColumn, int endColumn,
                           const YarnFillTable& table, int startRow) {
    const int height = YarnFillHeight(table);
    const int start = std::max(startRow, 1);
    if (height == 0 || funcLine.format() != QImage::Format_Indexed8 ||
        static_cast<std::int64_t>(start) + height > funcLine.height() || firstColumn < 0 ||
        endColumn > funcLine.width() || endColumn - firstColumn < 2) {
        return {};
    }
    const int top = funcLine.height() - start - height + 1;
    YarnFillBlock block{.cells = QImage(endColumn - firstColumn, height, QImage::Format_Indexed8),
                        .top = top};
    if (block.cells.isNull()) {
        return {};
    }
    block.cells.setColorTable(funcLine.colorTable());
    const qsizetype stride = funcLine.bytesPerLine();
    FillWriter writer(funcLine.constBits() + (top + height - 1) * stride + firstColumn, stride,
                      block.cells);
    YarnFillTable expanded = table;
    Expand(expanded, writer);
    return block;
}

}  // namespace velmar
