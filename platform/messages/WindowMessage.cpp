/*
 * Wraps a numbered message in a Qt event that lives on the sending function's stack. Delivery is a
 * direct call, so the receiver's answer can be read from the event afterwards.
 */
#include "platform/messages/WindowMessage.h"

#include <QCoreApplication>

namespace platform {

WindowMessage::WindowMessage(int number, std::uintptr_t wParam, std::intptr_t lParam,
                             QObject* sender)
    : QEvent(typeOf(number)),
      m_number(number),
      m_wParam(wParam),
      m_lParam(lParam),
      m_sender(sender) {}

QEvent::Type WindowMessage::typeOf(int number) {
    // Number 3040 becomes type 4040, as QEvent::User is 1000.
    Q_ASSERT(number >= 0 && number <= QEvent::MaxUser - QEvent::User);
    return static_cast<QEvent::Type>(QEvent::User + number);
}

WindowMessage* WindowMessage::from(QEvent* event) {
    // The class decides, not the type number.
    return dynamic_cast<WindowMessage*>(event);
}

std::intptr_t sendWindowMessage(QObject* receiver, int number, std::uintptr_t wParam,
                                std::intptr_t lParam, QObject* sender) {
    WindowMessage message(number, wParam, lParam, sender);
    QCoreApplication::sendEvent(receiver, &message);
    return message.result();
}

}  // namespace platform
