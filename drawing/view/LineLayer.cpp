#include "drawing/view/LineLayer.h"

#include "drawing/view/FrameBuffer.h"

#include <algorithm>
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
    const bool extends = !m_runs.empty() && m_runs.back().vertical && m_runs.back().begin == top &&
                         m_runs.back().end == bottom && m_runs.back().pen == pen;
    if (!extends) {
        m_runs.push_back(
            {.vertical = true, .begin = top, .end = bottom, .pen = pen, .first = m_columns.size()});
        noteChange(top);
        noteChange(bottom);
    }
    m_columns.push_back({x, colour});
    ++m_runs.back().count;
}

void LineLayer::addRow(int y, int left, int right, QRgb colour, Pen pen) {
    if (left >= right) {
        return;
    }
    m_runs.push_back(
        {.vertical = false, .begin = left, .end = right, .pen = pen, .row = y, .colour = colour});
    noteChange(y);
    noteChange(y + 1);
}

void LineLayer::noteChange(int row) {
    const auto at = std::lower_bound(m_changes.begin(), m_changes.end(), row);
    if (at == m_changes.end() || *at != row) {
        m_changes.insert(at, row);
    }
}

void LineLayer::paintRow(int y, QRgb* row) const {
    for (const Run& run : m_runs) {
        if (!run.vertical) {
            if (run.row != y) {
                continue;
            }
            if (run.pen == Pen::Set) {
                std::fill(row + run.begin, row + run.end, run.colour);
            } else {
                std::for_each(row + run.begin, row + run.end,
                              [&](QRgb& pixel) { pixel ^= run.colour; });
            }
        } else if (y >= run.begin && y < run.end) {
            const auto columns = std::span(m_columns).subspan(run.first, run.count);
            for (const Column& column : columns) {
                paintPixel(row[column.x], column.colour, run.pen);
            }
        }
    }
}

int LineLayer::nextChange(int y) const {
    const auto next = std::upper_bound(m_changes.begin(), m_changes.end(), y);
    return next != m_changes.end() ? *next : std::numeric_limits<int>::max();
}

void LineLayer::paintOver(QImage& frame) const {
    const FrameRows rows(frame);
    for (int y = 0; y < frame.height(); ++y) {
        paintRow(y, rows[y]);
    }
}

}  // namespace sketchkit
