#pragma once

#include "drawing/tools/TextTool.h"
#include "platform/support/Export.h"

#include <optional>

class QWidget;

namespace sketchkit {

class CDrawObj;
class CDrawText;
class EditView;

// "Properties" of a rectangle-family or polyline object: "Line / Border"
// alone, read from `object`. True after OK, with the page's values written
// into the object and the object redrawn; after Cancel the object is as it
// was.
VEK_EXPORT bool EditObjectLook(CDrawObj& object, QWidget* parent = nullptr);

// "Properties" of any object without a sheet of its own: "Line / Border"
// and "Text". True after OK, with the line page written into the object.
VEK_EXPORT bool EditObjectProperties(CDrawObj& object, QWidget* parent = nullptr);
// "Properties" of a text object: "Text" with the object's text, and
// "Format". True after OK, with both written into the object.
VEK_EXPORT bool EditTextObject(CDrawText& object, QWidget* parent = nullptr);
// EditObjectLook in `view` as one undoable "Editing" step; `failure` is
// logged when the step cannot be made.
VEK_EXPORT void EditLookUndoably(CDrawObj& object, EditView& view, const QString& failure);

// "Input Text" for the text tool pressed in `view`: the "Text" page alone,
// starting from the last text; the text and its format after OK, nothing
// after Cancel.
VEK_EXPORT std::optional<TextEntry> AskForText(EditView& view);

}  // namespace sketchkit
