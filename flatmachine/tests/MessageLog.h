#pragma once

#include "platform/messages/WindowMessage.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace velmartest {

// A main window that keeps the numbers of the messages it is sent, and shows
// each to `inspect` while its parameters are alive.
class MessageLog : public QWidget {
public:
    std::vector<int> numbers;
    std::function<void(const platform::WindowMessage&)> inspect;

protected:
    void customEvent(QEvent* event) override {
        if (const platform::WindowMessage* message = platform::WindowMessage::from(event)) {
            numbers.push_back(message->number());
            if (inspect) {
                inspect(*message);
            }
        }
    }
};

}  // namespace velmartest
