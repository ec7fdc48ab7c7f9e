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

// Writes rows upward from the block's bottom row, straight into its cells.
class FillWriter {
public:
    explicit FillWriter(QImage& block)
        : m_stride(block.bytesPerLine()),
          m_bottom(block.bits() + (block.height() - 1) * m_stride),
          m_rows(block.height()),
          m_last(block.width() - 1) {}

    bool Full() const { return m_written >= m_rows; }

    void Write(const tagYarnFillData& record) {
        const int rows = std::min(PassRows(record), m_rows - m_written);
        const auto yarn1 = static_cast<std::uint8_t>(record.yarn1);
        const auto yarn2 = static_cast<std::uint8_t>(record.yarn2);
        const auto wild = static_cast<std::uint8_t>(record.wildYarn);
        std::uint8_t* cells = m_bottom - static_cast<qsizetype>(m_written) * m_stride;
        for (int row = 0; row < rows; ++row, cells -= m_stride) {
            cells[0] = yarn1;
            cells[1] = yarn2;
            cells[m_last] = wild;
        }
        m_written += rows;
    }

private:
    qsizetype m_stride;
    std::uint8_t* m_bottom;
    int m_rows;
    int m_last;
    int m_written = 0;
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

// The cells of a block a few columns wide, as QImage::copy gives them: a
// copy row by row spends its time in calls of a few bytes each, so rows of
// eight bytes or more move as two overlapping eight-byte words.
QImage CopyNarrowBlock(const QImage& source, int x, int y, int width, int height) {
    if (width < 8) {
        return source.copy(x, y, width, height);
    }
    QImage block(width, height, source.format());
    if (block.isNull()) {
        return block;
    }
    block.setColorTable(source.colorTable());
    const auto tail = static_cast<std::size_t>(width - 8);
    const qsizetype fromStride = source.bytesPerLine();
    const qsizetype toStride = block.bytesPerLine();
    const uchar* from = source.constBits() + y * fromStride + x;
    uchar* to = block.bits();
    for (int row = 0; row < height; ++row, from += fromStride, to += toStride) {
        std::memcpy(to, from, 8);
        std::memcpy(to + tail, from + tail, 8);
    }
    return block;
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
    FillWriter writer(block);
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
    YarnFillBlock block{
        .cells = CopyNarrowBlock(funcLine, firstColumn, top, endColumn - firstColumn, height),
        .top = top};
    if (block.cells.isNull()) {
        return {};
    }
    WriteYarnFill(table, block.cells);
    return block;
}

}  // namespace velmar
