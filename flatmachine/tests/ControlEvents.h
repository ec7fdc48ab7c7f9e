#pragma once

#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/tests/MessageLog.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace velmartest {

// The left mouse button as a user works a control: pressed, moved while
// held, released, double-clicked.
inline void mouse(QWidget& widget, QEvent::Type type, QPoint at) {
    const bool down = type != QEvent::MouseButtonRelease;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

inline void click(QWidget& widget, QPoint at) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// The second click of a double click, as Qt delivers it after a first click.
inline void doubleClick(QWidget& widget, QPoint at) {
    mouse(widget, QEvent::MouseButtonDblClick, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// A key pressed on `widget`, typing `text`.
inline void pressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &event);
}

// `text` typed into `edit` and the field left, as a user finishes an entry.
inline void typeText(QLineEdit& edit, const QString& text) {
    edit.setText(text);
    emit edit.editingFinished();
}

// How many times the controls told this parent of a change.
inline long changesTold(const MessageLog& parent) {
    return std::ranges::count(parent.numbers, velmar::WM_CONTROL_CHANGED);
}

// The widget as it paints itself.
inline QImage painted(QWidget& widget) {
    return widget.grab().toImage();
}

}  // namespace velmartest
