#pragma once

// Pointer moves, releases and key presses sent straight to a window, as the
// pickers' pop-ups receive them while they hold the mouse.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace drawtest {

inline void moveTo(QWidget& window, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, window.mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
}

inline void releaseAt(QWidget& window, QPoint point) {
    QMouseEvent release(QEvent::MouseButtonRelease, point, window.mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

inline void press(QWidget& window, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// The pop-up open now, which must be a `Popup`.
template <typename Popup>
Popup& openedPopup() {
    auto* popup = dynamic_cast<Popup*>(QApplication::activePopupWidget());
    if (popup == nullptr) {
        ADD_FAILURE() << "no pop-up open";
        throw std::runtime_error("no pop-up");
    }
    return *popup;
}

}  // namespace drawtest
