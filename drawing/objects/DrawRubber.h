#pragma once

#include "drawing/document/DrawObj.h"
#include "drawing/objects/StrokeCanvas.h"

#include <QImage>
#include <QPoint>

#include <cstdint>

namespace sketchkit {

// Square blocks of cells set to one colour code along the pointer's path, in a
// copy of the page canvas, while the rubber's button is held. The block's
// size is the Rubber setting "Radius" when the object is made.
class VEK_EXPORT CDrawRubber : public CDrawObj {
public:
    CDrawRubber();
    // A stroke that starts with one block at `point`. The canvas rectangle's
    // size bounds the blocks.
    CDrawRubber(const platform::Rect& canvasRect, QPoint point, const QImage& canvas,
                std::uint8_t code);
    ~CDrawRubber() override;

    // Sets the square of 2 × size − 1 cells a side centred on `point` (none
    // for a size below 1), as far as it lies on the canvas, and grows the
    // position by a box one cell wider each way, cut to the canvas.
    void EraseAt(QPoint point);

    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;

private:
    StrokeCanvas m_canvas;
    std::uint8_t m_code = 0;
    int m_size;
};

}  // namespace sketchkit
