/*
 * Turns key presses into calls on the date mask: the field's text and selection are read, the mask
 * works out the new field, and show writes it back with a beep if asked.
 */
#include "settings/controls/DateEdit.h"

#include <QApplication>
#include <QKeyEvent>

namespace prefsmith {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
}

void DateEdit::setClassType(const QString& type) {
    // An unknown type leaves the text as it is, though the mask has already been reset.
    if (m_mask.setClassType(type)) {
        setDefault();
    }
}

void DateEdit::setMask(const QString& mask, const std::optional<QString>& literals,
                       const QString& valid) {
    m_mask.setMask(mask, literals, valid);
}

void DateEdit::setDefault() {
    if (const std::optional<QString> empty = m_mask.emptyText()) {
        setText(*empty);
    }
}

void DateEdit::show(const prefsmith::MaskOutcome& outcome) {
    if (outcome.beep) {
        QApplication::beep();
    }
    prefsmith::showField(*this, outcome.field);
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Comes before the mask check, so cut and paste do nothing even without an active mask; Insert
    // and Delete are blocked only under one.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
        return;
    }
    if (!m_mask.active()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Insert || event->key() == Qt::Key_Delete) {
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        show(m_mask.backspace(prefsmith::readField(*this)));
        return;
    }
    const QString typed = event->text();
    // Keys without a single printable character, such as arrows, and Ctrl or Alt combinations
    // bypass the mask.
    if (typed.size() != 1 || !typed.front().isPrint() ||
        event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    show(m_mask.type(prefsmith::readField(*this), typed.front()));
}

}  // namespace prefsmith
