#pragma once

#include <QSize>
#include <QString>

namespace velmar {

// The size of a new pattern that the settings choose (Velmar key 4): one of
// six presets, or with 6 the width and height of keys 2 and 3. Choices
// below 0 count as 0, above 5 as 6.
QSize GetShapeCanvasSize();
// The size of size choice `choice` (clamped the same way); 6 gives
// `freeSize`.
QSize ShapeCanvasSizeOf(int choice, QSize freeSize);

// The full path of a colour-scheme file of that name.
QString GetColorSchemeFile(const QString& name);

}  // namespace velmar
