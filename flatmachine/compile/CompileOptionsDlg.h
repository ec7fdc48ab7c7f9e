#pragma once

#include "flatmachine/compile/CompileOptionKeys.h"
#include "settings/pages/KeyedControls.h"
#include "settings/pages/PageBindings.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QPushButton;

namespace velmar {

// "Compile Options": the most used compile options on one face, shown before
// each compile while Velmar key 57 is set. OK writes them; Cancel keeps the
// stored ones and the compile does not start. Its "Options" menu exports,
// imports and resets the dialog's own options.
class CCompileOptionsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CCompileOptionsDlg(QWidget* parent = nullptr);

    // The control that edits `option`; null for none.
    QWidget* Control(OptionKey option) const { return m_controls.control(option.Id()); }

    // The dialog's options as shown into a .COP file.
    void DoExport();
    // A .COP file's values of the dialog's options become the settings and
    // are shown.
    void DoImport();
    void DoDefaultValue();

    void accept() override;

private:
    // Takes the stored values of the dialog's options and shows them.
    void Reload();
    int& Value(OptionKey option) { return m_controls.value(option.Id()); }

    prefsmith::PageBindings m_bindings;
    prefsmith::KeyedControls m_controls;
    // "Do not show this dialogon next time": kept hidden, as the dialog
    // shows before every compile.
    QCheckBox* m_notAgain;
    QPushButton* m_optionsButton;
    QString m_copPath;
};

// Shows the dialog for the compile about to start; true when it was closed
// with OK.
bool ConfirmCompileOptions(QWidget* parent);

}  // namespace velmar
