#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QPoint>
#include <QSize>

namespace sketchkit {

// What the library takes from object-descriptor data dropped on a view:
// the object's extent and pick point, in HIMETRIC units.
struct ObjectDescriptor {
    QSize extent{0, 0};
    QPoint pickPoint;
};

// Reads the two from their places in the descriptor layout; what the data
// does not hold stays (0, 0).
VEK_EXPORT ObjectDescriptor ReadObjectDescriptor(QByteArrayView data);

}  // namespace sketchkit
