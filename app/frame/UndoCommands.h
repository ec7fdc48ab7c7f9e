#pragma once

#include <QObject>

#include <functional>

class QAction;

namespace tarvex {

class CPicView;

// The frame's undo and redo commands: each undoes or redoes one action of the
// active pattern view and is enabled while that view can. Edits end with a
// released mouse button or key, so the enabled states follow those.
class UndoCommands : public QObject {
    Q_OBJECT

public:
    using ActiveView = std::function<CPicView*()>;

    UndoCommands(QAction& undo, QAction& redo, ActiveView activeView, QObject* parent = nullptr);

    // Enables the commands as the active view allows.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction& m_undo;
    QAction& m_redo;
    ActiveView m_activeView;
};

}  // namespace tarvex
