#pragma once

#include "drawing/objects/DrawFill.h"

#include <QImage>

namespace sketchkit {

// The cells round an area (or, with Border "Outer" off, just inside it) set
// to one code: the area is the cells of a range connected to the clicked
// cell through the selected colours.
class VEK_EXPORT CDrawBorder : public CDrawFill {
public:
    // The sides a border runs along.
    enum Side : int { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3, kAround = 4 };

    // The border of `width` cells of `code` on `side` of the area at `point`
    // inside `range`; `canvasRect` is the page's data area. With Border
    // "CurrentPlace" off a side border leaves the clicked column (left and
    // right) or row (top and bottom) alone.
    CDrawBorder(const platform::Rect& range, const platform::Rect& canvasRect, QPoint point,
                const QImage& canvas, int side, int width, std::uint8_t code,
                const std::vector<std::uint32_t>& colours);
    ~CDrawBorder() override;

    // The cells under the position with the border set.
    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;

private:
    // The position cut to the side and clamped to the range.
    void CutToSide(int side, QPoint point);
    // Whether a cell of the region lies within the width of cell (i, j) of
    // the position; `inRegion` holds a byte for each cell of the position.
    bool NearArea(const std::vector<std::uint8_t>& inRegion, int i, int j) const;

    int m_width = 1;
    bool m_outer = true;
    bool m_currentPlace = true;
    platform::Rect m_range;
    QImage m_borderBitmap;
};

}  // namespace sketchkit
