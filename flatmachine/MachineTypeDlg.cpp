/*
 * Lets the user pick a machine and see its description page before switching to it. Each change in
 * the combo box replaces the page in the frame through GetMachineInfo. Accepting passes the chosen
 * name and the page, with any edits, to ChangeMachine; cancelling never calls it, so the
 * document's machine stays.
 */
#include "flatmachine/MachineTypeDlg.h"

#include "flatmachine/VelmarType.h"
#include "language/LanguageHelper.h"
#include "settings/controls/OkCancelButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {

CMachineTypeDlg::CMachineTypeDlg(CVelmarType& machine, QWidget* parent)
    : QDialog(parent),
      m_machine(machine),
      m_machines(new QComboBox(this)),
      m_frame(new QGroupBox(this)),
      m_ok(nullptr) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Machine Type"_qs));
    QDialogButtonBox* buttons = prefsmith::OkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_frame->setLayout(new QVBoxLayout);
    m_frame->setMinimumSize(320, 300);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(CLanguageHelper::GetLangString(u"Select Machine"_qs), this));
    layout->addWidget(m_machines);
    layout->addWidget(m_frame, 1);
    layout->addWidget(buttons);

    QStringList names;
    m_machine.GetMachineNames(names);
    m_machines->addItems(names);
    // A current machine that is not in the list gives index -1, which leaves nothing chosen and OK
    // disabled.
    m_machines->setCurrentIndex(static_cast<int>(names.indexOf(m_machine.GetMachineName())));
    // Connected only after the index is set; the direct call below then builds the first page
    // exactly once.
    connect(m_machines, &QComboBox::currentIndexChanged, this,
            &CMachineTypeDlg::OnSelchangeMachine);
    OnSelchangeMachine();
}

CMachineTypeDlg::~CMachineTypeDlg() {
    delete m_info.data();
}

void CMachineTypeDlg::OnSelchangeMachine() {
    const bool chosen = m_machines->currentIndex() >= 0;
    m_ok->setEnabled(chosen);
    if (!chosen) {
        return;
    }
    // The old page goes before the new one is made, and the QPointer turns null with it.
    delete m_info.data();
    QString note;
    m_info = m_machine.GetMachineInfo(m_machine.GetFactoryId(), m_machines->currentText(), {},
                                      m_frame, note);
    if (m_info != nullptr) {
        m_frame->layout()->addWidget(m_info);
    }
    m_machines->setFocus();
}

void CMachineTypeDlg::accept() {
    // Without a choice there is no name to pass on, so the dialog stays open.
    if (m_machines->currentIndex() < 0) {
        return;
    }
    m_machine.ChangeMachine(m_machines->currentText(), m_info);
    QDialog::accept();
}

}  // namespace velmar
