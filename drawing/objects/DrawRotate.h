#pragma once

#include "drawing/document/DrawObj.h"

#include <QImage>
#include <QPoint>
#include <QRgb>

namespace sketchkit {

// The cells of a range turned clockwise about a centre cell. Quarter turns
// move whole cells and are computed here; any other angle draws the range's
// cells turned about the centre cell's top-left corner.
class VEK_EXPORT CDrawRotate : public CDrawObj {
public:
    CDrawRotate();
    // `dataArea`'s size bounds the position. With `clear` the range is
    // emptied before the turned cells land; with `displayOnly` the position
    // is the range, and turned cells landing outside it are lost. Any angle
    // is taken modulo 360; a negative one turns counter-clockwise.
    CDrawRotate(const platform::Rect& dataArea, const QImage& canvas, const platform::Rect& range,
                QPoint centre, int angle, bool clear, bool displayOnly, QRgb colour);
    ~CDrawRotate() override;

    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;

private:
    bool IsQuarterTurn() const { return m_angle % 90 == 0; }
    // The square round the centre that holds every cell the range can reach,
    // cut to `bounds`.
    platform::Rect Reach(const platform::Rect& bounds) const;
    // The cells of the whole position after a quarter turn; null when the
    // canvas is not an 8-bit canvas.
    QImage TurnQuarter(const QImage& canvas) const;
    QPoint QuarterTarget(QPoint cell) const;

    // Copies of the canvas: the range's cells for a free angle, the finished
    // position for a quarter turn; the other stays null.
    QImage m_freePicture;
    QImage m_quarterPicture;
    platform::Rect m_range;
    QPoint m_centre;
    int m_angle = 0;
    bool m_clear = false;
    QRgb m_colour = 0xFF000000;
};

}  // namespace sketchkit
