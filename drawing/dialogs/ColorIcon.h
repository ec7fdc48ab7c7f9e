#pragma once

#include "platform/support/Export.h"

#include <QIcon>
#include <QImage>

#include <vector>

class QAbstractButton;

namespace sketchkit {

// The icon of colour index `index` from a view's tip icons (icon n for colour
// n), shown alike when its button is disabled; none for colour 0 and for an
// index the list does not hold.
VEK_EXPORT QIcon ColorIcon(const std::vector<QImage>& tipIcons, int index);

// Shows the icon of colour `index` on `button`, or no icon where there is none.
VEK_EXPORT void SetColorIcon(QAbstractButton& button, int index,
                             const std::vector<QImage>& tipIcons);

}  // namespace sketchkit
