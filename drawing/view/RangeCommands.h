#pragma once

#include "drawing/document/DrawObjProp.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QPoint>

#include <cstdint>

// The commands of a view that set its page's cell range: by rectangle, by
// columns or rows, to the cells in use or of the selected colours, or to the
// whole data rectangle, and the copy-colour mode of the copies made from it.
// Without a range the range tool makes one; a command without a document,
// a canvas or cells to select changes nothing.

namespace sketchkit {

class EditView;

// The range takes `cells` and shows; without one the range tool makes one
// and stays the tool it was.
VEK_EXPORT void SelectRange(EditView& view, const platform::Rect& cells);
// Columns (rows) `first` up to `end`, one when both are the same, over the
// whole page; the selection tool is current afterwards.
VEK_EXPORT void SelectCol(EditView& view, int first, int end);
VEK_EXPORT void SelectRow(EditView& view, int first, int end);
// The range (the data rectangle without one) shrinks to its cells in use.
VEK_EXPORT void OnSelectData(EditView& view);
// The range (the data rectangle without one) shrinks to its cells of the
// selected colours, or with copy mode "all but current" to its cells in use
// of the other colours.
VEK_EXPORT void OnSelectColor(EditView& view);
// Every object in object mode, else the whole data rectangle.
VEK_EXPORT void OnEditSelectAll(EditView& view);
VEK_EXPORT bool OnUpdateEditSelectAll(const EditView& view);
VEK_EXPORT bool OnUpdateEditClear(const EditView& view);

// The copy-colour modes of the document and their command states.
struct CopyColourState {
    bool enabled = false;
    bool checked = false;
};
VEK_EXPORT void SetCopyColour(EditView& view, DrawObjPropTag::CopyColour mode);
VEK_EXPORT CopyColourState GetCopyColourState(const EditView& view,
                                              DrawObjPropTag::CopyColour mode);
inline void OnCopyNormal(EditView& view) {
    SetCopyColour(view, DrawObjPropTag::CopyColour::Normal);
}
inline void OnCopyOnlyCurClr(EditView& view) {
    SetCopyColour(view, DrawObjPropTag::CopyColour::OnlyCurrent);
}
inline void OnCopyNoCurClr(EditView& view) {
    SetCopyColour(view, DrawObjPropTag::CopyColour::AllButCurrent);
}

// The colour index of the cell under client point `client`: 255 off the
// page canvas, 0 without a document or canvas.
VEK_EXPORT std::uint8_t GetSelectedColor(const EditView& view, QPoint client);

}  // namespace sketchkit
