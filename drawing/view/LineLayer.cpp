#include "drawing/view/LineLayer.h"

#include "drawing/view/FrameBuffer.h"

#include <algorithm>
#include <limits>

namespace sketchkit {
namespace {

void paintPixel(QRgb& pixel, QRgb colour, LineLayer::Pen pen) {
    pixel = pen == LineLayer::Pen::Set ? colour : pixel ^ colour;
}

}  // namespace

void LineLayer::addColumn(int x, int top, int bottom, QRgb colour, Pen pen) {
    if (top < bottom) {
        m_lines.push_back({true, x, top, bottom, colour, pen});
    }
}

void LineLayer::addRow(int y, int left, int right, QRgb colour, Pen pen) {
    if (left < right) {
        m_lines.push_back({false, y, left, right, colour, pen});
    }
}

void LineLayer::paintRow(int y, QRgb* row) const {
    for (const Line& line : m_lines) {
        if (line.vertical) {
            if (y >= line.begin && y < line.end) {
                paintPixel(row[line.at], line.colour, line.pen);
            }
        } else if (line.at == y) {
            if (line.pen == Pen::Set) {
                std::fill(row + line.begin, row + line.end, line.colour);
            } else {
                std::for_each(row + line.begin, row + line.end,
                              [&](QRgb& pixel) { pixel ^= line.colour; });
            }
        }
    }
}

int LineLayer::nextChange(int y) const {
    int next = std::numeric_limits<int>::max();
    const auto after = [&](int row) {
        if (row > y) {
            next = std::min(next, row);
        }
    };
    for (const Line& line : m_lines) {
        if (line.vertical) {
            after(line.begin);
            after(line.end);
        } else {
            after(line.at);
            after(line.at + 1);
        }
    }
    return next;
}

void LineLayer::paintOver(QImage& frame) const {
    const FrameRows rows(frame);
    for (int y = 0; y < frame.height(); ++y) {
        paintRow(y, rows[y]);
    }
}

}  // namespace sketchkit
