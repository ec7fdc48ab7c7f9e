#pragma once

#include "app/workspace/FillImages.h"
#include "app/workspace/PenBrushKind.h"

#include <QList>
#include <QRgb>

#include <cstdint>

namespace tarvex {

// The pen-and-brush settings for a tool of `kind`; a line has no mesh options.
FillPatternOptions ReadFillPatternOptions(PenBrushKind kind);

// Rebuilds `images` for a tool of `kind` painting `colour`: from the custom
// mask when it has cells, else from the pen-and-brush settings (nothing for
// style 0). Answers the line width the tool draws with: 1 with the mask or
// for a shape, the pen size of the settings for a line. A failed build leaves
// no images.
int BuildPenImages(FillImages& images, PenBrushKind kind, const CustomFillPattern& custom,
                   std::uint8_t colour, const QList<QRgb>& palette);

}  // namespace tarvex
