#pragma once

#include "cntcompiler/ProgramMessages.h"

#include <QStringList>

#include <vector>

namespace pellok::test {

// Keeps every message it is given, with its kind, in order.
class RecordingSink final : public MessageSink {
public:
    void Show(const QString& text, MessageKind kind) override {
        texts.append(text);
        kinds.push_back(kind);
    }

    QStringList texts;
    std::vector<MessageKind> kinds;
};

}  // namespace pellok::test
