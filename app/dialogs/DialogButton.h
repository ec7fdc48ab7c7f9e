#pragma once

#include <QPushButton>
#include <QString>

namespace tarvex {

// A button of a modeless dialog, named for tests; Enter does not press it
// unless it is made the default.
inline QPushButton* NewDialogButton(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace tarvex
