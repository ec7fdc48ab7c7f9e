/*
 * Runs undo and redo on whichever view is active at the time. Both go the same way: check that the
 * view can, do the step, let afterStep bring the rulers and the document up to date, then refresh
 * the two actions. The refresh also runs when there is no view, which disables both. The view is
 * asked for anew on each call, so a closed one is not held on to here.
 */
#include "app/frame/UndoCommands.h"

#include "app/document/TarvexDoc.h"
#include "app/frame/AfterInput.h"
#include "app/views/PicView.h"
#include "settings/groups/MainSettings.h"

#include <QAction>

namespace tarvex {

UndoCommands::UndoCommands(QAction& undo, QAction& redo, ActiveView activeView, QObject* parent)
    : QObject(parent), m_undo(undo), m_redo(redo), m_activeView(std::move(activeView)) {
    m_undo.setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
    m_redo.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(&m_undo, &QAction::triggered, this, [this] { Undo(1); });
    connect(&m_redo, &QAction::triggered, this, [this] { Redo(1); });
    new AfterInput([this] { refresh(); }, this);
    // Puts the two actions in the right state at once, before any input arrives.
    refresh();
}

void UndoCommands::Undo(int count) {
    CPicView* view = m_activeView();
    if (view != nullptr && view->CanUndo()) {
        // Asked before EditUndo, because the undo itself changes the history being looked at.
        const bool expansion = view->UndoReaches(count, sketchkit::kExpandKnitActionType);
        view->EditUndo(count);
        if (sketchkit::CDrawDoc* document = view->GetDocument(); expansion && document) {
            document->SetEnabledDraw(true);
        }
        afterStep(*view);
    }
    refresh();
}

void UndoCommands::Redo(int count) {
    CPicView* view = m_activeView();
    if (view != nullptr && view->CanRedo()) {
        view->EditRedo(count);
        afterStep(*view);
    }
    refresh();
}

void UndoCommands::afterStep(CPicView& view) {
    view.UpdateAllRulers();
    CTarvexDoc* document = view.GetTarvexDoc();
    if (document != nullptr && GetMainParameters(MainAutoSave) != 0) {
        document->SetModifiedFlag(true);
    }
}

void UndoCommands::refresh() {
    const CPicView* view = m_activeView();
    m_undo.setEnabled(view != nullptr && view->CanUndo());
    m_redo.setEnabled(view != nullptr && view->CanRedo());
}

}  // namespace tarvex
