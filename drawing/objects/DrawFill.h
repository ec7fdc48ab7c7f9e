#pragma once

#include "drawing/document/DrawObj.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <vector>

namespace sketchkit {

struct FloodRule;

// Cells found by colour from a clicked cell, painted with the object's brush
// once embedded. The area is found when the object is made; it cannot be
// moved or resized, and it is neither archived nor cloned.
class VEK_EXPORT CDrawFill : public CDrawObj {
public:
    // What is kept of the area found, against `rect`.
    enum ClipMode : int { kInside = 0, kOutside = 1, kWhole = 2 };

    // Finds the cells of `canvas` from `fillPoint` by the Fill settings:
    // without "ByColor" every cell of `rect`; with "Connect" the cells
    // connected through `colours` (the clicked code always among them);
    // without it every cell of `rect` of those codes. "EnableBorderColor"
    // makes "BorderColor" a wall. A brush "Direction" of 6 puts the fill
    // picture's cell `origin` on the fill point; (-1, -1) for none.
    CDrawFill(const platform::Rect& rect, QPoint fillPoint, QPoint origin, const QImage& canvas,
              int clipMode, const std::vector<std::uint32_t>& colours);
    ~CDrawFill() override;

    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;
    void MoveTo(const platform::Rect& position, EditView* view) override;
    void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) override;
    void Offset(int dx, int dy) override;

    const QRegion& GetRegion() const { return m_region; }
    // Where the brush starts: 0 left-top, 1 left-bottom, 2 right-top,
    // 3 right-bottom, 4 top centre, 5 bottom centre, 6 the fill point; any
    // other the left-top corner.
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }

protected:
    // An empty area at `fillPoint` within `bounds`, for a class that finds
    // its own cells.
    CDrawFill(const platform::Rect& bounds, QPoint fillPoint);

    // The cells connected to the fill point under `rule`; empty when the
    // flood cannot run.
    QRegion Flood(const QImage& canvas, const FloodRule& rule) const;
    // The position becomes the area's bounding box.
    void FitToRegion();

    QPoint m_fillPoint;
    int m_direction = 0;
    QRegion m_region;
    platform::Rect m_bounds;

private:
    QRegion ReplaceColours(const QImage& canvas, const std::vector<std::uint32_t>& colours,
                           std::optional<std::uint8_t> border) const;
    QPointF BrushOrigin() const;
};

}  // namespace sketchkit
