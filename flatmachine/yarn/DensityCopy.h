#pragma once

#include <QImage>

namespace velmar {

// On every row of a function-line bitmap, the density of each group
// (item 7) copied into the group's items 9 to 12; a group whose density is
// 0 keeps those items.
void CopyDensity(QImage& funcLine);

}  // namespace velmar
