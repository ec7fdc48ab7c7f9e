#pragma once

#include "platform/messages/WindowMessage.h"

#include <QEvent>
#include <QWidget>

namespace velmartest {

// A page's owner view that counts the document-modified messages it is sent.
class ModifiedCountingView : public QWidget {
public:
    int modified = 0;

protected:
    void customEvent(QEvent* event) override {
        if (const auto* message = platform::WindowMessage::from(event);
            message != nullptr && message->number() == platform::WM_SET_MODIFIED) {
            ++modified;
        }
    }
};

}  // namespace velmartest
