#pragma once

#include "platform/geometry/Rect.h"

#include <QImage>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << ")";
}
}  // namespace platform

// A canvas drawn as text, one character per cell: '.' is 0, a digit its value,
// 'P' 201 and 'Q' 250 (reserved marks), 'H' 200.
inline QImage canvasFrom(const std::vector<std::string>& rows) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    QImage canvas(width, static_cast<int>(rows.size()), QImage::Format_Indexed8);
    canvas.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const char cell = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            std::uint8_t value = 0;
            if (cell >= '0' && cell <= '9') {
                value = static_cast<std::uint8_t>(cell - '0');
            } else if (cell == 'P') {
                value = 201;
            } else if (cell == 'Q') {
                value = 250;
            } else if (cell == 'H') {
                value = 200;
            }
            canvas.scanLine(y)[x] = value;
        }
    }
    return canvas;
}

inline std::vector<std::string> textOf(const QImage& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            const std::uint8_t value = canvas.constScanLine(y)[x];
            if (value == 0) {
                row += '.';
            } else if (value <= 9) {
                row += static_cast<char>('0' + value);
            } else if (value == 201) {
                row += 'P';
            } else if (value == 250) {
                row += 'Q';
            } else if (value == 200) {
                row += 'H';
            } else {
                row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}
