#pragma once

#include "platform/support/Export.h"

#include <QString>

class QLineEdit;

namespace prefsmith {

// An edit's text with its selection; nothing selected when start == end,
// which is then the caret.
struct EditField {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    static EditField caretAt(const QString& text, int caret) {
        return {.text = text, .selectionStart = caret, .selectionEnd = caret};
    }
    bool nothingSelected() const { return selectionStart == selectionEnd; }
};

VEK_EXPORT EditField readField(const QLineEdit& edit);
// The text, with the caret at the field's selection start.
VEK_EXPORT void showField(QLineEdit& edit, const EditField& field);

}  // namespace prefsmith
