/*
 * Carries an edit from its start to the undo list. PendingAction owns the action in progress: it
 * runs Do, lets the action finish or undoes it, and passes a finished one to HandOver, which gives
 * it to the undo manager if it registers. CMAction ties an action to a view and the page it was
 * made on.
 */
#include "drawing/undo/Action.h"

#include "drawing/clipboard/SketchkitApp.h"
#include "drawing/document/EditView.h"
#include "drawing/undo/UndoManager.h"

namespace sketchkit {
namespace {

// Type 0 gives an empty name. A type without a text shows its number, so 99 would read ACT:99.
QString actionName(int type) {
    if (type == 0) {
        return {};
    }
    const QString text = ActionText(type);
    return text.isEmpty() ? u"ACT:%1"_qs.arg(type) : text;
}

}  // namespace

CAction::CAction(const void* target, int type, bool registerOnFinish)
    : m_target(target),
      m_registerOnFinish(registerOnFinish),
      m_type(type),
      m_name(actionName(type)) {}

CAction::~CAction() = default;

void CAction::Do() {}

void CAction::Undo() {
    m_undone = true;
}

void CAction::Redo() {
    m_undone = false;
}

void CAction::Finish() {
    m_finished = true;
}

void HandOver(std::unique_ptr<CAction> action) {
    if (action && action->RegistersOnFinish()) {
        // Read before the move, since arguments may be evaluated in any order and the pointer
        // could already be empty.
        const void* target = action->GetTarget();
        CSketchkitApp::instance().GetUndoManager().AddAction(target, std::move(action));
    }
}

CMAction::CMAction(EditView& view, int type)
    : CAction(view.GetActionTarget(), type, true),
      m_view(view),
      m_nPage(view.GetPageIndex()),
      m_nAttach(view.GetAttachIndex()) {}

CDrawDoc& CMAction::GetDocument() const {
    CDrawDoc* document = m_view.GetDocument();
    Q_ASSERT(document != nullptr);
    return *document;
}

void CMAction::Undo() {
    CAction::Undo();
    m_view.TakeFocus();
}

void CMAction::Redo() {
    CAction::Redo();
    m_view.TakeFocus();
}

PendingAction::~PendingAction() = default;

// Finishes the previous action first, so its step is registered before the new one runs. An action
// that is complete after Do is handed over at once and leaves nothing pending.
void PendingAction::Start(std::unique_ptr<CAction> action) {
    Finish();
    m_action = std::move(action);
    if (m_action) {
        m_action->Do();
        handOverWhenFinished();
    }
}

void PendingAction::Finish() {
    if (m_action) {
        m_action->Finish();
        handOverWhenFinished();
    }
}

// The action is undone and destroyed without reaching the undo manager, so it leaves no step to
// redo.
void PendingAction::Cancel() {
    if (m_action) {
        m_action->Undo();
        m_action.reset();
    }
}

// Needs a non-null m_action, and leaves it null after a hand-over.
void PendingAction::handOverWhenFinished() {
    if (m_action->IsFinished()) {
        HandOver(std::move(m_action));
    }
}

}  // namespace sketchkit
