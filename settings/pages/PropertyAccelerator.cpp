/*
 * Hosts two key grids on one settings page and passes apply, export and import on to them and to
 * the language helper. The constructor only keeps its arguments and lays out the buttons; the
 * grids are made in OnInitDialog(), so the other methods test for null first. A changed key
 * arrives as a posted-style window message that marks the page modified.
 */
#include "settings/pages/PropertyAccelerator.h"

#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/boxes/Message.h"
#include "settings/pages/AcceleratorGrids.h"
#include "settings/pages/PageBindings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace prefsmith {

namespace {

// The widths of the two grids' frames, as 122 to 190.
constexpr int kActionShare = 122;
constexpr int kMachineShare = 190;

}  // namespace

CPropertyAccelerator::CPropertyAccelerator(const SketchkitsInfoTag* tools, int count,
                                           QMenu* machineMenu, int machineKind, QWidget* parent)
    : PropertyPage(u"Accelerator Key"_qs, parent),
      m_tools(tools),
      m_count(count),
      m_machineMenu(machineMenu),
      m_machineKind(machineKind),
      m_grids(new QHBoxLayout) {
    auto* exportButton = new QPushButton(u"Export"_qs);
    auto* importButton = new QPushButton(u"Import"_qs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton);
    buttons->addWidget(importButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_grids, 1);
    layout->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, &CPropertyAccelerator::OnExport);
    connect(importButton, &QPushButton::clicked, this, &CPropertyAccelerator::OnImport);
}

void CPropertyAccelerator::OnInitDialog() {
    // Runs before the grids exist, so their inner widgets are not passed to it.
    prefsmith::translateCaptions(*this);
    m_actions = new CAcceleratorGridCtrl(m_tools, m_count, this);
    // The shares are stretch factors: 312 pixels would split into 122 and 190. Without a machine
    // menu this grid takes the full width.
    m_grids->addWidget(m_actions, kActionShare);
    if (m_machineMenu != nullptr) {
        m_machine = new CAcceleratorMachineGridCtrl(m_machineMenu, m_machineKind, this);
        m_grids->addWidget(m_machine, kMachineShare);
    }
}

void CPropertyAccelerator::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message != nullptr && message->number() == WM_ACCEL_KEY_CHANGED) {
        SetModified(true);
        return;
    }
    // Other events, including those that carry no window message, go on to the base class.
    PropertyPage::customEvent(event);
}

bool CPropertyAccelerator::OnApply() {
    if (!CheckData()) {
        return false;
    }
    // A page that was never shown has no grids and so writes no keys.
    if (m_actions != nullptr) {
        m_actions->SaveActionKeys();
    }
    if (m_machine != nullptr) {
        m_machine->SaveMenuKeys();
    }
    return true;
}

// Exports what is stored, not what the grids hold unapplied.
void CPropertyAccelerator::OnExport() {
    if (CLanguageHelper::AcceleratorExport()) {
        Message(u"export success!"_qs);
    }
}

void CPropertyAccelerator::OnImport() {
    if (!CLanguageHelper::AcceleratorImport()) {
        return;
    }
    // The grids must be refilled after an import; if they kept their earlier keys, the next
    // OnApply() would write those over the imported ones.
    if (m_actions != nullptr) {
        m_actions->FillActionKeys();
    }
    if (m_machine != nullptr) {
        m_machine->FillMenuKeys();
    }
    Message(u"import success!"_qs);
}

}  // namespace prefsmith
