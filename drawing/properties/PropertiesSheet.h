#pragma once

#include "drawing/tools/TextTool.h"
#include "platform/support/Export.h"

#include <optional>

class QWidget;

namespace sketchkit {

class CDrawObj;
class EditView;

// "Properties" of a rectangle-family or polyline object: "Line / Border"
// alone, read from `object`. True after OK, with the page's values written
// into the object and the object redrawn; after Cancel the object is as it
// was.
VEK_EXPORT bool EditObjectLook(CDrawObj& object, QWidget* parent = nullptr);

// "Input Text" for the text tool pressed in `view`: the "Text" page alone,
// starting from the last text; the text and its format after OK, nothing
// after Cancel.
VEK_EXPORT std::optional<TextEntry> AskForText(EditView& view);

}  // namespace sketchkit
