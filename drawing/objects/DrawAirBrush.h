#pragma once

#include "drawing/document/DrawObj.h"
#include "drawing/objects/StrokeCanvas.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <random>
#include <vector>

namespace sketchkit {

// Cells of one colour code sprayed at random round the pointer, in a copy of
// the page canvas, while the air brush's button is held. Radius and density
// are the AirBrush settings when the object is made.
class VEK_EXPORT CDrawAirBrush : public CDrawObj {
public:
    CDrawAirBrush();
    // A mirrored copy of another stroke on `position`; CopyPoints fills it.
    explicit CDrawAirBrush(const platform::Rect& position);
    // A stroke that starts with one spray at `point`. The canvas rectangle's
    // size bounds the spray. `seed` starts the stroke's random source, so a
    // stroke can be repeated exactly.
    CDrawAirBrush(const platform::Rect& canvasRect, QPoint point, const QImage& canvas,
                  std::uint8_t code, std::uint32_t seed = std::random_device{}());
    ~CDrawAirBrush() override;

    // Sets a density's share of the brush's cells round `point`, chosen at
    // random, and grows the position by the brush's box, cut to the canvas.
    void SprayAt(QPoint point);
    // Makes this object the mirror image, about the vertical axis, of
    // `other`, whose position this object's position mirrors.
    void CopyPoints(const CDrawAirBrush& other);

    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;

private:
    StrokeCanvas m_canvas;
    std::uint8_t m_code = 0;
    int m_density;
    int m_radius;
    // The brush's cells relative to its centre.
    std::vector<QPoint> m_offsets;
    // Every cell set, in the order set, repeats included.
    std::vector<QPoint> m_sprayed;
    std::mt19937 m_random;
};

}  // namespace sketchkit
