#pragma once

#include "drawing/dialogs/TranslatedDialog.h"
#include "platform/support/Export.h"
#include "settings/pages/PageBindings.h"

#include <QStringView>

#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;

namespace sketchkit {

// What every option dialog of the drawing tools does: its caption and
// controls are translated and it moves to the pointer when it first shows,
// OK closes it only when Apply accepts the entries, and Cancel writes nothing.
// Controls the tests reach carry object names.
class VEK_EXPORT ToolDialog : public TranslatedDialog {
    Q_OBJECT

public:
    void accept() override;

protected:
    // `caption` is a base text.
    ToolDialog(const QString& caption, QWidget* parent, Placement placement = Placement::AtPointer);

    // Puts `content` above OK and Cancel.
    void setContent(QLayout* content);
    // Reads the controls, checks them and writes the settings; false, the
    // dialog kept open, after refusing an entry.
    virtual bool Apply() = 0;

    // Tells the user `text` and puts the focus on `control`.
    static void Refuse(QWidget& control, const QString& text);
    // Reads the controls into `options`, checks them and saves them; a
    // refusal puts the focus on the control that `controlOf` gives for the
    // refused field.
    template <typename Options, typename ControlOf>
    bool CheckAndSave(Options& options, ControlOf controlOf) {
        m_bindings.read();
        if (const auto refusal = options.Check()) {
            Refuse(*controlOf(refusal->field), refusal->text);
            return false;
        }
        options.Save();
        return true;
    }
    // Radio buttons of the base texts `texts`, their ids counted from 0, owned
    // by this dialog until they are laid out.
    QButtonGroup* newRadios(std::initializer_list<QStringView> texts);

    prefsmith::PageBindings m_bindings;
};

// A digits-only edit, named `name` for the tests.
VEK_EXPORT QLineEdit* NamedNumberEdit(const QString& name);
// A check box of the base text `text`, named `name`.
VEK_EXPORT QCheckBox* NamedCheck(const QString& text, const QString& name = {});
// A push button of the base text `text`, named `name`.
VEK_EXPORT QPushButton* NamedButton(const QString& text, const QString& name);
// The radios of `group` in a box titled with the base text `title`, `columns`
// to a row.
VEK_EXPORT QGroupBox* RadioBox(const QString& title, const QButtonGroup& group, int columns);

// A dialog that refuses nothing: OK writes the options its controls show.
// `Options` loads itself and saves itself.
template <typename Options>
class UncheckedDialog : public ToolDialog {
protected:
    UncheckedDialog(const QString& caption, QWidget* parent)
        : ToolDialog(caption, parent), m_options(Options::Load()) {}

    bool Apply() override {
        m_bindings.read();
        m_options.Save();
        return true;
    }

    Options m_options;
};

}  // namespace sketchkit
