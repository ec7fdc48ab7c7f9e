#pragma once

#include "platform/support/Export.h"

#include <QEvent>
#include <QPointer>

#include <cstdint>

namespace platform {

// The numbered messages that windows of the suite send each other. Each number
// is its own event type, QEvent::User + number, so a receiver can tell them
// apart by type alone; the numbers stay as the suite has always used them.
// A message means what its receiver makes of it: the same number may mean
// different things to different receivers.

// Something was modified (both parameters 0).
inline constexpr int WM_SET_MODIFIED = 3040;

class VEK_EXPORT WindowMessage : public QEvent {
public:
    WindowMessage(int number, std::uintptr_t wParam, std::intptr_t lParam, QObject* sender);

    // The event type of message `number` (0 up to QEvent::MaxUser - QEvent::User).
    static QEvent::Type typeOf(int number);
    // The message an event carries; null when it is none.
    static WindowMessage* from(QEvent* event);

    int number() const { return m_number; }
    std::uintptr_t wParam() const { return m_wParam; }
    std::intptr_t lParam() const { return m_lParam; }
    // Who sent it, so that a receiver can answer its own children otherwise
    // than the rest; null when the sender is gone or did not say.
    QObject* sender() const { return m_sender; }

    // The receiver's answer, 0 unless it sets one.
    std::intptr_t result() const { return m_result; }
    void setResult(std::intptr_t result) { m_result = result; }

private:
    int m_number;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    QPointer<QObject> m_sender;
    std::intptr_t m_result = 0;
};

// Delivers the message to `receiver` at once and returns its answer. A QObject
// receives it in customEvent().
VEK_EXPORT std::intptr_t sendWindowMessage(QObject* receiver, int number, std::uintptr_t wParam,
                                           std::intptr_t lParam, QObject* sender);

}  // namespace platform
