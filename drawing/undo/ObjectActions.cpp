/*
 * Carries out the edits of drawing objects and takes them back. Adding, deleting and pasting pass
 * ownership of the objects between the document and the edit; restacking moves an object within
 * the document's list; the remaining edits keep earlier values and exchange or copy them. Edits
 * that keep values read them in their constructors, so they must be made before the objects
 * change, and their Do runs after the change. The overrides here call the base class first, then
 * alter the document and tell the views. Some edits finish within Do, while others stay open until
 * something else finishes them.
 */
#include "drawing/undo/ObjectActions.h"

#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/document/DrawDoc.h"

#include <algorithm>

namespace sketchkit {
CAddAction::CAddAction(EditView& view, int type, std::unique_ptr<CDrawObj> object)
    : CMAction(view, type), m_object(std::move(object)) {
    if (m_object.get() != nullptr) {
        m_object.get()->SetShowTracker(false);
    }
}

// Serves both Do and Redo: HeldObject::List hands the object over only while this edit owns it, so
// an object already listed is not added twice.
void CAddAction::Apply() {
    m_object.List(GetDocument(), GetPageIndex(), GetAttachIndex());
    // A range that another took the place of stays out of the list.
    if (GetDocument().IndexOf(m_object.get()) >= 0) {
        GetView().Select(m_object.get(), false);
    }
}

// Unlike CEditAction::Do, this does not call Finish. The edit stays open until the undo manager
// finishes it, either when the next action arrives or before undoing it.
void CAddAction::Do() {
    CMAction::Do();
    Apply();
}

void CAddAction::Undo() {
    CMAction::Undo();
    m_object.get()->CancelMove();
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, m_object.get());
    // Comes last, so that the views are updated while the document still lists the object.
    // Ownership returns to this edit, which keeps the pointer valid for Redo.
    m_object.Unlist(GetDocument());
}

void CAddAction::Redo() {
    CMAction::Redo();
    Apply();
    // Finish does the same two steps after the first Do; Redo repeats them because relisting alone
    // would leave them out.
    m_object.get()->EndMove();
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, m_object.get());
}

void CAddAction::Finish() {
    CMAction::Finish();
    m_object.get()->EndMove();
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, m_object.get());
}

CEditAction::CEditAction(EditView& view, CDrawObj& object)
    : CMAction(view, 61462), m_object(object), m_before(object.Clone()) {}

// The object already has its new style when this runs. Nothing is applied here: a second clone
// records the outcome for Redo, next to the one the constructor took before the edit.
void CEditAction::Do() {
    CMAction::Do();
    m_after = m_object.Clone();
    Finish();
}

void CEditAction::Undo() {
    CMAction::Undo();
    // The style is copied into the same object instead of putting the clone in its place, because
    // other edits in the history refer to the object by its address.
    m_object.CopyProperties(m_before.get());
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, &m_object);
}

void CEditAction::Redo() {
    CMAction::Redo();
    m_object.CopyProperties(m_after.get());
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, &m_object);
}

CMoveAction::CMoveAction(EditView& view, const ObjectRefs& selection)
    : CSelectionSwapAction(view, 61454, selection) {
    // Has to run here and not in the base constructor, where Read is still pure virtual. The
    // rectangles kept are those from before the move.
    KeepValues();
    for (CDrawObj* object : Objects()) {
        if (object != nullptr) {
            object->SetShowTracker(false);
        }
    }
}

// The objects have been moved by now, so no position is written. The trackers that the constructor
// hid come back, and the views redraw the selection at its new place.
void CMoveAction::Do() {
    CSelectionSwapAction::Do();
    for (CDrawObj* object : Objects()) {
        if (object != nullptr) {
            object->SetShowTracker(true);
        }
    }
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Objects, Objects());
}

void CMoveAction::Write(CDrawObj& object, const platform::Rect& position) {
    object.MoveTo(position, &GetView());
}

CSizeAction::CSizeAction(EditView& view, CDrawObj& object, int handle, QPoint start)
    : CMAction(view, 61453), m_object(object), m_handle(handle), m_point(start) {}

void CSizeAction::Undo() {
    CMAction::Undo();
    Swap();
}

void CSizeAction::Redo() {
    CMAction::Redo();
    Swap();
}

// One point is enough for both directions. If a handle was dragged from (10, 10) to (25, 18),
// m_point starts as (10, 10); Undo moves the handle there and keeps (25, 18), and Redo exchanges
// them again. The views are updated before and after, to cover the old outline as well as the new
// one.
void CSizeAction::Swap() {
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, &m_object);
    const QPoint current = m_object.GetHandle(m_handle);
    m_object.MoveHandleTo(m_handle, m_point, false, &GetView());
    m_point = current;
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Object, &m_object);
}

CMoveSingleAction::CMoveSingleAction(EditView& view, const ObjectRefs& selection)
    : CSelectionSwapAction(view, 61479, selection) {
    KeepValues();
}

CMoveOneStepAction::CMoveOneStepAction(EditView& view, CDrawObj& object, bool forward)
    : CMAction(view, 61464), m_object(object), m_forward(forward) {}

void CMoveOneStepAction::Do() {
    CMAction::Do();
    Step(m_forward);
    Finish();
}

void CMoveOneStepAction::Undo() {
    CMAction::Undo();
    Step(!m_forward);
}

void CMoveOneStepAction::Redo() {
    CMAction::Redo();
    Step(m_forward);
}

void CMoveOneStepAction::Step(bool forward) {
    CDrawDoc& document = GetDocument();
    const int index = document.IndexOf(&m_object);
    const auto last = static_cast<int>(document.GetObjects().size()) - 1;
    if (index < 0 || (forward && index == last) || (!forward && index == 0)) {
        return;
    }
    // The guard above keeps index - 1 from falling below zero before the cast, and index + 1 from
    // passing the last object. An object at index 2 of five goes to 3 or to 1.
    document.MoveObject(&m_object, static_cast<std::size_t>(forward ? index + 1 : index - 1));
    GetView().InvalObj(m_object);
}

// The neighbour above is looked up now, because after the move it can no longer be found from the
// object's position.
CMoveStepsAction::CMoveStepsAction(EditView& view, CDrawObj& object, bool toFront)
    : CMAction(view, 61464),
      m_object(object),
      m_toFront(toFront),
      m_successor(GetDocument().FindObjectAfter(&object)) {}

void CMoveStepsAction::Do() {
    CMAction::Do();
    Move();
    Finish();
}

void CMoveStepsAction::Undo() {
    CMAction::Undo();
    CDrawDoc& document = GetDocument();
    std::unique_ptr<CDrawObj> removed = document.Remove(&m_object);
    // Looked up after the removal, so the index fits the shortened list. If B of A B C D went to
    // the front, the list is A C D B; without B, its successor C is at 1, and inserting there
    // gives A B C D again. With no successor in the list, the object goes on top.
    const int successor = document.IndexOf(m_successor);
    const std::size_t index =
        successor < 0 ? document.GetObjects().size() : static_cast<std::size_t>(successor);
    document.Insert(std::move(removed), index);
    GetView().InvalObj(m_object);
}

void CMoveStepsAction::Redo() {
    CMAction::Redo();
    Move();
}

void CMoveStepsAction::Move() {
    CDrawDoc& document = GetDocument();
    // The end of the list is the top of the stack and index 0 the bottom.
    document.MoveObject(&m_object, m_toFront ? document.GetObjects().size() : 0);
    GetView().InvalObj(m_object);
}

// The indexes are those of the list before anything is taken out, so the list must not change
// between making this edit and Do. The selection may be in another order than the stack; sorting
// by index prepares the ascending order that Undo relies on.
CDeleteAction::CDeleteAction(EditView& view, int type, const ObjectRefs& selection,
                             bool includeRanges)
    : CMAction(view, type) {
    std::vector<std::pair<int, CDrawObj*>> placed;
    for (CDrawObj* object : selection) {
        const int index = GetDocument().IndexOf(object);
        if (index >= 0 && (includeRanges || !object->IsRangeObject())) {
            placed.emplace_back(index, object);
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, object] : placed) {
        m_deleted.push_back({HeldObject(object), static_cast<std::size_t>(index)});
    }
}

void CDeleteAction::Do() {
    CMAction::Do();
    Apply();
    Finish();
}

void CDeleteAction::Apply() {
    for (Deleted& deleted : m_deleted) {
        deleted.object.Unlist(GetDocument());
    }
    const ObjectRefs objects = GetObjects();
    // The pointers are still good here, since each HeldObject took over its object when it was
    // unlisted.
    GetView().OnUpdateObjects(nullptr, UpdateHint::Removed, &objects);
}

void CDeleteAction::Undo() {
    CMAction::Undo();
    // In ascending order of their old places, each lands where it was.
    for (Deleted& deleted : m_deleted) {
        // With B and D taken from A B C D E, A C E is left: B goes in at 1, then D at 3, which
        // restores the list. Starting with D would put it behind E.
        deleted.object.Insert(GetDocument(), deleted.index);
        GetView().Select(deleted.object.get(), true);
    }
    const ObjectRefs objects = GetObjects();
    GetView().OnUpdateObjects(nullptr, UpdateHint::Objects, &objects);
}

void CDeleteAction::Redo() {
    CMAction::Redo();
    Apply();
}

ObjectRefs CDeleteAction::GetObjects() const {
    ObjectRefs objects;
    for (const Deleted& deleted : m_deleted) {
        objects.push_back(deleted.object.get());
    }
    return objects;
}

CPasteAction::CPasteAction(EditView& view, int type, std::shared_ptr<const QMimeData> data)
    : CMAction(view, type), m_data(std::move(data)) {}

void CPasteAction::Do() {
    CMAction::Do();
    EditView& view = GetView();
    view.OnUpdateObjects(nullptr, UpdateHint::Objects, nullptr);
    // Cleared before anything is pasted, so that the selection passed to the views below holds the
    // new objects and not the earlier ones.
    view.ClearSelection();
    if (m_data && m_data->hasFormat(CSketchkitApp::instance().GetNativeFormat())) {
        // A paste count of 0 gives an offset of 10, 1 gives 20 and 2 gives 30. The embedded object
        // in the other branch is not shifted.
        const int offset = kOffsetStep + kOffsetStep * view.GetPasteCount();
        for (std::unique_ptr<CDrawObj>& object : view.PasteNative(*m_data)) {
            object->Offset(offset, -offset);
            hold(view, std::move(object));
        }
    } else if (m_data) {
        if (std::unique_ptr<CDrawObj> embedded = view.PasteEmbedded(*m_data)) {
            hold(view, std::move(embedded));
        }
    }
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Objects, view.GetSelection());
    view.SetPasteCount(view.GetPasteCount() + 1);
}

void CPasteAction::hold(EditView& view, std::unique_ptr<CDrawObj> object) {
    HeldObject& held = m_objects.emplace_back(std::move(object));
    held.List(GetDocument(), GetPageIndex(), GetAttachIndex());
    view.Select(held.get(), true);
}

void CPasteAction::Undo() {
    CMAction::Undo();
    const ObjectRefs pasted = Pasted();
    GetView().OnUpdateObjects(nullptr, UpdateHint::Removed, &pasted);
    for (HeldObject& object : m_objects) {
        object.Unlist(GetDocument());
    }
    // Gives the offset step back: after two pastes and one undo the count is 1, so the next paste
    // is shifted by 20 again.
    GetView().SetPasteCount(GetView().GetPasteCount() - 1);
}

void CPasteAction::Redo() {
    CMAction::Redo();
    GetView().OnUpdateObjects(nullptr, UpdateHint::Objects, nullptr);
    for (HeldObject& object : m_objects) {
        // Insert leaves each object on the page that List gave it at the first paste. Taking the
        // list's current size each time appends the objects in their original order.
        object.Insert(GetDocument(), GetDocument().GetObjects().size());
    }
    GetDocument().UpdateAllViews(nullptr, UpdateHint::Objects, Pasted());
    GetView().SetPasteCount(GetView().GetPasteCount() + 1);
}

ObjectRefs CPasteAction::Pasted() const {
    ObjectRefs objects;
    for (const HeldObject& object : m_objects) {
        objects.push_back(object.get());
    }
    return objects;
}

CFontAction::CFontAction(EditView& view, const ObjectRefs& selection)
    : CSelectionSwapAction(view, 61472, selection) {
    KeepValues();
}

std::pair<CharFormat, platform::Rect> CFontAction::Read(const CDrawObj& object) const {
    return {object.GetCharFormat(), object.GetRect()};
}

void CFontAction::Write(CDrawObj& object, const std::pair<CharFormat, platform::Rect>& value) {
    object.SetCharFormat(value.first, &GetView());
    // Follows the format, because setting that may change the object's size; the stored rectangle
    // has the last word.
    object.MoveTo(value.second, &GetView());
}

CLineSizeAction::CLineSizeAction(EditView& view, const ObjectRefs& selection)
    : CSelectionSwapAction(view, 61470, selection) {
    KeepValues();
}

CLineStyleAction::CLineStyleAction(EditView& view, const ObjectRefs& selection)
    : CSelectionSwapAction(view, 61471, selection) {
    KeepValues();
}

namespace {

bool isColourType(int type) {
    return type == CColorAction::kLineColor || type == CColorAction::kFillColor ||
           type == CColorAction::kTextColor || type == CColorAction::kObjectColor;
}

}  // namespace

// A type that is none of the four colour types gets an empty selection, so undo and redo then
// change no object.
CColorAction::CColorAction(EditView& view, int type, const ObjectRefs& selection)
    : CSelectionSwapAction(view, type, isColourType(type) ? selection : ObjectRefs{}) {
    KeepValues();
}

std::array<QRgb, 3> CColorAction::Read(const CDrawObj& object) const {
    return {object.GetLineColor(), object.GetFillColor(), object.GetTextColor()};
}

// Read keeps all three colours, but only those the type covers are written back. An edit of type
// kLineColor therefore leaves the fill and text colours as they are at that moment.
void CColorAction::Write(CDrawObj& object, const std::array<QRgb, 3>& colours) {
    const int type = GetType();
    if (type == kLineColor || type == kObjectColor) {
        object.SetLineColor(colours[0]);
    }
    if (type == kFillColor || type == kObjectColor) {
        object.SetFillColor(colours[1]);
    }
    if (type == kTextColor || type == kObjectColor) {
        object.SetTextColor(colours[2]);
    }
}

CArrowAction::CArrowAction(EditView& view, int type, const ObjectRefs& selection)
    : CSelectionSwapAction(view, type, selection) {
    // Read asks for the cap by GetType(), which works here because the base class already holds
    // the type.
    KeepValues();
}

}  // namespace sketchkit
