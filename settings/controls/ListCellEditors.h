#pragma once

#include "platform/support/Export.h"
#include "settings/controls/DateEdit.h"
#include "settings/controls/FloatEdit.h"
#include "settings/controls/ListCellEditing.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <utility>

namespace prefsmith {

// An in-place list editor over a line edit. It lives, hidden, on the list's
// viewport until a cell of its column is clicked; the owner binds it.
template <class LineEdit>
class ListLineEditor : public LineEdit, public ListCellEditing {
public:
    template <class... Arguments>
    explicit ListLineEditor(QTableWidget& list, Arguments&&... arguments)
        : LineEdit(std::forward<Arguments>(arguments)..., list.viewport()),
          ListCellEditing(list, *this) {
        LineEdit::hide();
    }

protected:
    bool event(QEvent* event) override {
        // Before the widget's own handling, which would move the focus on Tab.
        if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return LineEdit::event(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        LineEdit::focusOutEvent(event);
        commit();
    }
    std::optional<QString> editorText() const override { return LineEdit::text(); }
    void showCellText(const QString& text) override {
        LineEdit::setText(text);
        LineEdit::selectAll();
    }
};

// Free text.
using ListTextEdit = ListLineEditor<QLineEdit>;
// A date, a time or both; the owner sets the class type.
using ListDateEdit = ListLineEditor<DateEdit>;

// An integer of at most nine digits.
class VEK_EXPORT ListIntegerEdit : public ListLineEditor<QLineEdit> {
public:
    explicit ListIntegerEdit(QTableWidget& list);
};

// An amount with two decimal places.
class VEK_EXPORT ListCurrencyEdit : public ListLineEditor<FloatEdit> {
public:
    explicit ListCurrencyEdit(QTableWidget& list);
};

// Text by an input mask of Qt's form, which the owner sets.
class VEK_EXPORT ListMaskEdit : public ListLineEditor<QLineEdit> {
public:
    ListMaskEdit(QTableWidget& list, const QString& mask);
};

// One entry of a fixed list, which the owner adds. Up and Down move within
// the entries; choosing one writes it at once.
class VEK_EXPORT ListComboBox : public QComboBox, public ListCellEditing {
public:
    explicit ListComboBox(QTableWidget& list);

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    std::optional<QString> editorText() const override;
    // Selects the entry that equals the text, or the first.
    void showCellText(const QString& text) override;
    // A little higher than the cell, with a drop-down of about eleven cells.
    void place(const QRect& cell) override;
    bool arrowsTravel() const override { return false; }
};

}  // namespace prefsmith
