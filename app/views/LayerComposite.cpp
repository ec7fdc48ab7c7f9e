/*
 * Builds a masked copy of a page, and paints a page with a half-transparent layer over it onto the
 * caller's painter.
 */
#include "app/views/LayerComposite.h"

#include <QPainter>

namespace tarvex {

QImage MaskCanvas(std::uint8_t mask, const QImage& page) {
    // The deep copy is what keeps the page's codes unchanged by the writes below. A page in
    // another format comes back as a plain copy.
    QImage masked = page.copy();
    if (masked.format() != QImage::Format_Indexed8) {
        return masked;
    }
    const int width = masked.width();
    for (int y = 0; y < masked.height(); ++y) {
        uchar* codes = masked.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // With mask 0x0F, code 0x35 becomes 0x05.
            codes[x] &= mask;
        }
    }
    return masked;
}

void DrawLayerOver(QPainter& painter, const QImage& page, const QImage& layer) {
    const QRect cells(QPoint(0, 0), page.size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Source mode replaces what the painter's target held; the layer then needs SourceOver to
    // blend.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(cells, page, cells);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.5);
    painter.drawImage(cells, layer, cells);
    // Only the opacity is put back; the smoothing hint and the composition mode stay as set here.
    painter.setOpacity(1.0);
}

}  // namespace tarvex
