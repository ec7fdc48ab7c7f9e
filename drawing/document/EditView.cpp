/*
 * Holds the selection of an editing view and its pending undoable edit, and hands mouse events to
 * the current drawing tool. That tool is found through CSketchkit's static state, which the views
 * share, so several methods act on the view the tool is active in and fall back to this one. An
 * edit begins with StartAction and runs until it is finished or cancelled; meanwhile
 * CanAddNewAction, CanUndo and CanRedo answer false. Finishing can also embed, which turns the
 * page's loose objects into cells as an action of its own. The selection holds plain pointers to
 * objects the document owns, so an object must leave it before it is destroyed.
 */
#include "drawing/document/EditView.h"

#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/tools/PasteTool.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/undo/CanvasActions.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <utility>

namespace sketchkit {
namespace {

// Edits that stay open while more of the same follows: arrow-key moves and
// style changes of the selection. The next press in the view ends them.
constexpr int kLeftOpenTypes[] = {
    61479,                       // arrow-key moves
    61465, 61466,                // arrow caps
    61467, 61468, 61469, 61480,  // colours
    61470, 61471, 61472,         // line width and style, font
};

bool isLeftOpen(const CAction& action) {
    return std::find(std::begin(kLeftOpenTypes), std::end(kLeftOpenTypes), action.GetType()) !=
           std::end(kLeftOpenTypes);
}

// Select asks this for each object it would add, so while the parameter is 0 a selection can still
// be cleared but not grow.
bool objectsMayBeSelected() {
    return GetDrawParameters(DrawEnabledEmbed) != 0;
}

CUndoManager& undoManager() {
    return CSketchkitApp::instance().GetUndoManager();
}

// Hands an event of `view` to the current tool while it accepts the view.
template <typename Event>
void toCurrentTool(const EditView& view, Event event) {
    // The tool is looked up anew for each event, because handling the previous one may have
    // changed the current shape. With no tool, or one that refuses the view, the event is dropped.
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    if (tool != nullptr && tool->Accepts(view)) {
        event(*tool);
    }
}

}  // namespace

EditView::~EditView() {
    // By now the derived part of the view is gone, but m_selection and m_pending still exist,
    // since members are destroyed after this body.
    ForgetView(*this);
}

DrawObjPropTag EditView::GetDrawObjProp() const {
    const CDrawDoc* document = GetDocument();
    return document != nullptr ? document->GetDrawObjProp() : DrawObjPropTag{};
}

std::vector<std::unique_ptr<CDrawObj>> EditView::PasteNative(const QMimeData& /*data*/) {
    return {};
}

std::unique_ptr<CDrawObj> EditView::PasteEmbedded(const QMimeData& /*data*/) {
    return nullptr;
}

void EditView::ModifyCanvasSize(QPoint /*anchor*/, QSize /*change*/) {}

void EditView::OnNotifyDrawShapeChange(int /*oldShape*/, int /*newShape*/) {}

void EditView::OnNotifyColorChange(QRgb /*colour*/) {}

void EditView::OnNotifyColorEdit(QRgb /*colour*/) {}

int EditView::GetCursorDirection(QPoint /*cell*/) {
    return 0;
}

void EditView::GetSelectedColor(std::vector<std::uint32_t>& colours, bool fill) {
    // The drawing colour is only a fallback: colours the caller has already gathered stay as they
    // are.
    if (fill && colours.empty() && GetDocument() != nullptr) {
        colours.push_back(GetDrawObjProp().colour);
    }
}

void EditView::GetSelectedColorIndex(std::vector<std::uint32_t>& indexes, bool fill) {
    CDrawDoc* document = GetDocument();
    if (fill && indexes.empty() && document != nullptr) {
        // The lookup depends on the page type, so the index holds for the canvas this view shows
        // and should not be carried to another.
        indexes.push_back(document->GetColorIndex(
            document->GetPageType(GetPageIndex(), GetAttachIndex()), GetDrawObjProp().colour));
    }
}

std::vector<std::uint32_t> EditView::GetFuncLineColor() const {
    CDrawDoc* document = GetDocument();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return {};
    }
    std::list<std::uint32_t> colours;
    machine->GetFuncLineColor(colours);
    return {colours.begin(), colours.end()};
}

void EditView::MoveRangeObject(const platform::Rect& cells) {
    CDrawDoc* document = GetDocument();
    CDrawObj* range =
        document != nullptr ? document->GetRangeObject(GetPageIndex(), GetAttachIndex()) : nullptr;
    if (range != nullptr) {
        // A rectangle dragged leftwards or upwards arrives with its sides swapped, so it is
        // normalised before being clipped to the canvas: left 12 and right 5 become left 5 and
        // right 12.
        range->MoveTo(cells.normalized().intersected(document->GetCanvasRect(GetPageIndex())),
                      this);
    }
}

void EditView::StartFloatingPaste(const QImage& /*bitmap*/, QPoint /*hotSpot*/) {}

bool EditView::GetSymmetryRect(platform::Rect& cells) const {
    QPoint topLeft(cells.left, cells.top);
    QPoint bottomRight(cells.right, cells.bottom);
    // Both corners are mirrored as copies, so `cells` is unchanged when either has no mirror
    // point.
    if (!GetSymmetryPoint(topLeft) || !GetSymmetryPoint(bottomRight)) {
        return false;
    }
    // The mirror leaves left right of right, as the mirrored object has it.
    cells.left = topLeft.x();
    // Top and bottom keep their values. If the mirror takes x to 19 - x, left 2 and right 5 become
    // left 17 and right 14, so a caller that needs ordered sides must normalise.
    cells.right = bottomRight.x();
    return true;
}

// A null object with `add` false just clears the selection. An object already selected is not
// added again, which keeps the list free of duplicates.
void EditView::Select(CDrawObj* object, bool add) {
    if (!add) {
        ClearSelection();
    }
    if (object != nullptr && !IsSelected(object) && objectsMayBeSelected()) {
        m_selection.push_back(object);
        InvalObj(*object);
    }
}

void EditView::Deselect(CDrawObj* object) {
    if (IsSelected(object)) {
        // The redraw is requested while the object still counts as selected; Remove on its own
        // requests none.
        InvalObj(*object);
        Remove(object);
    }
}

bool EditView::IsSelected(const CDrawObj* object) const {
    return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

void EditView::Remove(const CDrawObj* object) {
    // Compares pointer values and never looks into the object.
    std::erase(m_selection, object);
}

void EditView::ClearSelection() {
    // The list is emptied before the loop, so InvalObj already finds nothing selected, and a
    // change to m_selection meanwhile cannot disturb the iteration.
    for (const CDrawObj* object : std::exchange(m_selection, {})) {
        InvalObj(*object);
    }
}

void EditView::SelectWithinRect(const QRect& client, bool add) {
    if (!add) {
        Select(nullptr, false);
    }
    const CDrawDoc* document = GetDocument();
    if (document == nullptr) {
        return;
    }
    const QPoint topLeft = ClientToDoc(client.topLeft());
    // QRect's bottomRight is the last pixel inside, so one is added to reach the outer edge: a
    // rectangle at x 10 with width 20 gives 29, then 30.
    const QPoint bottomRight = ClientToDoc(client.bottomRight() + QPoint(1, 1));
    const platform::Rect cells{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
    for (const auto& object : document->GetObjects()) {
        if (object->IsInside(cells)) {
            Select(object.get(), true);
        }
    }
}

void EditView::CloneSelection() {
    CDrawDoc* document = GetDocument();
    if (document == nullptr) {
        return;
    }
    for (const CDrawObj* object : ObjectRefs(m_selection)) {
        object->CloneInto(*document);
    }
}

void EditView::OnZoomIn(float /*step*/, bool /*setCross*/) {}

void EditView::OnZoomOut(float /*step*/, bool /*setCross*/) {}

void EditView::StartAction(std::unique_ptr<CAction> action) {
    m_pending.Start(std::move(action));
}

bool EditView::ActionRuning() const {
    // An action that has finished may still sit in m_pending, so a non-null pointer alone does not
    // mean an edit is running.
    return m_pending.get() != nullptr && !m_pending.get()->IsFinished();
}

bool EditView::CanAddNewAction() const {
    return !ActionRuning();
}

// The order matters: the running edit is closed first, because embedding starts an action of its
// own, and the views are updated last so that they show the embedded cells. With no edit running,
// neither embedding nor update takes place.
bool EditView::ActionFinish(bool update, bool embedObjects) {
    if (!ActionRuning()) {
        return false;
    }
    m_pending.Finish();
    if (embedObjects) {
        OnEmbedObjects();
    }
    if (update) {
        if (CDrawDoc* document = GetDocument()) {
            document->UpdateAllViews(this, UpdateHint::Redraw);
        }
    }
    return true;
}

// Without its document the view has nothing to undo the edit in.
void EditView::ActionCancel() {
    if (GetDocument() == nullptr) {
        m_pending.Discard();
        return;
    }
    m_pending.Cancel();
}

void EditView::OnEmbedObjects() {
    if (CSketchkit* tool = FindTool(CSketchkit::CurrentShape())) {
        // The tool finishes first, as that may leave another object on the page, and the count
        // below has to include it.
        tool->FinishAction(tool->GetActiveView() != nullptr ? *tool->GetActiveView() : *this);
    }
    const CDrawDoc* document = GetDocument();
    if (document == nullptr ||
        document->GetPageObjectsCount(GetPageIndex(), GetAttachIndex()) == 0) {
        // Stopping here keeps an embed action without any objects from being started.
        return;
    }
    StartAction(std::make_unique<CEmbedAction>(*this, kPairedActionType));
    // Passing false for embedObjects keeps ActionFinish from calling back into this method without
    // end.
    ActionFinish(true, false);
}

void EditView::EditUndo(int count) {
    undoManager().Undo(GetActionTarget(), count);
}

void EditView::EditRedo(int count) {
    undoManager().Redo(GetActionTarget(), count);
}

bool EditView::CanUndo() const {
    // EditUndo does not look for a running edit itself, so callers should ask here first.
    return !ActionRuning() && undoManager().CanUndo(GetActionTarget(), 1);
}

bool EditView::UndoReaches(int count, int type) const {
    const CActionManager* manager = undoManager().GetActionManager(GetActionTarget());
    if (manager == nullptr) {
        return false;
    }
    for (int index = 0; index < count; ++index) {
        // List 0 holds the actions to undo and list 1 those to redo. A count of 3 looks at indexes
        // 0, 1 and 2; a count of 0 finds nothing.
        if (manager->GetActionType(0, index) == type) {
            return true;
        }
    }
    return false;
}

bool EditView::CanRedo() const {
    return !ActionRuning() && undoManager().CanRedo(GetActionTarget(), 1);
}

void EditView::GetUndoActionList(QStringList& names) const {
    // Without a manager for the target, `names` is left as it came in.
    if (const CActionManager* manager = undoManager().GetActionManager(GetActionTarget())) {
        manager->GetActionNames(0, names);
    }
}

void EditView::GetRedoActionList(QStringList& names) const {
    if (const CActionManager* manager = undoManager().GetActionManager(GetActionTarget())) {
        manager->GetActionNames(1, names);
    }
}

void EditView::RemoveAllAction() {
    undoManager().RemoveAllActions(GetDocument());
}

void EditView::RemoveLastAction() {
    undoManager().RemoveLastAction(GetDocument());
}

void EditView::SetSketchkit(int shape, bool keepTool, bool hideRange, bool embed) {
    // hideRange is not compared, so choosing the same tool with the same settings leaves the range
    // shown or hidden as it was.
    if (shape == CSketchkit::CurrentShape() && keepTool == CSketchkit::KeepTool() &&
        embed == CSketchkit::EmbedNewObjects()) {
        return;
    }
    // Giving back the tool from before a paste would undo the choice made.
    if (auto* paste = dynamic_cast<CPasteTool*>(FindTool(CSketchkit::CurrentShape()))) {
        paste->Abandon(paste->GetActiveView() != nullptr ? *paste->GetActiveView() : *this);
    }
    // This must come before SetCurrentShape: EditCancel finds the tool by the current shape and
    // would otherwise cancel the new tool instead of the old one.
    EditCancel(false);
    CSketchkit::SetCurrentShape(shape);
    CSketchkit::SetKeepTool(keepTool);
    CSketchkit::SetEmbedNewObjects(embed);
    CDrawDoc* document = GetDocument();
    CDrawObj* range =
        document != nullptr ? document->GetRangeObject(GetPageIndex(), GetAttachIndex()) : nullptr;
    if (range == nullptr) {
        return;
    }
    // Equality means the range is in the wrong state: shown while it should hide, or hidden while
    // it should show. Otherwise no redraw is needed.
    if (range->IsShown() == hideRange) {
        range->SetShown(!hideRange);
        InvalObj(*range);
    }
    if (hideRange && GetDrawParameters(DrawDeleteOnHide) != 0) {
        // `range` must not be used after this. `document` cannot be null here, since the range
        // came from it.
        document->RemoveRangeObj(GetPageIndex(), GetAttachIndex());
    }
}

void EditView::EditCancel(bool removeRange) {
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    if (tool == nullptr) {
        return;
    }
    EditView& view = tool->GetActiveView() != nullptr ? *tool->GetActiveView() : *this;
    // The range goes only if the tool reports that it cancelled nothing, so one call does not both
    // cancel an edit and remove the range.
    if (!tool->CancelAction(view, true) && removeRange) {
        if (CDrawDoc* document = GetDocument()) {
            document->RemoveRangeObj(GetPageIndex(), GetAttachIndex());
        }
    }
}

void EditView::OnCancelEdit() {
    EditCancel(false);
    // The shape is set directly rather than through SetSketchkit, so the keep-tool and embed
    // settings and the range's visibility stay as they are.
    CSketchkit::SetCurrentShape(kShapeSelect);
}

bool EditView::CanEditProperties() {
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    return tool != nullptr && tool->CanEditProperties(*this);
}

void EditView::OnEditProperties() {
    const CDrawDoc* document = GetDocument();
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    if (document != nullptr && document->GetEnabledDraw() && tool != nullptr) {
        tool->OnEditProperties(*this);
    }
}

void EditView::DoEditProperties() {
    if (CanEditProperties()) {
        // CanEditProperties has already required a tool, so the lookup is used without a null
        // check.
        FindTool(CSketchkit::CurrentShape())->OnEditProperties(*this);
    }
}

void EditView::GetDrawSize(QSize& size) {
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    // The tool's answer comes first, then a size the caller passed in, then the range. The range
    // counts only if `size` is exactly 0 by 0; a default QSize is -1 by -1 and would end here.
    if (tool == nullptr || tool->GetDrawSize(*this, size) || size != QSize(0, 0)) {
        return;
    }
    const CDrawDoc* document = GetDocument();
    const CDrawObj* range =
        document != nullptr ? document->GetRangeObject(GetPageIndex(), GetAttachIndex()) : nullptr;
    if (range != nullptr && range->IsShown()) {
        const platform::Rect cells = range->GetRect();
        // Right and bottom are taken as exclusive: left 3 and right 10 give a width of 7.
        size = QSize(cells.right - cells.left, cells.bottom - cells.top);
    }
}

void EditView::MoveSelection(int key) {
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    if (tool != nullptr && !m_selection.empty()) {
        tool->MoveSelection(*this, key);
    }
}

void EditView::CancelOwnEdit() {
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    // Unlike EditCancel, this leaves an edit alone when the tool is active in another view.
    if (tool != nullptr && tool->GetActiveView() == this) {
        tool->CancelAction(*this, true);
    }
}

bool EditView::CanCancel() {
    CSketchkit* tool = FindTool(CSketchkit::CurrentShape());
    if (tool == nullptr) {
        return false;
    }
    // Chooses the view as EditCancel does, so the answer concerns the edit that call would cancel.
    return tool->CanCancel(tool->GetActiveView() != nullptr ? *tool->GetActiveView() : *this);
}

void EditView::OnToolLButtonDown(unsigned flags, QPoint client) {
    TakeFocus();
    if (ActionRuning() && isLeftOpen(*m_pending.get())) {
        // Ended before the tool sees the press, so that the tool can start an edit of its own.
        // Finishing m_pending directly skips the embedding and view update that ActionFinish can
        // add.
        m_pending.Finish();
    }
    toCurrentTool(*this, [&](CSketchkit& tool) { tool.OnLButtonDown(*this, flags, client); });
}

void EditView::OnToolLButtonUp(unsigned flags, QPoint client) {
    toCurrentTool(*this, [&](CSketchkit& tool) { tool.OnLButtonUp(*this, flags, client); });
}

void EditView::OnToolLButtonDblClk(unsigned flags, QPoint client) {
    TakeFocus();
    toCurrentTool(*this, [&](CSketchkit& tool) { tool.OnLButtonDblClk(*this, flags, client); });
}

void EditView::OnToolRButtonDown(unsigned flags, QPoint client) {
    TakeFocus();
    // A right press only sets the tool's scroll anchor and does not end an edit left open.
    toCurrentTool(*this, [&](CSketchkit& tool) { tool.SetScrollAnchor(*this, flags, client); });
}

void EditView::OnToolMouseMove(unsigned flags, QPoint client) {
    toCurrentTool(*this, [&](CSketchkit& tool) { tool.OnMouseMove(*this, flags, client); });
}

void EditView::OnToolCancel(QPoint client) {
    // Accepts is not asked here, so a cancel reaches the tool even in a view whose mouse events it
    // refuses.
    if (CSketchkit* tool = FindTool(CSketchkit::CurrentShape())) {
        tool->OnCancel(*this, client);
    }
}

}  // namespace sketchkit
