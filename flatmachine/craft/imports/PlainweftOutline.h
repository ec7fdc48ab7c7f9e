#pragma once

#include "flatmachine/craft/imports/PlainweftCraft.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>

#include <optional>

namespace velmar {

// The outline of a piece that is no standard craft bill as a knit picture
// of `canvas` size: code 1 inside the outline, 0 outside, with `palette`.
// Nothing when the picture cannot be made or the outline has more steps than
// a canvas could show.
std::optional<QImage> DrawPlainweftOutline(const PlainweftPiece& piece, QSize canvas,
                                           const QList<QRgb>& palette);

}  // namespace velmar
