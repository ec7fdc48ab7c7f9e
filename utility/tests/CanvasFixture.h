#pragma once

#include "platform/support/Rect.h"
#include "tests/support/TextCanvas.h"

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

// Canvases drawn as text in the tests' alphabet, on a black colour table.
inline QImage canvasFrom(const vektest::TextRows& rows) {
    return vektest::canvasFromText(rows, QList<QRgb>(256, qRgb(0, 0, 0)));
}
