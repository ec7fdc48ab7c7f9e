/*
 * Builds form controls from table rows and ties each to an integer found by its key. add() creates
 * the control, places it in the form and hooks up change reports; checks, numbers and combos
 * exchange values through PageBindings, while colour buttons write theirs in chooseColour(). Combo
 * texts are added later by fillCombos().
 */
#include "settings/pages/KeyedControls.h"

#include "settings/pages/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace prefsmith {

KeyedControls::KeyedControls(PageBindings& bindings, std::function<void()> onChange,
                             ValuePlace values)
    : m_bindings(bindings), m_onChange(std::move(onChange)), m_place(std::move(values)) {}

int& KeyedControls::value(int key) {
    // Returned by reference, so that an assignment as in chooseColour() lands in the caller's
    // storage, or in m_values when no place was given.
    return m_place ? m_place(key) : m_values[key];
}

QWidget* KeyedControls::add(const KeyedControl& row, QFormLayout& form) {
    QWidget* control = makeControl(row);
    m_controls[row.key] = control;
    // A check box carries its label itself and takes the whole row; other controls get a separate
    // label.
    if (qobject_cast<QCheckBox*>(control) != nullptr) {
        form.addRow(control);
    } else {
        form.addRow(new QLabel(row.label.toString()), control);
    }
    // Colour buttons report through chooseColour() instead, after a colour was really picked.
    if (row.kind == ControlKind::Colour || !row.notifies) {
        return control;
    }
    // The restart flag is copied because the handler runs long after the row reference has gone;
    // the notice comes before the change report.
    PageBindings::onChange(control, [this, restart = row.restart] {
        if (restart) {
            showRestartNotice();
        }
        m_onChange();
    });
    return control;
}

QWidget* KeyedControls::makeControl(const KeyedControl& row) {
    int& value = this->value(row.key);
    switch (row.kind) {
        case ControlKind::Check:
        case ControlKind::InvertedCheck: {
            auto* box = new QCheckBox(row.label.toString());
            m_bindings.check(box, value, row.kind == ControlKind::InvertedCheck);
            return box;
        }
        case ControlKind::Number:
        case ControlKind::SignedNumber: {
            QLineEdit* edit =
                row.kind == ControlKind::Number ? newNumberEdit() : newSignedNumberEdit();
            m_bindings.number(edit, value);
            return edit;
        }
        case ControlKind::Combo: {
            auto* combo = new QComboBox;
            QStringList items;
            for (const QStringView item : row.items) {
                items.append(item.toString());
            }
            // The combo stays empty here; its untranslated texts are kept for fillCombos().
            m_comboItems.emplace_back(combo, items);
            m_bindings.index(combo, value);
            return combo;
        }
        case ControlKind::Colour:
            break;
    }
    auto* button = new prefsmith::CColorButton;
    // The colour is copied once and not bound, so a later change to the value does not reach the
    // button by itself.
    button->SetButtonColor(static_cast<std::uint32_t>(value));
    QObject::connect(button, &QPushButton::clicked, button,
                     [this, key = row.key] { chooseColour(key); });
    return button;
}

QWidget* KeyedControls::control(int key) const {
    const auto found = m_controls.find(key);
    // An unknown key gives null here, whereas chooseColour() uses at(), which throws.
    return found == m_controls.end() ? nullptr : found->second;
}

void KeyedControls::fillCombos() {
    for (const auto& [combo, items] : m_comboItems) {
        fillTranslated(*combo, items);
    }
}

void KeyedControls::chooseColour(int key) {
    auto* button = static_cast<prefsmith::CColorButton*>(m_controls.at(key));
    if (button->ChooseColor()) {
        value(key) = static_cast<int>(button->GetButtonColor());
        m_onChange();
    }
}

}  // namespace prefsmith
