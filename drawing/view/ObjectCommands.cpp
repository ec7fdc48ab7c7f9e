/*
 * Carries out the menu commands on a view's selected objects: aligning and sizing, stacking order,
 * colours, lines, arrows, character format, deletion and rotation. The commands are thin wrappers
 * that pass a layout, type or lambda to layOut, restack, recolour or restyle, and these make the
 * matching action through start, which logs a failed allocation. Layouts, style changes and
 * character formats start the action first and then change the objects, while stacking and
 * deletion leave the work to the action. A layout is finished at once, but a style action stays
 * pending, so that a later change of the same type may join it.
 */
#include "drawing/view/ObjectCommands.h"

#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawText.h"
#include "drawing/pickers/ArrowStyles.h"
#include "drawing/undo/ActionTypes.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/undo/ObjectActions.h"
#include "platform/journal/Journal.h"
#include "settings/groups/DrawingToolSettings.h"

#include <algorithm>
#include <memory>
#include <new>

namespace sketchkit {
namespace {

// The first command id of each group. A command's distance from it is the style number, so the ids
// in a group must stay consecutive.
constexpr int kFirstLineStyleCommand = 4012;
constexpr int kFirstLeftArrowCommand = 4022;
constexpr int kFirstRightArrowCommand = 4028;

void logFailure(int line, QStringView command) {
    platform::String_Print(u".\\NETWORKVIEW"_qs, line, platform::kJournalError,
                           command.toString() + u" err."_qs);
}

// The half is cut to a whole number, so a width of 7 gives 3.
int halfWidth(const platform::Rect& rect) {
    return static_cast<int>(rect.width() / 2);
}

int halfHeight(const platform::Rect& rect) {
    return static_cast<int>(rect.height() / 2);
}

platform::Rect movedTo(const platform::Rect& rect, int left, int top) {
    return {left, top, left + static_cast<int>(rect.width()),
            top + static_cast<int>(rect.height())};
}

// Rests on the order of the enumerators: the alignments must come first, with AlignBottoms the
// last of them.
bool aligns(ObjectLayout layout) {
    return layout <= ObjectLayout::AlignBottoms;
}

bool spansData(ObjectLayout layout) {
    return layout == ObjectLayout::WholeWidth || layout == ObjectLayout::WholeHeight;
}

// `object` at the normalised place `to` of its normalised `from`: an
// alignment moves it as it is, so that a line keeps its direction.
platform::Rect placed(const platform::Rect& object, const platform::Rect& from,
                      const platform::Rect& to, bool move) {
    // A resize takes the normalised place as it is. A move shifts the original corners instead: an
    // object from 30 to 10, normalised to 10 to 30 and laid out at 50, shifts by 40 and becomes 70
    // to 50, still reversed.
    if (!move) {
        return to;
    }
    const int dx = to.left - from.left;
    const int dy = to.top - from.top;
    return {object.left + dx, object.top + dy, object.right + dx, object.bottom + dy};
}

// Makes `action` the view's pending edit and runs it; false, logged, when it
// cannot be made.
template <typename MakeAction>
bool start(EditView& view, QStringView command, int line, const MakeAction& makeAction) {
    // makeAction runs inside the try, so a failed allocation of the action is caught as well as
    // one in StartAction. Other exceptions pass through to the caller.
    try {
        view.StartAction(makeAction());
    } catch (const std::bad_alloc&) {
        logFailure(line, command);
        return false;
    }
    return true;
}

void layOut(EditView& view, ObjectLayout layout, QStringView command) {
    const ObjectRefs selection = view.GetSelection();
    const CDrawDoc* document = view.GetDocument();
    // Spanning the data needs one selected object; the other layouts need two, as the first serves
    // only as the reference.
    if (document == nullptr ||
        (spansData(layout) ? !OnUpdateAnySelect(view) : !OnUpdateAlign(view))) {
        return;
    }
    const platform::Rect data = document->GetCanvasRect(view.GetPageIndex());
    // An empty data area would shrink the objects to nothing along the spanned axis. The other
    // layouts do not use it.
    if (spansData(layout) && data.isEmpty()) {
        return;
    }
    // A running edit is finished first: the layout is a step of its own.
    if (!start(view, command, __LINE__,
               [&] { return std::make_unique<CMoveAction>(view, selection); })) {
        return;
    }
    // The first selected object is the reference, read once before anything moves.
    const platform::Rect reference = selection.front()->GetRect().normalized();
    for (CDrawObj* object : selection) {
        // The reference stays where it is when others follow it, but spanning the data applies to
        // it too.
        if (object == selection.front() && !spansData(layout)) {
            continue;
        }
        const platform::Rect position = object->GetRect();
        // LaidOut works on ordered edges, so it gets the normalised rectangle; `position` keeps
        // the original corners for placed.
        const platform::Rect from = position.normalized();
        object->MoveTo(
            placed(position, from, LaidOut(layout, reference, from, data), aligns(layout)), &view);
    }
    // Finishing here keeps the layout from staying pending and taking in a later edit.
    view.ActionFinish(false, false);
}

CDrawObj* firstSelected(const EditView& view) {
    return view.GetSelection().empty() ? nullptr : view.GetSelection().front();
}

template <typename MakeAction>
void restack(EditView& view, QStringView command, int line, bool possible,
             const MakeAction& makeAction) {
    // makeAction is run only when `possible` holds. The callers rely on this, because their
    // lambdas dereference the selected object, which may be null.
    if (possible) {
        start(view, command, line, makeAction);
    }
}

// A style change of the selected objects. It joins the running edit of its
// own `type`, else starts one; nothing when every object holds the value
// already, so that no empty step is made.
template <typename MakeAction, typename Holds, typename Change>
void restyle(EditView& view, int type, bool joins, QStringView command, int line,
             const MakeAction& makeAction, const Holds& holds, const Change& change) {
    const ObjectRefs selection = view.GetSelection();
    // This also ends the call for an empty selection, since all_of is true for an empty range.
    if (std::all_of(selection.begin(), selection.end(),
                    [&](const CDrawObj* object) { return holds(*object); })) {
        return;
    }
    // The pending action is looked at only while one is running. `type` must equal what the made
    // action returns from GetType, or a joining change would start a new step each time.
    const bool running = view.ActionRuning() && view.GetPendingAction()->GetType() == type;
    // The action is built before the objects change, so it meets them with their old values. When
    // joining, the running action is kept and only the objects change.
    if (!(joins && running) && !start(view, command, line, [&] { return makeAction(selection); })) {
        return;
    }
    for (CDrawObj* object : selection) {
        change(*object);
    }
    // The views are told once, after the last object has changed.
    if (CDrawDoc* document = view.GetDocument()) {
        document->UpdateAllViews(nullptr, UpdateHint::Objects, selection);
    }
}

// kObjectColor stands for line, fill and text colour together; the other types touch one of them.
void recolour(EditView& view, int type, QStringView command, int line, QRgb colour) {
    const bool lines = type == CColorAction::kLineColor || type == CColorAction::kObjectColor;
    const bool fills = type == CColorAction::kFillColor || type == CColorAction::kObjectColor;
    const bool texts = type == CColorAction::kTextColor || type == CColorAction::kObjectColor;
    restyle(
        view, type, true, command, line,
        [&](const ObjectRefs& selection) {
            return std::make_unique<CColorAction>(view, type, selection);
        },
        [&](const CDrawObj& object) {
            // The text colour counts only for text objects. Without that test, a selected shape
            // with another text colour would make an action although nothing visible differs.
            return (!lines || object.GetLineColor() == colour) &&
                   (!fills || object.GetFillColor() == colour) &&
                   (!texts || dynamic_cast<const CDrawText*>(&object) == nullptr ||
                    object.GetTextColor() == colour);
        },
        [&](CDrawObj& object) {
            if (lines) {
                object.SetLineColor(colour);
            }
            if (fills) {
                object.SetFillColor(colour);
            }
            if (texts) {
                object.SetTextColor(colour);
            }
        });
}

// `end` serves both as the arrow's end and as the action type. Arrow changes do not join, so each
// one that alters something starts its own action.
void setArrows(EditView& view, int end, int cap, QStringView command, int line) {
    restyle(
        view, end, false, command, line,
        [&](const ObjectRefs& selection) {
            return std::make_unique<CArrowAction>(view, end, selection);
        },
        [&](const CDrawObj& object) { return object.GetArrow(end) == cap; },
        [&](CDrawObj& object) { object.SetArrow(end, cap); });
}

void cancelToolEdit(EditView& view) {
    if (view.CanCancel()) {
        view.EditCancel(false);
    }
}

}  // namespace

// Computes the new place without touching any object. It expects normalised rectangles; `data`
// matters only to the two Whole layouts.
platform::Rect LaidOut(ObjectLayout layout, const platform::Rect& reference,
                       const platform::Rect& object, const platform::Rect& data) {
    platform::Rect laid = object;
    switch (layout) {
        case ObjectLayout::AlignLefts:
            return movedTo(object, reference.left, object.top);
        case ObjectLayout::AlignCenters:
            // Each half is cut separately: a reference at 10 of width 30 and an object of width 11
            // give 10 + 15 - 5 = 20.
            return movedTo(object, reference.left + halfWidth(reference) - halfWidth(object),
                           object.top);
        case ObjectLayout::AlignRights:
            return movedTo(object, reference.right - static_cast<int>(object.width()), object.top);
        case ObjectLayout::AlignTops:
            return movedTo(object, object.left, reference.top);
        case ObjectLayout::AlignMiddles:
            return movedTo(object, object.left,
                           reference.top + halfHeight(reference) - halfHeight(object));
        case ObjectLayout::AlignBottoms:
            return movedTo(object, object.left,
                           reference.bottom - static_cast<int>(object.height()));
        case ObjectLayout::SameWidth:
            // The left edge stays and the right edge moves, so the object grows or shrinks from
            // its left side.
            laid.right = laid.left + static_cast<int>(reference.width());
            return laid;
        case ObjectLayout::SameHeight:
            laid.bottom = laid.top + static_cast<int>(reference.height());
            return laid;
        case ObjectLayout::SameSize:
            laid.right = laid.left + static_cast<int>(reference.width());
            laid.bottom = laid.top + static_cast<int>(reference.height());
            return laid;
        case ObjectLayout::WholeWidth:
            laid.left = data.left;
            laid.right = data.right;
            return laid;
        case ObjectLayout::WholeHeight:
            laid.top = data.top;
            laid.bottom = data.bottom;
            return laid;
    }
    // Reached only by a value outside the enumerators; the object then keeps its place.
    return laid;
}

void OnAlignLefts(EditView& view) {
    layOut(view, ObjectLayout::AlignLefts, u"OnAlignLefts");
}
void OnAlignCenters(EditView& view) {
    layOut(view, ObjectLayout::AlignCenters, u"OnAlignCenters");
}
void OnAlignRights(EditView& view) {
    layOut(view, ObjectLayout::AlignRights, u"OnAlignRights");
}
void OnAlignTops(EditView& view) {
    layOut(view, ObjectLayout::AlignTops, u"OnAlignTops");
}
void OnAlignMiddles(EditView& view) {
    layOut(view, ObjectLayout::AlignMiddles, u"OnAlignMiddles");
}
void OnAlignBottoms(EditView& view) {
    layOut(view, ObjectLayout::AlignBottoms, u"OnAlignBottoms");
}
void OnMakeSameWidth(EditView& view) {
    layOut(view, ObjectLayout::SameWidth, u"OnMakeSameWidth");
}
void OnMakeSameHeight(EditView& view) {
    layOut(view, ObjectLayout::SameHeight, u"OnMakeSameHeight");
}
void OnMakeSameSize(EditView& view) {
    layOut(view, ObjectLayout::SameSize, u"OnMakeSameSize");
}
void OnMakeWholeWidth(EditView& view) {
    layOut(view, ObjectLayout::WholeWidth, u"OnMakeWholeWidth");
}
void OnMakeWholeHeight(EditView& view) {
    layOut(view, ObjectLayout::WholeHeight, u"OnMakeWholeHeight");
}

bool OnUpdateAnySelect(const EditView& view) {
    return !view.GetSelection().empty();
}

bool OnUpdateMoveOnZ(const EditView& view) {
    return OnUpdateAnySelect(view);
}

bool OnUpdateAlign(const EditView& view) {
    return view.GetSelection().size() > 1;
}

// Stricter than the command itself: the entry is off while an action runs, whereas layOut checks
// just the selection and the data.
bool OnUpdateMakeWhole(const EditView& view) {
    return OnUpdateAnySelect(view) && !view.ActionRuning();
}

// Only the first selected object moves. With no object after it in the document it is on top
// already, and no action is made.
void OnObjectMoveToFront(EditView& view) {
    CDrawObj* object = firstSelected(view);
    const CDrawDoc* document = view.GetDocument();
    restack(
        view, u"OnObjectMoveToFront", __LINE__,
        object != nullptr && document != nullptr && document->FindObjectAfter(object) != nullptr,
        [&] { return std::make_unique<CMoveStepsAction>(view, *object, true); });
}

void OnObjectMoveForward(EditView& view) {
    CDrawObj* object = firstSelected(view);
    const CDrawDoc* document = view.GetDocument();
    restack(
        view, u"OnObjectMoveForward", __LINE__,
        object != nullptr && document != nullptr && document->FindObjectAfter(object) != nullptr,
        [&] { return std::make_unique<CMoveOneStepAction>(view, *object, true); });
}

// The topmost object too goes to the bottom: only the bottom one stays.
void OnObjectMoveToBack(EditView& view) {
    CDrawObj* object = firstSelected(view);
    const CDrawDoc* document = view.GetDocument();
    // Index 0 is the bottom of the stack, so an object there makes no action.
    restack(view, u"OnObjectMoveToBack", __LINE__,
            object != nullptr && document != nullptr && document->IndexOf(object) > 0,
            [&] { return std::make_unique<CMoveStepsAction>(view, *object, false); });
}

void OnObjectMoveBack(EditView& view) {
    CDrawObj* object = firstSelected(view);
    const CDrawDoc* document = view.GetDocument();
    restack(view, u"OnObjectMoveBack", __LINE__,
            object != nullptr && document != nullptr && document->IndexOf(object) > 0,
            [&] { return std::make_unique<CMoveOneStepAction>(view, *object, false); });
}

void OnLineColor(EditView& view, QRgb colour) {
    recolour(view, CColorAction::kLineColor, u"OnLineColor", __LINE__, colour);
}

void OnFillColor(EditView& view, QRgb colour) {
    recolour(view, CColorAction::kFillColor, u"OnFillColor", __LINE__, colour);
}

void OnCharColor(EditView& view, QRgb colour) {
    recolour(view, CColorAction::kTextColor, u"OnCharColor", __LINE__, colour);
}

void OnSelectObjectColor(EditView& view, QRgb colour) {
    recolour(view, CColorAction::kObjectColor, u"OnSelectObjectColor", __LINE__, colour);
}

// Width changes join, so trying several widths in a row stays one step as long as an action of
// type 61470 is running.
void OnLineWidth(EditView& view, int width) {
    restyle(
        view, 61470, true, u"OnLineWidth", __LINE__,
        [&](const ObjectRefs& selection) {
            return std::make_unique<CLineSizeAction>(view, selection);
        },
        [&](const CDrawObj& object) { return object.GetLineWidth() == width; },
        [&](CDrawObj& object) { object.SetLineWidth(width); });
}

void OnLineStyle(EditView& view, int commandId) {
    // Command 4014 gives style 2. The id is not checked against the end of the group.
    const int style = commandId - kFirstLineStyleCommand;
    restyle(
        view, 61471, false, u"OnLineStyle", __LINE__,
        [&](const ObjectRefs& selection) {
            return std::make_unique<CLineStyleAction>(view, selection);
        },
        [&](const CDrawObj& object) { return object.GetLineStyle() == style; },
        [&](CDrawObj& object) { object.SetLineStyle(style); });
}

void OnLeftArrow(EditView& view, int commandId) {
    // The offset is a number in the arrow list, and ArrowStyleToLineCap turns it into the cap that
    // the object stores: command 4024 looks up entry 2.
    setArrows(view, CDrawObj::kStartArrow, ArrowStyleToLineCap(commandId - kFirstLeftArrowCommand),
              u"OnLeftArrow", __LINE__);
}

void OnRightArrow(EditView& view, int commandId) {
    setArrows(view, CDrawObj::kEndArrow, ArrowStyleToLineCap(commandId - kFirstRightArrowCommand),
              u"OnRightArrow", __LINE__);
}

void SetCharFormat(EditView& view, const CharFormat& format) {
    const ObjectRefs selection = view.GetSelection();
    // One text object is enough to go on, and the format is then given to the whole selection. The
    // test comes before the cancel, so a selection without text leaves the tool's edit alone.
    if (std::none_of(selection.begin(), selection.end(), [](const CDrawObj* object) {
            return dynamic_cast<const CDrawText*>(object) != nullptr;
        })) {
        return;
    }
    cancelToolEdit(view);
    // Unlike restyle, this does not compare with the present format, so setting the same format
    // again still starts an action.
    if (!start(view, u"SetCharFormat", __LINE__,
               [&] { return std::make_unique<CFontAction>(view, selection); })) {
        return;
    }
    for (CDrawObj* object : selection) {
        object->SetCharFormat(format, &view);
    }
}

void OnEditClear(EditView& view) {
    CDrawDoc* document = view.GetDocument();
    if (document == nullptr || !document->GetEnabledDraw()) {
        return;
    }
    if (GetDrawParameters(DrawSingleCopy) != 0) {
        // Cells: the range's cells become code 0, as one step.
        const CDrawObj* range =
            document->GetRangeObject(view.GetPageIndex(), view.GetAttachIndex());
        // Without a range there is nothing to clear, and the tool's edit goes on.
        if (range == nullptr) {
            return;
        }
        cancelToolEdit(view);
        const platform::Rect cells = range->GetRect().normalized();
        if (start(view, u"OnEditClear", __LINE__,
                  [&] { return std::make_unique<CClearAction>(view, kDeleteActionType, cells); })) {
            view.ActionFinish(false, false);
        }
        return;
    }
    // Otherwise whole objects are deleted. The selection is copied, because both the views and the
    // action need the list after the selection itself may have changed.
    const ObjectRefs selection = view.GetSelection();
    if (selection.empty()) {
        return;
    }
    cancelToolEdit(view);
    // The views hear of the removal before the action starts, while the objects are still in the
    // document.
    document->UpdateAllViews(nullptr, UpdateHint::Removed, selection);
    start(view, u"OnEditClear", __LINE__, [&] {
        return std::make_unique<CDeleteAction>(view, kDeleteActionType, selection, false);
    });
}

void OnViewRotate(EditView& view) {
    CDrawDoc* document = view.GetDocument();
    if (document == nullptr || !document->GetEnabledDraw() || document->GetObjects().empty()) {
        return;
    }
    // Takes the last object in the document's list, whether or not it is selected. The check for
    // an empty list above makes back() valid.
    CDrawObj& topmost = *document->GetObjects().back();
    if (!topmost.IsShown()) {
        return;
    }
    const platform::Rect position = topmost.GetRect();
    const int width = static_cast<int>(position.width());
    const int height = static_cast<int>(position.height());
    const int centreX = position.left + width / 2;
    const int centreY = position.top + height / 2;
    // Width and height change places about the centre: 10, 20 to 50, 40 has its centre at 30, 30
    // and becomes 20, 10 to 40, 50. Since the same cut halves are added and subtracted, turning
    // the result again gives the first rectangle exactly, odd sizes included.
    const int left = centreX - height / 2;
    const int top = centreY - width / 2;
    topmost.MoveTo({left, top, left + height, top + width}, &view);
}

}  // namespace sketchkit
