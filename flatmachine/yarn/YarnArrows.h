#pragma once

#include <QPixmap>

#include <vector>

namespace velmar {

// The row images of the yarn settings table, 16 pixels square: image 0
// points left, image 1 right.
std::vector<QPixmap> YarnArrowImages();

}  // namespace velmar
