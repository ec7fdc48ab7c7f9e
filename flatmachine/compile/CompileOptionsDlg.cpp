/*
 * Builds the compile options dialog from a table of rows and moves its values between controls,
 * settings and files. Reload takes the stored values into the controls, and accept reads the
 * controls back and writes every option of the dialog. Export works from the shown values without
 * storing them, while import and reset change the settings first and then call Reload. The loops
 * over settings and files use kCompileOptionsDlgKeys, whereas the controls come from kDialogRows,
 * so the two lists must agree.
 */
#include "flatmachine/compile/CompileOptionsDlg.h"

#include "flatmachine/compile/CompileOptionMenu.h"
#include "flatmachine/compile/CopTransfer.h"
#include "flatmachine/compile/RedText.h"
#include "platform/archive/Archive.h"
#include "settings/boxes/Message.h"
#include "settings/groups/VelmarChoices.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmar {
namespace {

using prefsmith::ControlKind;

// The values index the forms vector in the constructor, so their order must match the group titles
// there: 0 is Machine, 1 is Jacquard, 2 is Safe Needles.
enum DialogFrame { MachineOptions, JacquardOptions, SafeNeedleOptions };

struct DialogRow {
    prefsmith::KeyedControl control;
    bool red = false;
};

// The inner braces fill the control and a trailing true sets red. A row whose key is missing from
// kCompileOptionsDlgKeys would show a control that is neither loaded from the settings nor saved.
constexpr DialogRow kDialogRows[] = {
    {{ControlKind::Check, VelmarPreCheck, u"Check Before Compile", MachineOptions}},
    {{ControlKind::Check, VelmarSaveExpand, u"Save Expand File", MachineOptions}},
    {{ControlKind::Check, VelmarFBTransfer, u"F&&B Separately Transition", MachineOptions}},
    {{.kind = ControlKind::Combo,
      .key = Velmar191_198,
      .label = u"Color 191-198",
      .frame = MachineOptions,
      .items = prefsmith::kFixedPackageKnitItems}},
    {{ControlKind::Check, VelmarAutoPackagePage, u"Auto Package Page", MachineOptions}},
    {{ControlKind::Check, VelmarEnablePartialPackage, u"Enable Partial Package", MachineOptions}},
    {{ControlKind::Check, VelmarBrevane, u"Scissor with Clamp", MachineOptions}},
    {{ControlKind::Check, Velmar1x1Conversion, u"1x1 Conversion", MachineOptions}, true},
    {{ControlKind::Check, VelmarMergeKnitTransfer, u"Merge Knit,Transfer", MachineOptions}},
    {{ControlKind::Check, VelmarTuckAutoConnection, u"tuck auto connection", MachineOptions}},
    {{ControlKind::Check, VelmarSinkEnableTransition, u"sink enable only transition",
      MachineOptions}},
    {{.kind = ControlKind::Combo,
      .key = VelmarJacquardTuckMode,
      .label = u"Tuck Mode",
      .frame = JacquardOptions,
      .items = prefsmith::kJacquardTuckModeItems}},
    {{ControlKind::Number, VelmarJacquardTuckDistance, u"Tuck Distance", JacquardOptions}},
    {{ControlKind::Number, VelmarJacquardTuckInterval, u"Tuck Interval", JacquardOptions}},
    {{ControlKind::Number, VelmarJacquardTuckNumber, u"Tuck Number", JacquardOptions}},
    {{.kind = ControlKind::Combo,
      .key = VelmarJacquardBackMode,
      .label = u"Background Mode",
      .frame = JacquardOptions,
      .items = prefsmith::kJacquardBackModeItems}},
    {{ControlKind::Check, VelmarJacquardSpeed, u"try to speed optimization", JacquardOptions},
     true},
    {{ControlKind::Check, VelmarJacquardNew, u"try to new background", JacquardOptions}, true},
    {{ControlKind::Check, VelmarJacquardTuckPosition, u"try to new tuck position",
      JacquardOptions}},
    {{ControlKind::Check, VelmarJacquardConnect, u"Auto Connect", JacquardOptions}},
    {{ControlKind::Check, VelmarJacquardLycar, u"Fixed Lycar's Speed && Roll", JacquardOptions}},
    {{ControlKind::Number, VelmarIntarsiaSafeNeedle, u"Intarsia", SafeNeedleOptions}},
    {{ControlKind::Number, VelmarVNeckSafeNeedle, u"v neck", SafeNeedleOptions}},
};

// The lists whose unchosen state stands for their first item.
constexpr OptionKey kLists[] = {
    {Velmar191_198}, {VelmarJacquardTuckMode}, {VelmarJacquardBackMode}};

}  // namespace

// Each control change is read into the bound values at once, but reaches the settings only through
// accept. The m_controls member is built on m_bindings, so m_bindings has to stay declared before
// it.
CCompileOptionsDlg::CCompileOptionsDlg(QWidget* parent)
    : QDialog(parent),
      m_controls(m_bindings, [this] { m_bindings.read(); }),
      m_notAgain(new QCheckBox(u"Do not show this dialogon next time"_qs)),
      m_optionsButton(new QPushButton(u"Options"_qs)) {
    setObjectName(u"CompileOptions"_qs);
    setWindowTitle(u"Compile Options"_qs);

    std::vector<QFormLayout*> forms;
    for (const QString& title : {u"Machine"_qs, u"Jacquard"_qs, u"Safe Needles"_qs}) {
        auto* box = new QGroupBox(title);
        forms.push_back(new QFormLayout(box));
    }
    for (const DialogRow& row : kDialogRows) {
        QWidget* control =
            m_controls.add(row.control, *forms[static_cast<std::size_t>(row.control.frame)]);
        if (row.red) {
            ShowInRed(*control);
        }
    }

    auto* right = new QVBoxLayout;
    // A form's parentWidget is the group box it was created on, so the boxes need no list of their
    // own.
    right->addWidget(forms[JacquardOptions]->parentWidget());
    right->addWidget(forms[SafeNeedleOptions]->parentWidget());
    right->addStretch(1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(forms[MachineOptions]->parentWidget(), 1, Qt::AlignTop);
    frames->addLayout(right, 1);

    // The button is passed as the menu's owner because setMenu does not take ownership. Button and
    // menu go with the dialog, so the callbacks that capture this do not outlive it.
    m_optionsButton->setMenu(
        MakeCompileOptionMenu(*m_optionsButton, {.load = {},
                                                 .exportOptions = [this] { DoExport(); },
                                                 .importOptions = [this] { DoImport(); },
                                                 .defaultValue = [this] { DoDefaultValue(); }}));
    auto* ok = new QPushButton(u"OK"_qs);
    auto* cancel = new QPushButton(u"Cancel"_qs);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CCompileOptionsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CCompileOptionsDlg::reject);
    m_notAgain->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_notAgain);
    buttons->addWidget(m_optionsButton);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);

    prefsmith::SetWindowCaption(this);
    prefsmith::translateCaptions(*this);
    // The combos get their items before Reload shows the stored choices in them.
    m_controls.fillCombos();
    Reload();
}

// Overwrites whatever the controls hold, so edits not yet confirmed with OK are lost when an
// import or a reset ends here.
void CCompileOptionsDlg::Reload() {
    for (const OptionKey option : kCompileOptionsDlgKeys) {
        Value(option) = ReadOption(option);
    }
    m_bindings.show();
}

void CCompileOptionsDlg::accept() {
    m_bindings.read();
    for (const OptionKey option : kLists) {
        // A list with nothing chosen gives a negative value: -1 becomes 0, the first item, while a
        // choice such as 2 stays 2.
        Value(option) = std::max(Value(option), 0);
    }
    for (const OptionKey option : kCompileOptionsDlgKeys) {
        WriteOption(option, Value(option));
    }
    if (m_notAgain->isChecked()) {
        SetVelmarParameters(VelmarCompileOptions, 0);
    }
    // Closes the dialog only after the options are written, so the compile that follows an
    // accepted dialog finds them in the settings.
    QDialog::accept();
}

void CCompileOptionsDlg::DoExport() {
    m_bindings.read();
    platform::ArchiveWriter pairs;
    // The callback supplies the dialog's current values in place of the stored ones, so edits not
    // yet confirmed are exported too.
    SerializeStore(pairs, kCompileOptionsDlgKeys,
                   [this](OptionKey option) { return Value(option); });
    platform::writeEndPair(pairs);
    ExportCompileOptions(m_copPath, pairs);
}

void CCompileOptionsDlg::DoImport() {
    // Without a result, neither the settings nor the controls change. With one, the values are
    // stored at once, and a later Cancel does not take them back.
    if (const std::optional<platform::ValuePairs> pairs = ImportCompileOptions(m_copPath)) {
        SerializeLoad(*pairs, kCompileOptionsDlgKeys);
        Reload();
    }
}

// Resets the stored options immediately, not on OK, so Cancel afterwards keeps the defaults.
void CCompileOptionsDlg::DoDefaultValue() {
    LoadDefaultOptions(kCompileOptionsDlgKeys);
    Reload();
}

// Blocks in exec until the dialog closes; Cancel or closing the window gives Rejected and so
// false.
bool ConfirmCompileOptions(QWidget* parent) {
    CCompileOptionsDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace velmar
