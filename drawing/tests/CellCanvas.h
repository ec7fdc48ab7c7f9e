#pragma once

// 8-bit canvases whose every code shows a colour of its own, so that what a
// cell-carrying object draws reads back as codes, and a text form of them:
// one string per row, one digit (or letter from 10 to 35, else '?') per cell.

#include "drawing/document/DrawObj.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace drawtest {

// The red channel carries the code.
inline QRgb codeColour(int code) {
    return qRgb(code, 255 - code, 77);
}

inline QImage makeCells(QSize size, std::uint8_t fill = 0) {
    QImage cells(size, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    for (int code = 0; code < 256; ++code) {
        table[code] = codeColour(code);
    }
    cells.setColorTable(table);
    cells.fill(fill);
    return cells;
}

inline QImage cellsFromText(const std::vector<std::string>& rows) {
    QImage cells = makeCells(QSize(rows.empty() ? 0 : static_cast<int>(rows.front().size()),
                                   static_cast<int>(rows.size())));
    for (int y = 0; y < cells.height(); ++y) {
        for (int x = 0; x < cells.width(); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            cells.scanLine(y)[x] = static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
    }
    return cells;
}

inline std::vector<std::string> textOf(const QImage& cells) {
    std::vector<std::string> rows;
    for (int y = 0; y < cells.height(); ++y) {
        std::string& row = rows.emplace_back();
        for (int x = 0; x < cells.width(); ++x) {
            const int code = cells.pixelIndex(x, y);
            row += code < 10   ? static_cast<char>('0' + code)
                   : code < 36 ? static_cast<char>('a' + code - 10)
                               : '?';
        }
    }
    return rows;
}

// The cells of `canvas` after `object` is drawn over a 32-bit copy of them,
// one pixel a cell and without smoothing, as embedding draws it. A pixel of
// no code's colour reads as code 255.
inline QImage drawnCells(sketchkit::CDrawObj& object, const QImage& canvas) {
    QImage picture = canvas.convertToFormat(QImage::Format_ARGB32);
    {
        QPainter painter(&picture);
        object.Draw(painter);
    }
    QImage cells = makeCells(canvas.size());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int code = qRed(pixel);
            cells.scanLine(y)[x] =
                static_cast<std::uint8_t>(pixel == codeColour(code) ? code : 255);
        }
    }
    return cells;
}

}  // namespace drawtest
