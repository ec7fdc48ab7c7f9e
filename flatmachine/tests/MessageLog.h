#pragma once

#include "platform/messages/WindowMessage.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace velmartest {

// A main window that keeps the numbers of the messages it is sent, shows
// each to `inspect` while its parameters are alive, and answers what
// `answer` gives (0 without it).
class MessageLog : public QWidget {
public:
    std::vector<int> numbers;
    std::function<void(const platform::WindowMessage&)> inspect;
    std::function<std::intptr_t(const platform::WindowMessage&)> answer;

protected:
    void customEvent(QEvent* event) override {
        if (platform::WindowMessage* message = platform::WindowMessage::from(event)) {
            numbers.push_back(message->number());
            if (inspect) {
                inspect(*message);
            }
            if (answer) {
                message->setResult(answer(*message));
            }
        }
    }
};

}  // namespace velmartest
