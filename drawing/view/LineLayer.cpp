/*
 * Stores one-pixel lines and paints them into the rows of a frame in the order they were added.
 * addColumn() and addRow() append runs to m_runs and index them: vertical runs by order of adding,
 * horizontal ones by row, with the rows where the pattern changes kept in m_changes. walk() gives
 * a cursor that goes down the frame, and its row() picks out one row's horizontal runs for paint()
 * to merge with the crossing columns. Walks and rows keep pointers and iterators into the layer,
 * so no line may be added while one is in use.
 */
#include "drawing/view/LineLayer.h"

#include "drawing/view/FrameBuffer.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

namespace sketchkit {
namespace {

void paintPixel(QRgb& pixel, QRgb colour, LineLayer::Pen pen) {
    pixel = pen == LineLayer::Pen::Set ? colour : pixel ^ colour;
}

}  // namespace

void LineLayer::addColumn(int x, int top, int bottom, QRgb colour, Pen pen) {
    if (top >= bottom) {
        return;
    }
    // Only the last run can grow: joining an earlier one would paint this column before lines
    // added in between. Columns 3 and 7 added in turn over rows 0 to 10 with one pen make one run
    // with count 2, leftmost 3 and rightmost 7.
    const bool extends = !m_runs.empty() && m_runs.back().vertical && m_runs.back().begin == top &&
                         m_runs.back().end == bottom && m_runs.back().pen == pen;
    if (!extends) {
        m_verticalRuns.push_back(m_runs.size());
        m_runs.push_back({.vertical = true,
                          .begin = top,
                          .end = bottom,
                          .pen = pen,
                          .first = m_columns.size(),
                          .leftmost = x,
                          .rightmost = x});
        noteChange(top);
        noteChange(bottom);
    }
    m_columns.push_back({x, colour});
    Run& run = m_runs.back();
    ++run.count;
    run.leftmost = std::min(run.leftmost, x);
    run.rightmost = std::max(run.rightmost, x);
}

void LineLayer::addRow(int y, int left, int right, QRgb colour, Pen pen) {
    if (left >= right) {
        return;
    }
    // A grid adds its rows from the top down: those go at the end.
    const auto after =
        m_rowRuns.empty() || m_rowRuns.back().row <= y
            ? m_rowRuns.end()
            : std::upper_bound(m_rowRuns.begin(), m_rowRuns.end(), y,
                               [](int row, const RowRun& run) { return row < run.row; });
    // Equal rows insert after those already there, so the runs of one row stay in the order they
    // were added, as the merge in Row::paint() needs.
    m_rowRuns.insert(after, {y, m_runs.size()});
    m_runs.push_back(
        {.vertical = false, .begin = left, .end = right, .pen = pen, .row = y, .colour = colour});
    noteChange(y);
    // The row below the line looks different again, so a line on row 5 notes both 5 and 6.
    noteChange(y + 1);
}

void LineLayer::noteChange(int row) {
    // From the end: the rows of a grid come in order, only the ends of the
    // columns added before them lying below.
    auto at = m_changes.end();
    while (at != m_changes.begin() && *(at - 1) > row) {
        --at;
    }
    if (at == m_changes.begin() || *(at - 1) != row) {
        m_changes.insert(at, row);
    }
}

LineLayer::Walk LineLayer::walk(int top) const {
    return {*this, top};
}

LineLayer::Row LineLayer::Walk::row(int y) {
    if (m_layer == nullptr) {
        return {};
    }
    const std::vector<RowRun>& rowRuns = m_layer->m_rowRuns;
    const int row = y + m_top;
    // The cursor moves forward only; a row above the last one asked for would miss its horizontal
    // runs.
    while (m_rowRun < rowRuns.size() && rowRuns[m_rowRun].row < row) {
        ++m_rowRun;
    }
    return {*m_layer, row, rowRuns.begin() + static_cast<std::ptrdiff_t>(m_rowRun)};
}

int LineLayer::Walk::nextChange(int y) {
    constexpr int kNone = std::numeric_limits<int>::max();
    if (m_layer == nullptr) {
        return kNone;
    }
    const std::vector<int>& changes = m_layer->m_changes;
    const int row = y + m_top;
    // With changes at 0, 5 and 6 and top 0, row 5 gives 6; row 6 and those below it give the
    // largest int.
    while (m_change < changes.size() && changes[m_change] <= row) {
        ++m_change;
    }
    return m_change < changes.size() ? changes[m_change] - m_top : kNone;
}

LineLayer::Row::Row(const LineLayer& layer, int y, RowRuns first)
    : m_layer(&layer), m_y(y), m_first(first), m_last(first) {
    for (; m_last != layer.m_rowRuns.end() && m_last->row == y; ++m_last) {
        if (layer.m_runs[m_last->run].pen == Pen::Set) {
            m_cover = &*m_last;
        }
    }
}

bool LineLayer::hiddenBy(std::size_t index, const RowRun* cover) const {
    // A cover hides only runs added before it, so never itself or a later line.
    if (cover == nullptr || index >= cover->run) {
        return false;
    }
    const Run& over = m_runs[cover->run];
    const Run& run = m_runs[index];
    // rightmost is a column that is painted while end is one past the last, hence < here and <=
    // below. A row from 0 to 8 hides columns 3 to 7 but not a run that reaches column 8.
    return run.vertical ? run.leftmost >= over.begin && run.rightmost < over.end
                        : run.begin >= over.begin && run.end <= over.end;
}

void LineLayer::paintRun(const Run& run, QRgb* row) const {
    if (!run.vertical) {
        if (run.pen == Pen::Set) {
            std::fill(row + run.begin, row + run.end, run.colour);
        } else {
            std::for_each(row + run.begin, row + run.end,
                          [&](QRgb& pixel) { pixel ^= run.colour; });
        }
        return;
    }
    for (const Column& column : std::span(m_columns).subspan(run.first, run.count)) {
        paintPixel(row[column.x], column.colour, run.pen);
    }
}

void LineLayer::Row::paint(QRgb* pixels) const {
    if (m_layer == nullptr) {
        return;
    }
    const LineLayer& layer = *m_layer;
    // The row's own runs and the vertical runs that cross it, merged in the
    // order they were added.
    auto next = m_first;
    // Paints the row's horizontal runs added before run `index`, and keeps its place in `next` for
    // the following call.
    const auto paintRowRunsBefore = [&](std::size_t index) {
        for (; next != m_last && next->run < index; ++next) {
            if (!layer.hiddenBy(next->run, m_cover)) {
                layer.paintRun(layer.m_runs[next->run], pixels);
            }
        }
    };
    for (const std::size_t index : layer.m_verticalRuns) {
        paintRowRunsBefore(index);
        const Run& run = layer.m_runs[index];
        if (m_y >= run.begin && m_y < run.end && !layer.hiddenBy(index, m_cover)) {
            layer.paintRun(run, pixels);
        }
    }
    // The horizontal runs added after the last vertical one are still to paint.
    paintRowRunsBefore(layer.m_runs.size());
}

bool LineLayer::Row::covers(int left, int right) const {
    if (m_layer == nullptr) {
        return false;
    }
    // One setting run must span the whole stretch; two that only meet within it do not count.
    return std::any_of(m_first, m_last, [&](const RowRun& rowRun) {
        const Run& run = m_layer->m_runs[rowRun.run];
        return run.pen == Pen::Set && run.begin <= left && run.end >= right;
    });
}

void LineLayer::paintOver(QImage& frame, int top) const {
    const FrameRows rows(frame);
    Walk rowsDown = walk(top);
    for (int y = 0; y < frame.height(); ++y) {
        rowsDown.row(y).paint(rows[y]);
    }
}

}  // namespace sketchkit
