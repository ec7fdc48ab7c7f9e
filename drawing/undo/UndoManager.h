#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace sketchkit {

class CAction;
class CDrawObj;
class CUndoManager;

// Undoing or redoing an edit of the pair type undoes or redoes the edit
// before it too.
inline constexpr int kPairedActionType = 6200;

// What a registrant is told after every change of its queues.
struct UndoNotifyInfo {
    enum class Message { Do, Undo, Redo };

    const CUndoManager* manager = nullptr;
    Message message = Message::Do;
    int count = 0;         // the n of the request
    bool changed = false;  // the undo queue is not at its clean length
};

using UndoNotifyCallback = std::function<void(const UndoNotifyInfo&)>;

// The undo and redo queues of one target, oldest first; they own their edits.
class VEK_EXPORT CActionManager {
public:
    CActionManager(const CUndoManager& owner, const void* target, UndoNotifyCallback callback,
                   int depth);
    ~CActionManager();
    CActionManager(const CActionManager&) = delete;
    CActionManager& operator=(const CActionManager&) = delete;

    // Finishes the newest edit when it is still open, then appends `action`
    // (null only notifies), dropping the redo queue and, at the depth, the
    // oldest edit.
    void AddAction(std::unique_ptr<CAction> action);
    void Undo(int count);
    bool CanUndo(int count) const;
    void Redo(int count);
    bool CanRedo(int count) const;

    void RemoveAll();
    // Trims both queues from their oldest ends down to `depth`.
    void SetDepth(int depth);
    void SetCallback(UndoNotifyCallback callback) { m_callback = std::move(callback); }
    // Takes the newest edit off the undo queue and deletes it.
    void RemoveLastAction();
    // Deletes the oldest edit about `object`.
    void RemoveObjectActions(const CDrawObj* object);

    // Of the undo queue for 0, of the redo queue for any other `which`.
    int GetActionCount(int which) const;
    // The name of the i-th newest edit; empty outside the queue.
    QString GetActionName(int which, int index) const;
    // The type of the i-th newest edit; 0 outside the queue.
    int GetActionType(int which, int index) const;
    // The names of all edits of that queue, newest first, appended.
    void GetActionNames(int which, QStringList& names) const;

    const void* GetTarget() const { return m_target; }

private:
    using Queue = std::deque<std::unique_ptr<CAction>>;

    static void ClearQueue(Queue& queue, std::size_t count);
    const Queue& queue(int which) const { return which == 0 ? m_undo : m_redo; }
    void Notify(UndoNotifyInfo::Message message, int count) const;

    const CUndoManager& m_owner;
    const void* m_target;
    Queue m_undo;
    Queue m_redo;
    UndoNotifyCallback m_callback;
    int m_cleanMark = 0;
    int m_depth;
};

// The queues of every registered target (a document). Each operation on a
// target that is not registered does nothing.
class VEK_EXPORT CUndoManager {
public:
    CUndoManager();
    ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Registers the target, or re-registers it with a new callback; either way
    // with the depth the settings give now.
    void Register(const void* target, UndoNotifyCallback callback);
    void Unregister(const void* target);
    void AddAction(const void* target, std::unique_ptr<CAction> action);
    void Undo(const void* target, int count);
    bool CanUndo(const void* target, int count) const;
    void Redo(const void* target, int count);
    bool CanRedo(const void* target, int count) const;

    CActionManager* GetActionManager(const void* target) const;
    void RemoveAllActions(const void* target);
    void RemoveLastAction(const void* target);
    void RemoveObjectActions(const void* target, const CDrawObj* object);

private:
    std::vector<std::unique_ptr<CActionManager>> m_managers;
};

}  // namespace sketchkit
