#pragma once

// 8-bit canvases whose every code shows a colour of its own, so that what a
// cell-carrying object draws reads back as codes, written as text in the
// tests' alphabet.

#include "drawing/document/DrawObj.h"
#include "tests/support/TextCanvas.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRgb>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

namespace drawtest {

using vektest::textOfCanvas;

// The red channel carries the code.
inline QRgb codeColour(int code) {
    return qRgb(code, 255 - code, 77);
}

inline QList<QRgb> codeColours() {
    QList<QRgb> table(256);
    for (int code = 0; code < 256; ++code) {
        table[code] = codeColour(code);
    }
    return table;
}

inline QImage makeCells(QSize size, std::uint8_t fill = 0) {
    QImage cells(size, QImage::Format_Indexed8);
    cells.setColorTable(codeColours());
    cells.fill(fill);
    return cells;
}

inline QImage cellsFromText(const vektest::TextRows& rows) {
    return vektest::canvasFromText(rows, codeColours());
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
