#pragma once

#include "platform/support/Export.h"

#include <QImage>
#include <Qt>

class QMimeData;

namespace sketchkit {

// The longest side and the most pixels a dropped picture may have: no
// canvas is larger.
inline constexpr int kLongestDroppedSide = 65535;
inline constexpr qint64 kMostDroppedPixels = qint64{1} << 26;

// The picture that dropped data carries: its image data, else the first
// local file it names that reads as an image. Null for anything else and
// for pictures larger than the bounds above, which are not read at all.
VEK_EXPORT QImage DroppedPicture(const QMimeData& data);
// Whether the data carries such a picture, without reading it whole.
VEK_EXPORT bool CarriesPicture(const QMimeData& data);

// What a drop over the canvas does: nothing with Shift and Ctrl held or off
// the canvas, a copy with Ctrl, else a move.
VEK_EXPORT Qt::DropAction DropEffect(Qt::KeyboardModifiers keys, bool overCanvas);

}  // namespace sketchkit
