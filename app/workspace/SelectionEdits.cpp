/*
 * Changes the colour or line width of the objects selected in a view. Both entry points hand one
 * template three callables: one builds the undo action, one tests whether an object holds the
 * value, and one sets it. The template reads the selection once, starts the action before it
 * touches an object, and then has the document update its views.
 */
#include "app/workspace/SelectionEdits.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/undo/ObjectActions.h"

#include <algorithm>
#include <memory>

namespace tarvex {
namespace {

// An edit whose objects all hold the value already would only add an empty
// undo step.
template <typename MakeAction, typename Holds, typename Change>
void editSelection(sketchkit::EditView& view, const MakeAction& makeAction, const Holds& holds,
                   const Change& change) {
    const sketchkit::ObjectRefs selection = view.GetSelection();
    // all_of is true for an empty range, so an empty selection returns here too, before an action
    // is made.
    if (std::all_of(selection.begin(), selection.end(),
                    [&](const sketchkit::CDrawObj* object) { return holds(*object); })) {
        return;
    }
    if (!view.ActionRuning()) {
        view.StartAction(makeAction(selection));
    }
    // One differing object is enough for the whole selection to be written: for widths 2 and 3 and
    // a new width of 3, both are set.
    for (sketchkit::CDrawObj* object : selection) {
        change(*object);
    }
    if (sketchkit::CDrawDoc* document = view.GetDocument()) {
        document->UpdateAllViews(nullptr, sketchkit::UpdateHint::Objects, selection);
    }
}

}  // namespace

void ChangeSelectionColour(sketchkit::EditView& view, QRgb colour) {
    editSelection(
        view,
        [&view](const sketchkit::ObjectRefs& selection) {
            return std::make_unique<sketchkit::CColorAction>(
                view, sketchkit::CColorAction::kObjectColor, selection);
        },
        [colour](const sketchkit::CDrawObj& object) {
            return object.GetLineColor() == colour && object.GetFillColor() == colour;
        },
        [colour](sketchkit::CDrawObj& object) {
            object.SetLineColor(colour);
            object.SetFillColor(colour);
            object.SetTextColor(colour);
        });
}

void ChangeSelectionLineWidth(sketchkit::EditView& view, int width) {
    editSelection(
        view,
        [&view](const sketchkit::ObjectRefs& selection) {
            return std::make_unique<sketchkit::CLineSizeAction>(view, selection);
        },
        [width](const sketchkit::CDrawObj& object) { return object.GetLineWidth() == width; },
        [width](sketchkit::CDrawObj& object) { object.SetLineWidth(width); });
}

}  // namespace tarvex
