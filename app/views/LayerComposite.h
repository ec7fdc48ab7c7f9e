#pragma once

#include <QImage>

#include <cstdint>

class QPainter;

// The pictures a pattern view shows in place of its page: the page with a
// colour mask applied, and the page with another canvas laid over it.
namespace tarvex {

// A copy of the 8-bit `page` whose codes are ANDed with `mask`; the page
// keeps its codes.
QImage MaskCanvas(std::uint8_t mask, const QImage& page);

// Paints `page` from (0, 0) cell for cell and `layer` over it at half its
// opacity, both as large as `page`.
void DrawLayerOver(QPainter& painter, const QImage& page, const QImage& layer);

}  // namespace tarvex
