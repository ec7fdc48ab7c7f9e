/*
 * Keeps a separate undo and redo history for each registered target. CUndoManager finds the
 * CActionManager of a target and passes the call on; a target that is null or not registered is
 * ignored. Within a history, the back of each list is the action to undo or redo next: undoing
 * moves it from the undo list to the redo list, and redoing moves it back. A new action empties
 * the redo list, and adding, undoing and redoing end by notifying the target's callback.
 */
#include "drawing/undo/UndoManager.h"

#include "drawing/undo/Action.h"
#include "settings/groups/MainSettings.h"

#include <algorithm>

namespace sketchkit {
namespace {

// A depth of 0 or below sets no limit: nothing the user did is dropped.
bool atDepth(std::size_t length, int depth) {
    return depth > 0 && length >= static_cast<std::size_t>(depth);
}

}  // namespace

CActionManager::CActionManager(const CUndoManager& owner, const void* target,
                               UndoNotifyCallback callback, int depth)
    : m_owner(owner), m_target(target), m_callback(std::move(callback)), m_depth(depth) {}

CActionManager::~CActionManager() = default;

// A null action still finishes the open one and sends the notification, but it adds nothing and
// leaves the redo list alone.
void CActionManager::AddAction(std::unique_ptr<CAction> action) {
    if (!m_undo.empty() && !m_undo.back()->IsFinished()) {
        m_undo.back()->Finish();
    }
    if (action) {
        ClearQueue(m_redo, m_redo.size());
        if (!m_undo.empty() && atDepth(m_undo.size(), m_depth)) {
            m_undo.pop_front();
            // The mark is compared with the length of the undo list, and dropping the oldest
            // action shifts what each length stands for. No length equals -1, so the callback is
            // told of a difference as long as this value stays.
            m_cleanMark = -1;
        }
        m_undo.push_back(std::move(action));
    }
    Notify(UndoNotifyInfo::Message::Do, 1);
}

void CActionManager::Undo(int count) {
    for (int undone = 0; undone < count && !m_undo.empty(); ++undone) {
        CAction& action = *m_undo.back();
        if (action.GetType() == kPairedActionType && count == 1) {
            // Cancels this pass's increment, so a single undo goes on to the action below the
            // paired one. With A and then a paired P on the list, Undo(1) takes back P and then A.
            // A larger count treats P as a step of its own.
            --undone;
        }
        if (!action.IsFinished()) {
            // An action may still be open for further changes, such as a run of arrow-key moves;
            // it is closed before it is reversed.
            action.Finish();
        }
        action.Undo();
        m_redo.push_back(std::move(m_undo.back()));
        m_undo.pop_back();
    }
    Notify(UndoNotifyInfo::Message::Undo, count);
}

bool CActionManager::CanUndo(int count) const {
    // The comparison copes with mixed signs: a negative count is less than any size and is not
    // turned into a huge unsigned number.
    return std::cmp_greater_equal(m_undo.size(), count);
}

void CActionManager::Redo(int count) {
    for (int redone = 0; redone < count && !m_redo.empty(); ++redone) {
        m_redo.back()->Redo();
        m_undo.push_back(std::move(m_redo.back()));
        m_redo.pop_back();
        // The mirror of the test in Undo, made on the action that comes next: after A is redone, a
        // paired P waiting behind it is redone in the same call.
        if (!m_redo.empty() && m_redo.back()->GetType() == kPairedActionType && count == 1) {
            --redone;
        }
    }
    Notify(UndoNotifyInfo::Message::Redo, count);
}

bool CActionManager::CanRedo(int count) const {
    return std::cmp_greater_equal(m_redo.size(), count);
}

void CActionManager::RemoveAll() {
    ClearQueue(m_undo, m_undo.size());
    ClearQueue(m_redo, m_redo.size());
}

void CActionManager::SetDepth(int depth) {
    if (depth > 0) {
        const auto limit = static_cast<std::size_t>(depth);
        // Trims from the front, the far end from the next undo. With 7 actions and a depth of 5,
        // the 2 oldest go; in the redo list it is those that would be redone last.
        ClearQueue(m_undo, m_undo.size() > limit ? m_undo.size() - limit : 0);
        ClearQueue(m_redo, m_redo.size() > limit ? m_redo.size() - limit : 0);
        if (m_cleanMark >= depth) {
            m_cleanMark = -1;
        }
    }
    m_depth = depth;
}

// Drops the action without undoing it, so its effect on the document stays, and sends no
// notification.
void CActionManager::RemoveLastAction() {
    if (!m_undo.empty()) {
        m_undo.pop_back();
    }
}

void CActionManager::RemoveObjectActions(const CDrawObj* object) {
    const auto found = std::find_if(m_undo.begin(), m_undo.end(), [object](const auto& action) {
        return action->GetObject() == object;
    });
    if (found != m_undo.end()) {
        m_undo.erase(found);
    }
}

int CActionManager::GetActionCount(int which) const {
    return static_cast<int>(queue(which).size());
}

QString CActionManager::GetActionName(int which, int index) const {
    const Queue& actions = queue(which);
    if (index < 0 || std::cmp_greater_equal(index, actions.size())) {
        return {};
    }
    // Index 0 is the action next in turn, at the back of the list. Of four actions, index 1 is
    // element 4 - 1 - 1 = 2.
    return actions[actions.size() - 1 - static_cast<std::size_t>(index)]->GetName();
}

int CActionManager::GetActionType(int which, int index) const {
    const Queue& actions = queue(which);
    if (index < 0 || std::cmp_greater_equal(index, actions.size())) {
        return 0;
    }
    return actions[actions.size() - 1 - static_cast<std::size_t>(index)]->GetType();
}

void CActionManager::GetActionNames(int which, QStringList& names) const {
    const Queue& actions = queue(which);
    for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
        names.append((*action)->GetName());
    }
}

// Erases from the front; `count` must not exceed the length of the queue.
void CActionManager::ClearQueue(Queue& queue, std::size_t count) {
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
}

void CActionManager::Notify(UndoNotifyInfo::Message message, int count) const {
    if (m_callback) {
        // `count` is the number asked for, which can differ from the number of actions moved when
        // a list runs out or a paired action adds a step.
        m_callback({&m_owner, message, count, std::cmp_not_equal(m_undo.size(), m_cleanMark)});
    }
}

CUndoManager::CUndoManager() = default;

CUndoManager::~CUndoManager() = default;

void CUndoManager::Register(const void* target, UndoNotifyCallback callback) {
    if (target == nullptr) {
        return;
    }
    const int depth = GetMainParameters(MainUndoNumber);
    // Registering a target again keeps its history and replaces only the callback and the depth,
    // which may trim the lists at once.
    if (CActionManager* manager = GetActionManager(target)) {
        manager->SetCallback(std::move(callback));
        manager->SetDepth(depth);
        return;
    }
    // Held through unique_ptr, so a manager's address stays the same when the vector grows.
    m_managers.push_back(
        std::make_unique<CActionManager>(*this, target, std::move(callback), depth));
}

// Destroys the target's whole history, along with the drawing objects that its actions own at that
// time.
void CUndoManager::Unregister(const void* target) {
    std::erase_if(m_managers,
                  [target](const auto& manager) { return manager->GetTarget() == target; });
}

void CUndoManager::AddAction(const void* target, std::unique_ptr<CAction> action) {
    if (CActionManager* manager = GetActionManager(target)) {
        manager->AddAction(std::move(action));
    }
}

void CUndoManager::Undo(const void* target, int count) {
    if (CActionManager* manager = GetActionManager(target)) {
        manager->Undo(count);
    }
}

bool CUndoManager::CanUndo(const void* target, int count) const {
    const CActionManager* manager = GetActionManager(target);
    return manager != nullptr && manager->CanUndo(count);
}

void CUndoManager::Redo(const void* target, int count) {
    if (CActionManager* manager = GetActionManager(target)) {
        manager->Redo(count);
    }
}

bool CUndoManager::CanRedo(const void* target, int count) const {
    const CActionManager* manager = GetActionManager(target);
    return manager != nullptr && manager->CanRedo(count);
}

CActionManager* CUndoManager::GetActionManager(const void* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(m_managers.begin(), m_managers.end(),
                                    [target](const auto& m) { return m->GetTarget() == target; });
    return found == m_managers.end() ? nullptr : found->get();
}

void CUndoManager::RemoveAllActions(const void* target) {
    if (CActionManager* manager = GetActionManager(target)) {
        manager->RemoveAll();
    }
}

void CUndoManager::RemoveLastAction(const void* target) {
    if (CActionManager* manager = GetActionManager(target)) {
        manager->RemoveLastAction();
    }
}

void CUndoManager::RemoveObjectActions(const void* target, const CDrawObj* object) {
    if (CActionManager* manager = GetActionManager(target)) {
        manager->RemoveObjectActions(object);
    }
}

}  // namespace sketchkit
