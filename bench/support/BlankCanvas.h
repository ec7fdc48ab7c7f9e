#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

namespace vekbench {

// An 8-bit canvas of empty cells (code 0) whose 256 colours are all grey.
inline QImage BlankCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_Indexed8);
    canvas.setColorTable(QList<QRgb>(256, 0xFF808080));
    canvas.fill(0);
    return canvas;
}

}  // namespace vekbench
