#pragma once

#include "drawing/document/DrawObj.h"

#include <QRegion>
#include <QRgb>

namespace sketchkit {

// An area of cells painted in one colour: the data area round a range, the
// range itself or the whole data area.
class VEK_EXPORT CDrawErase : public CDrawObj {
public:
    CDrawErase();
    // The cells of `outer` outside `inner`.
    CDrawErase(const platform::Rect& outer, const platform::Rect& inner, QRgb colour);
    // The cells of `area`.
    CDrawErase(const platform::Rect& area, QRgb colour);
    ~CDrawErase() override;

    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;

private:
    QRegion m_region;
    QRgb m_colour = 0xFF000000;
};

}  // namespace sketchkit
