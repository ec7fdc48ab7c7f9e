#pragma once

#include <QObject>

#include <functional>

class QAction;

namespace tarvex {

class CPicView;

// The frame's undo and redo commands (Ctrl+Z or Alt+Backspace, Ctrl+Y):
// each undoes or redoes actions of the active pattern view and is enabled
// while that view can. Edits end with a released mouse button or key, so the
// enabled states follow those.
class UndoCommands : public QObject {
    Q_OBJECT

public:
    using ActiveView = std::function<CPicView*()>;

    UndoCommands(QAction& undo, QAction& redo, ActiveView activeView, QObject* parent = nullptr);

    // Undoes (redoes) `count` actions of the active view. The rulers follow;
    // undoing a knit expansion lets the user draw again; with auto-save on
    // the document counts as modified, so that the state reached is saved.
    void Undo(int count);
    void Redo(int count);
    // Enables the commands as the active view allows.
    void refresh();

private:
    void afterStep(CPicView& view);

    QAction& m_undo;
    QAction& m_redo;
    ActiveView m_activeView;
};

}  // namespace tarvex
