/*
 * Specializes the shared in-place editing for single kinds of editor: line edits limited by a
 * validator, a number format or an input mask, and a drop-down list. The drop-down offers each key
 * press to handleKey before Qt sees it and writes its choice with commit.
 */
#include "settings/controls/ListCellEditors.h"

#include "settings/controls/ListRules.h"

#include <QAbstractItemView>
#include <QRegularExpressionValidator>

namespace prefsmith {

ListIntegerEdit::ListIntegerEdit(QTableWidget& list) : ListLineEditor<QLineEdit>(list) {
    // Nine digits keep the number within a 32-bit int, as 999999999 is below 2147483647. An empty
    // text and a lone "-" match too.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,9}"_qs), this));
}

ListCurrencyEdit::ListCurrencyEdit(QTableWidget& list) : ListLineEditor<FloatEdit>(list, 2, true) {}

ListMaskEdit::ListMaskEdit(QTableWidget& list, const QString& mask)
    : ListLineEditor<QLineEdit>(list) {
    setInputMask(mask);
}

ListComboBox::ListComboBox(QTableWidget& list)
    : QComboBox(list.viewport()), ListCellEditing(list, *this) {
    hide();
    connect(this, &QComboBox::activated, this, [this] {
        commit();
        this->list().setFocus();
    });
}

bool ListComboBox::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QComboBox::event(event);
}

void ListComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The drop-down taking the focus is part of choosing.
    if (event->reason() != Qt::PopupFocusReason) {
        commit();
    }
}

std::optional<QString> ListComboBox::editorText() const {
    if (currentIndex() < 0) {
        return std::nullopt;
    }
    return currentText();
}

void ListComboBox::showCellText(const QString& text) {
    // findText gives -1 for a text that is no entry; max turns that into entry 0, which a later
    // commit then writes.
    setCurrentIndex(std::max(0, findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive)));
}

void ListComboBox::place(const QRect& cell) {
    const QRect field = prefsmith::dropDownField(cell);
    setGeometry(field);
    setMaxVisibleItems(prefsmith::dropDownLines(field.height(), view()->sizeHintForRow(0)));
}

}  // namespace prefsmith
