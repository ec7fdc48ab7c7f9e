/*
 * Opens an overwriting editor on a table cell and filters its keys. A printable key passes
 * CheckChar, which places the caret, and then Overwrite, which writes the character; Backspace
 * ends in Overwrite too. The mask, the shown text and the opening text are all indexed by the
 * caret position, so they have to stay aligned.
 */
#include "flatmachine/yarn/YarnMaskCell.h"

#include <QApplication>
#include <QKeyEvent>

namespace velmar {
namespace {

constexpr QChar kTypingPlace = u'_';

}  // namespace

bool CYarnMaskCell::Edit(int row, int column, QRect rect, int id) {
    if (GetOwner() == nullptr) {
        return false;
    }
    StartEditing(new CYarnMaskEdit(*GetOwner(), rect, id, row, column, GetText()));
    return true;
}

CYarnMaskEdit::CYarnMaskEdit(CTableCtrl& table, const QRect& rect, int id, int row, int column,
                             const QString& text)
    : CInPlaceEdit(table, rect, id, row, column, text) {}

void CYarnMaskEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_bUseMask && (key == Qt::Key_Insert || key == Qt::Key_Delete)) {
        return;
    }
    // Caught before the printable test, because the text of Backspace is a control character and
    // would send the key to the base editor.
    if (key == Qt::Key_Backspace) {
        OnBackspace();
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed[0].isPrint() &&
                           !event->modifiers().testFlag(Qt::ControlModifier);
    if (!printable) {
        CInPlaceEdit::keyPressEvent(event);
        return;
    }
    if (CheckChar(typed[0])) {
        Overwrite(typed[0]);
    }
}

bool CYarnMaskEdit::CheckChar(QChar character) {
    if (hasSelectedText()) {
        const int start = selectionStart();
        deselect();
        setCursorPosition(start);
    }
    if (cursorPosition() >= m_strMask.size()) {
        QApplication::beep();
        return false;
    }
    // With the caret at 1 in "_-_", typing 5 rewrites the dash, moves the caret to 2 and then
    // tests the 5. A refused character still leaves the caret past the dash.
    const QChar literal = m_strMask[cursorPosition()];
    if (literal != kTypingPlace) {
        Overwrite(literal);
    }
    return m_strValid.contains(character);
}

void CYarnMaskEdit::Overwrite(QChar character) {
    const int caret = cursorPosition();
    QString shown = text();
    if (caret < shown.size()) {
        shown[caret] = character;
    } else {
        shown += character;
    }
    QString& copy = InitialText();
    if (caret < copy.size()) {
        copy[caret] = character;
    }
    // setText puts the caret at the end, so it has to be placed again afterwards.
    setText(shown);
    setCursorPosition(caret + 1);
}

void CYarnMaskEdit::OnBackspace() {
    const int caret = cursorPosition();
    if (hasSelectedText() || caret < 1 || caret > InitialText().size() ||
        caret > m_strMask.size()) {
        QApplication::beep();
        return;
    }
    // From caret 3 the place at 2 becomes blank; from caret 2 the dash is written back. Overwrite
    // steps forward, hence the second move back.
    const QChar masked = m_strMask[caret - 1];
    setCursorPosition(caret - 1);
    Overwrite(masked == kTypingPlace ? m_cBlank : masked);
    setCursorPosition(caret - 1);
}

}  // namespace velmar
