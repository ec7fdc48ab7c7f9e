#pragma once

#include "drawing/objects/DrawFill.h"

#include <QImage>
#include <QPoint>

#include <vector>

namespace sketchkit {

// A selection of the connected cells of one code, marked cell by cell along
// its edge. Further areas may be added to it; it draws nothing itself.
class VEK_EXPORT CDrawMagicWand : public CDrawFill {
public:
    // The area of `point`'s code connected to it inside `rect`.
    CDrawMagicWand(const platform::Rect& rect, QPoint point, const QImage& canvas);
    ~CDrawMagicWand() override;

    // Adds the area of `point`'s code connected to it inside `rect`, and the
    // cells of that area that border other cells of `rect`.
    void SelectRegion(const platform::Rect& rect, QPoint point, const QImage& canvas);

    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;
    // The edge marks for Outline: squares, circles or, from zoom 12, rounded
    // squares in the selection colour.
    void DrawTracker(QPainter& painter, TrackerState state, const EditView& view) override;
    bool Intersects(const platform::Rect& cells) const override;

    // The page's cells under the position, those outside the area as code 0,
    // as ARGB colours; null without the canvas.
    QImage GetRegionBitmap(const QImage& canvas);
    const std::vector<QPoint>& GetEdgeCells() const { return m_edgeCells; }

private:
    std::vector<QPoint> m_edgeCells;
    QImage m_regionBitmap;
};

}  // namespace sketchkit
