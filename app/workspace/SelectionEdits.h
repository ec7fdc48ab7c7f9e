#pragma once

#include <QRgb>

namespace sketchkit {
class EditView;
}

namespace tarvex {

// Edits of the selected drawing objects of `view` that follow a choice in the
// palette or the pen settings, each one undoable step; nothing without a
// selection or when every selected object holds the value already. While an
// edit of the view runs, the change goes into it.

// The line, fill and text colour.
void ChangeSelectionColour(sketchkit::EditView& view, QRgb colour);
void ChangeSelectionLineWidth(sketchkit::EditView& view, int width);

}  // namespace tarvex
