#pragma once

#include "drawing/document/DrawObj.h"
#include "platform/support/Export.h"
#include "platform/support/Rect.h"

#include <QRgb>

// The commands of a view that change its selected drawing objects: layout,
// stacking, style, deletion and rotation. Each change is one undoable edit
// of the view; style edits stay open while more changes of the same kind
// follow. A failure to make the edit is logged as "<command> err." and
// changes nothing.

namespace sketchkit {

class EditView;

// The layouts of the selection, after the first selected object (the
// reference) or the page canvas's data rectangle.
enum class ObjectLayout {
    AlignLefts,
    AlignCenters,
    AlignRights,
    AlignTops,
    AlignMiddles,
    AlignBottoms,
    SameWidth,
    SameHeight,
    SameSize,
    WholeWidth,
    WholeHeight,
};

// Where `layout` puts the normalised rectangle `object`, given the
// reference's normalised rectangle and the page's data rectangle.
VEK_EXPORT platform::Rect LaidOut(ObjectLayout layout, const platform::Rect& reference,
                                  const platform::Rect& object, const platform::Rect& data);

// The alignments and same sizes move the other selected objects and need
// two or more; the whole sizes stretch every selected object over the data
// rectangle.
VEK_EXPORT void OnAlignLefts(EditView& view);
VEK_EXPORT void OnAlignCenters(EditView& view);
VEK_EXPORT void OnAlignRights(EditView& view);
VEK_EXPORT void OnAlignTops(EditView& view);
VEK_EXPORT void OnAlignMiddles(EditView& view);
VEK_EXPORT void OnAlignBottoms(EditView& view);
VEK_EXPORT void OnMakeSameWidth(EditView& view);
VEK_EXPORT void OnMakeSameHeight(EditView& view);
VEK_EXPORT void OnMakeSameSize(EditView& view);
VEK_EXPORT void OnMakeWholeWidth(EditView& view);
VEK_EXPORT void OnMakeWholeHeight(EditView& view);

// When the commands are enabled.
VEK_EXPORT bool OnUpdateAnySelect(const EditView& view);
VEK_EXPORT bool OnUpdateMoveOnZ(const EditView& view);
// The alignments and same sizes.
VEK_EXPORT bool OnUpdateAlign(const EditView& view);
// The whole sizes: not while an edit runs.
VEK_EXPORT bool OnUpdateMakeWhole(const EditView& view);

// The first selected object up or down the stack: to the top, one place up,
// to the bottom, one place down. Nothing where it already is.
VEK_EXPORT void OnObjectMoveToFront(EditView& view);
VEK_EXPORT void OnObjectMoveForward(EditView& view);
VEK_EXPORT void OnObjectMoveToBack(EditView& view);
VEK_EXPORT void OnObjectMoveBack(EditView& view);

VEK_EXPORT void OnLineColor(EditView& view, QRgb colour);
VEK_EXPORT void OnFillColor(EditView& view, QRgb colour);
VEK_EXPORT void OnCharColor(EditView& view, QRgb colour);
// The colour chosen in the colour box: line, fill and text colour at once.
VEK_EXPORT void OnSelectObjectColor(EditView& view, QRgb colour);
VEK_EXPORT void OnLineWidth(EditView& view, int width);
// The line-style and arrow commands carry the style in their ids: the dash
// style from 4012, the start arrow from 4022 and the end arrow from 4028.
VEK_EXPORT void OnLineStyle(EditView& view, int commandId);
VEK_EXPORT void OnLeftArrow(EditView& view, int commandId);
VEK_EXPORT void OnRightArrow(EditView& view, int commandId);
// Only when a text object is selected; a tool's edit in progress is
// cancelled first.
VEK_EXPORT void SetCharFormat(EditView& view, const CharFormat& format);

// Deletes the selected objects, or with cells copied (Draw key "SingleCopy")
// clears the cells of the page's range, while the document lets the user draw.
VEK_EXPORT void OnEditClear(EditView& view);
// Turns the document's topmost object a quarter about its centre. It is a
// look at the object, not an edit: nothing goes to the undo list.
VEK_EXPORT void OnViewRotate(EditView& view);

}  // namespace sketchkit
