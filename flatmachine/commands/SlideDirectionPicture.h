#pragma once

#include "flatmachine/commands/SlidePack.h"

#include <QPixmap>

namespace velmar {

// The picture of a direction button of "Slide and Draw", `side` pixels
// square: an arrow that runs into the edge the cells are packed against, or
// two arrows that meet at the middle line.
QPixmap SlideDirectionPicture(SlideDirection direction, int side);

}  // namespace velmar
