#pragma once

#include "platform/support/Export.h"

class QWidget;

namespace sketchkit {

class CDrawObj;

// "Properties" of a rectangle-family or polyline object: "Line / Border"
// alone, read from `object`. True after OK, with the page's values written
// into the object and the object redrawn; after Cancel the object is as it
// was.
VEK_EXPORT bool EditObjectLook(CDrawObj& object, QWidget* parent = nullptr);

}  // namespace sketchkit
