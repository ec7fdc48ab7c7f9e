#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace sketchkit {

class CDrawDoc;
class CDrawObj;
class EditView;

// One undoable edit. It runs (Do), is finished once complete, and from then on
// belongs to its target's undo queue, which undoes and redoes it.
class VEK_EXPORT CAction {
public:
    // `type` is the edit's command id; it names the edit ("ACT:<type>" for an
    // id without a text, nothing for 0).
    CAction(const void* target, int type, bool registerOnFinish);
    virtual ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    virtual void Do();
    virtual void Undo();
    virtual void Redo();
    // Completes the edit. Whoever holds it then hands it to its undo queue
    // (HandOver), so an edit may finish itself inside Do.
    virtual void Finish();
    virtual bool IsUndone() const { return m_undone; }
    // The drawing object the edit is about, if any.
    virtual CDrawObj* GetObject() const { return nullptr; }
    // The bytes of canvas state the edit keeps to be undone.
    virtual std::size_t GetMemorySize() const { return 0; }

    bool IsFinished() const { return m_finished; }
    int GetType() const { return m_type; }
    const QString& GetName() const { return m_name; }
    const void* GetTarget() const { return m_target; }
    bool RegistersOnFinish() const { return m_registerOnFinish; }

private:
    const void* m_target;
    bool m_registerOnFinish;
    bool m_finished = false;
    bool m_undone = false;
    int m_type;
    QString m_name;
};

// Hands a finished edit to its target's undo queue, or deletes it when it
// does not register.
VEK_EXPORT void HandOver(std::unique_ptr<CAction> action);

// The text that names edits of `type` in the undo list, or empty.
VEK_EXPORT QString ActionText(int type);

// An edit made in a view: on the view's page and attach canvas, into the
// view's undo queue. Undoing and redoing give the view the focus.
class VEK_EXPORT CMAction : public CAction {
public:
    CMAction(EditView& view, int type);

    void Undo() override;
    void Redo() override;

    EditView& GetView() const { return m_view; }
    // The view's document: a view edits only while it has one.
    CDrawDoc& GetDocument() const;
    int GetPageIndex() const { return m_nPage; }
    int GetAttachIndex() const { return m_nAttach; }

private:
    EditView& m_view;
    int m_nPage;
    int m_nAttach;
};

// The edit in progress in a view: run, then finished when the drawing is
// complete or the next edit starts, or cancelled.
class VEK_EXPORT PendingAction {
public:
    PendingAction() = default;
    ~PendingAction();
    PendingAction(const PendingAction&) = delete;
    PendingAction& operator=(const PendingAction&) = delete;

    // Finishes what is pending, then runs `action`; an edit that finished
    // itself goes to its undo queue at once.
    void Start(std::unique_ptr<CAction> action);
    void Finish();
    // Undoes what is pending and deletes it.
    void Cancel();
    // Deletes what is pending without undoing it.
    void Discard() { m_action.reset(); }

    CAction* get() const { return m_action.get(); }
    explicit operator bool() const { return m_action != nullptr; }

private:
    void handOverWhenFinished();

    std::unique_ptr<CAction> m_action;
};

}  // namespace sketchkit
