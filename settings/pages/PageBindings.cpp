/*
 * Moves values between a settings page's fields and its Qt controls through a list of paired read
 * and show closures. A page registers each control once with a reference to its field; from then
 * on show() pushes the fields out with signals blocked and read() pulls the controls back in, both
 * in the order of registration. The closures hold plain pointers and references, so fields and
 * controls must stay alive as long as the bindings are used. Change handlers are separate Qt
 * connections made by onChange(). Free helpers build number edits, fill and translate controls,
 * and test a page's values.
 */
#include "settings/pages/PageBindings.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace prefsmith {

// Both closures use the same comparison, so they undo each other: with `inverted`, field 0 shows a
// checked box, and reading that box gives 0 again. Without it a stored 5 shows checked too, but
// becomes 1 at the next read().
void PageBindings::check(QCheckBox* box, int& field, bool inverted) {
    m_bindings.push_back(
        {.read = [box, &field, inverted] { field = box->isChecked() != inverted ? 1 : 0; },
         .show = [box, &field, inverted] { box->setChecked((field == 0) == inverted); },
         .control = box});
}

void PageBindings::number(QLineEdit* edit, int& field) {
    m_bindings.push_back({.read = [edit, &field] { field = edit->text().toInt(); },
                          .show = [edit, &field] { edit->setText(QString::number(field)); },
                          .control = edit});
}

void PageBindings::decimal(QLineEdit* edit, double& field, int decimals) {
    m_bindings.push_back({.read = [edit, &field] { field = edit->text().toDouble(); },
                          .show =
                              [edit, &field, decimals] {
                                  // Rounds before formatting: 1.239 with 2 decimals scales to
                                  // 123.9, rounds to 124 and shows 1.24. The field keeps 1.239
                                  // until the next read() takes over the shown text.
                                  const double scale = std::pow(10.0, decimals);
                                  edit->setText(QString::number(std::round(field * scale) / scale));
                              },
                          .control = edit});
}

void PageBindings::index(QComboBox* combo, int& field) {
    m_bindings.push_back({.read =
                              [combo, &field] {
                                  // An empty combo box has index -1; skipping it keeps the stored
                                  // choice while a page has not filled in the items yet.
                                  if (combo->currentIndex() >= 0) {
                                      field = combo->currentIndex();
                                  }
                              },
                          .show = [combo, &field] { combo->setCurrentIndex(field); },
                          .control = combo});
}

void PageBindings::text(QLineEdit* edit, QString& field) {
    m_bindings.push_back({.read = [edit, &field] { field = edit->text(); },
                          .show = [edit, &field] { edit->setText(field); },
                          .control = edit});
}

void PageBindings::radios(QButtonGroup* group, int& field) {
    m_bindings.push_back({.read =
                              [group, &field] {
                                  if (group->checkedId() != -1) {
                                      field = group->checkedId();
                                  }
                              },
                          .show =
                              [group, &field] {
                                  // An exclusive group keeps one button checked.
                                  group->setExclusive(false);
                                  for (QAbstractButton* button : group->buttons()) {
                                      button->setChecked(group->id(button) == field);
                                  }
                                  // Exclusive again, so that the next click unchecks the button
                                  // set here.
                                  group->setExclusive(true);
                              },
                          .control = group});
}

void PageBindings::read() {
    for (const Binding& binding : m_bindings) {
        binding.read();
    }
}

void PageBindings::show() {
    for (const Binding& binding : m_bindings) {
        // The blockers live for one pass of the loop, so only the control being shown is silent.
        // The buttons of a group send signals of their own and need a blocker each.
        std::vector<QSignalBlocker> quiet;
        quiet.emplace_back(binding.control);
        if (auto* group = qobject_cast<QButtonGroup*>(binding.control)) {
            for (QAbstractButton* button : group->buttons()) {
                quiet.emplace_back(button);
            }
        }
        binding.show();
    }
}

// Buttons report clicked, which setChecked() does not raise, but textChanged and
// currentIndexChanged also fire when code changes the control, hence the blocking in show(). The
// control is the connection's context, so the connection ends with it; whatever the handler
// captures must live as long. Objects of other types get no connection.
void PageBindings::onChange(QObject* control, const std::function<void()>& handler) {
    if (auto* group = qobject_cast<QButtonGroup*>(control)) {
        QObject::connect(group, &QButtonGroup::idClicked, group, [handler](int) { handler(); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [handler] { handler(); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [handler] { handler(); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [handler] { handler(); });
    }
}

void PageBindings::onChange(std::initializer_list<QObject*> controls,
                            const std::function<void()>& handler) {
    for (QObject* control : controls) {
        onChange(control, handler);
    }
}

namespace {

QLineEdit* patternEdit(QWidget* parent, const QString& pattern, int maxLength) {
    auto* edit = new QLineEdit(parent);
    // The edit owns the validator, which filters typing only: setText() bypasses it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

QLineEdit* newNumberEdit(QWidget* parent) {
    // The largest entry, 999999999, stays below the int limit of 2147483647; toInt() returns 0 for
    // a number beyond it.
    constexpr int kDigits = 9;
    return patternEdit(parent, u"[0-9]*"_qs, kDigits);
}

QLineEdit* newSignedNumberEdit(QWidget* parent) {
    constexpr int kSignAndDigits = 10;
    return patternEdit(parent, u"-?[0-9]*"_qs, kSignAndDigits);
}

void fillTranslated(QComboBox& combo, const QStringList& items) {
    const QSignalBlocker quiet(combo);
    // Translations are longer or shorter than the base texts.
    combo.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Clearing drops the selection and the first item added becomes the current one, so a bound
    // combo box needs a show() afterwards, before any read(), to keep its field's choice.
    combo.clear();
    for (const QString& item : items) {
        combo.addItem(CLanguageHelper::GetLangString(item));
    }
}

void translateCaptions(QWidget& page) {
    // Searches all nesting levels, but finds only children that exist at the time of the call.
    for (QWidget* child : page.findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(child) != nullptr ||
            qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QGroupBox*>(child) != nullptr) {
            prefsmith::SetWindowCaption(child);
        }
    }
}

bool meetsAll(std::initializer_list<Requirement> requirements) {
    // The `met` values are worked out before the call, so the order of the list decides only which
    // failure is reported.
    for (const Requirement& requirement : requirements) {
        if (requirement.met) {
            continue;
        }
        prefsmith::Message(requirement.message);
        if (requirement.control != nullptr) {
            requirement.control->setFocus();
        }
        return false;
    }
    return true;
}

void showRestartNotice() {
    prefsmith::Message(u"please restart this program"_qs);
}

}  // namespace prefsmith
