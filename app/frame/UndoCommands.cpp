#include "app/frame/UndoCommands.h"

#include "app/views/PicView.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

namespace tarvex {

UndoCommands::UndoCommands(QAction& undo, QAction& redo, ActiveView activeView, QObject* parent)
    : QObject(parent), m_undo(undo), m_redo(redo), m_activeView(std::move(activeView)) {
    connect(&m_undo, &QAction::triggered, this, [this] {
        if (CPicView* view = m_activeView(); view != nullptr && view->CanUndo()) {
            view->EditUndo(1);
        }
        refresh();
    });
    connect(&m_redo, &QAction::triggered, this, [this] {
        if (CPicView* view = m_activeView(); view != nullptr && view->CanRedo()) {
            view->EditRedo(1);
        }
        refresh();
    });
    QCoreApplication::instance()->installEventFilter(this);
    refresh();
}

void UndoCommands::refresh() {
    const CPicView* view = m_activeView();
    m_undo.setEnabled(view != nullptr && view->CanUndo());
    m_redo.setEnabled(view != nullptr && view->CanRedo());
}

bool UndoCommands::eventFilter(QObject* watched, QEvent* event) {
    // The edit ends while the event is handled, after this filter.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) {
        QMetaObject::invokeMethod(this, &UndoCommands::refresh, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvex
