#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace prefsmith {

// Couples a settings page's value fields with its controls. Values flow one
// way per event: show() puts the fields into the controls, read() takes the
// controls back into the fields. Changes the page makes in show() raise no
// change notice, so handlers that write a counterpart do not bounce.
class VEK_EXPORT PageBindings {
public:
    // Non-zero shows checked; `inverted`: checked exactly when the field is 0,
    // and a checked box stores 0, an unchecked one 1.
    void check(QCheckBox* box, int& field, bool inverted = false);
    // A digits-only edit; an empty edit reads as 0.
    void number(QLineEdit* edit, int& field);
    // A decimal number, shown with at most `decimals` places; an empty edit
    // reads as 0.
    void decimal(QLineEdit* edit, double& field, int decimals);
    // The selected item's index; nothing selected leaves the field as it was.
    void index(QComboBox* combo, int& field);
    void text(QLineEdit* edit, QString& field);
    // The id of the checked button; none checked leaves the field as it was,
    // and a field matching no button shows none checked.
    void radios(QButtonGroup* group, int& field);

    void read();
    void show();

    // Runs `handler` whenever the user changes `control` (a check box or radio
    // button clicked, an edit's text changed, a combo's selection changed).
    static void onChange(QObject* control, const std::function<void()>& handler);
    static void onChange(std::initializer_list<QObject*> controls,
                         const std::function<void()>& handler);

private:
    struct Binding {
        std::function<void()> read;
        std::function<void()> show;
        QObject* control;
    };
    std::vector<Binding> m_bindings;
};

// One test of a page's values: when it is not met, the page shows `message`
// and puts the focus on `control` (none: the focus stays).
struct Requirement {
    bool met;
    QString message;
    QWidget* control = nullptr;
};

// True when every requirement is met; otherwise shows the first failure's
// translated message and moves the focus as it says.
VEK_EXPORT bool meetsAll(std::initializer_list<Requirement> requirements);

// An edit that takes digits only, at most nine so every value fits an int.
VEK_EXPORT QLineEdit* newNumberEdit(QWidget* parent = nullptr);
// The same with a leading minus sign allowed.
VEK_EXPORT QLineEdit* newSignedNumberEdit(QWidget* parent = nullptr);
// Fills `combo` with the translations of `items`.
VEK_EXPORT void fillTranslated(QComboBox& combo, const QStringList& items);
// Replaces the text of every label, button and group box inside `page` by its
// translation.
VEK_EXPORT void translateCaptions(QWidget& page);
// "please restart this program", for options that take effect at the next start.
VEK_EXPORT void showRestartNotice();

}  // namespace prefsmith
