#pragma once

#include "platform/support/Export.h"

#include <QBrush>
#include <QImage>
#include <QRgb>
#include <QString>

#include <optional>

namespace sketchkit {

// The 53 hatch styles of fills, numbered 0 to 52 as drawing objects store
// them: our own 8 × 8 patterns, each drawn after the form its style is named
// for (horizontal, vertical and diagonal lines, crosses, percentages, confetti,
// bricks, weaves, grids, checker boards and diamonds). The hatch well, the
// fill samples and the drawing objects all fill from this one table.
inline constexpr int kHatchStyleCount = 53;
inline constexpr int kHatchTileSize = 8;

// True for the styles 0 to 52.
VEK_EXPORT bool IsHatchStyle(int style);
// Whether the pixel at `column`, `row` (each 0 to 7) of `style` takes the fore
// colour; false for a style outside the table.
VEK_EXPORT bool HatchPixel(int style, int column, int row);
// The 8 × 8 tile of `style` in `fore` on `back`; a null image for a style
// outside the table.
VEK_EXPORT QImage HatchTile(int style, QRgb fore, QRgb back);
// A brush that repeats the tile from the painter's origin; nothing for a
// style outside the table.
VEK_EXPORT std::optional<QBrush> HatchBrush(int style, QRgb fore, QRgb back);

// The base text that labels `style` under the hatch well: the five line
// styles 0 to 4 have names, 5 to 52 show "???", and 53 is "No". Empty outside
// 0 to 53.
VEK_EXPORT QString GetHatchStyleName(int style);

}  // namespace sketchkit
