/*
 * Carries text with caret or selection out of a line edit, and text with caret back in.
 */
#include "settings/controls/EditField.h"

#include <QLineEdit>

namespace prefsmith {

EditField readField(const QLineEdit& edit) {
    // QLineEdit gives a selection start of -1 when nothing is selected.
    if (!edit.hasSelectedText()) {
        return EditField::caretAt(edit.text(), edit.cursorPosition());
    }
    return {.text = edit.text(),
            .selectionStart = edit.selectionStart(),
            .selectionEnd = edit.selectionEnd()};
}

void showField(QLineEdit& edit, const EditField& field) {
    edit.setText(field.text);
    // setText moves the cursor to the end, so this comes second.
    edit.setCursorPosition(field.selectionStart);
}

}  // namespace prefsmith
