/*
 * Filters the events of the whole application and posts the callback to the event loop for each
 * release it sees.
 */
#include "app/frame/AfterInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace tarvex {

AfterInput::AfterInput(std::function<void()> settled, QObject* parent)
    : QObject(parent), m_settled(std::move(settled)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterInput::eventFilter(QObject* watched, QEvent* event) {
    // The release is handled after this filter.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) {
        // One release can pass through several objects, such as a widget and its parent, and queue
        // several calls.
        QMetaObject::invokeMethod(
            this, [this] { m_settled(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvex
