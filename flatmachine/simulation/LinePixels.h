#pragma once

#include "flatmachine/simulation/IconStamp.h"
#include "flatmachine/simulation/SimulateLinePainter.h"

#include <QBrush>
#include <QImage>
#include <QLine>
#include <QPen>
#include <QRect>

#include <memory>
#include <optional>

class QPainter;

namespace velmar {

// Draws one line picture into rows of an opaque 32-bit picture as a painter
// clipped to those rows would draw it, but writes the pixels itself where
// that gives the painter's pixels exactly: fills, stamps of plain pictures,
// and one-pixel opaque lines across or down the picture. Anything else (a
// slanted line, an outline that crosses the picture's edge, a pen or brush
// that blends) goes to a painter opened the first time one is needed.
// Coordinates are those of a full-width line picture.
class LinePixels {
public:
    // Rows [top, top + height) of `picture`, which show the columns of `window`.
    LinePixels(QImage& picture, int top, int height, PixelWindow window);
    ~LinePixels();
    LinePixels(const LinePixels&) = delete;
    LinePixels& operator=(const LinePixels&) = delete;

    // QPainter::fillRect.
    void Fill(const QRect& rect, const QBrush& brush);
    // QPainter::drawLine.
    void Line(const QLine& line, const QPen& pen);
    // QPainter::drawRect with no brush.
    void Outline(const QRect& rect, const QPen& pen);
    // QPainter::drawImage of the stamp's picture; nothing for a null picture.
    void Stamp(QPoint at, const IconStamp& stamp);
    // True once anything went to a painter.
    bool UsedPainter() const { return m_painter != nullptr; }

private:
    QPainter& Painter();
    // Sets the pixels of `rect` that lie in the picture.
    void Paint(const QRect& rect, QRgb colour);
    // PlainColour of a pen, worked out once for the pen drawn with last:
    // a line's pens are the painter's own and stay as they are.
    std::optional<QRgb> PlainColourOf(const QPen& pen);

    QImage& m_picture;
    int m_top;
    int m_height;
    PixelWindow m_window;
    QRect m_clip;
    std::uint8_t* m_bits;
    qsizetype m_stride;
    std::unique_ptr<QPainter> m_painter;
    const QPen* m_lastPen = nullptr;
    std::optional<QRgb> m_lastColour;
};

}  // namespace velmar
