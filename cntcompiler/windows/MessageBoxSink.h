#pragma once

#include "cntcompiler/ProgramMessages.h"

namespace pellok {

// A message box with an OK button and the icon of its kind, captioned with
// the program's name.
class MessageBoxSink final : public MessageSink {
public:
    void Show(const QString& text, MessageKind kind) override;
};

}  // namespace pellok
