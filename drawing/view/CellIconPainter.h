#pragma once

#include "drawing/zoom/ZoomState.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <map>
#include <span>
#include <tuple>

namespace sketchkit {

// Paints the cells of an 8-bit canvas as icons: the frame's part of `cells`
// takes `background`, then each cell whose index is not 0, left of the data
// rectangle's right edge and above its bottom, shows icon number `index`
// scaled to the cell. Each icon is scaled once per size and copied to its
// other cells; the painter keeps a few sizes of each icon between paints.
class VEK_EXPORT CellIconPainter {
public:
    // `frame` shows the device pixels from `origin` on; the first pixel of
    // `canvas` holds cell `canvasOrigin`. An index without an icon leaves its
    // cell in the background.
    void paint(QImage& frame, QPoint origin, const CellMapping& mapping, const QImage& canvas,
               const platform::Rect& cells, const platform::Rect& data,
               std::span<const QImage> icons, const QColor& background, QPoint canvasOrigin = {});

private:
    const QImage& scaledIcon(std::span<const QImage> icons, std::uint8_t index, QSize size);

    // By the icon's cache key, which changes with the icon, and the size.
    std::map<std::tuple<qint64, int, int>, QImage> m_scaled;
};

}  // namespace sketchkit
