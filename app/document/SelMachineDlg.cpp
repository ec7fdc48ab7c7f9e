/*
 * Lets the user pick one machine out of those the scanned plug-ins offer, and shows the page that
 * the plug-in builds for it. The first show event fills the list; after that each change of
 * selection removes the old page, asks the selected plug-in for a new one and fits the frame
 * around it. Accepting hands the page back to the plug-in, then records the choice in the dialog
 * and in the profile.
 */
#include "app/document/SelMachineDlg.h"

#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex {
namespace {

// Room for a plug-in's information page inside the frame.
constexpr QSize kPageFrameSize(420, 260);

// Where a plug-in places its page, in dialog coordinates: inside the frame,
// clear of its border and title.
platform::Rect PageRect(const QGroupBox& frame) {
    // contentsRect() is relative to the frame, so the frame's position is added to get dialog
    // coordinates. The right and bottom edges are left plus width and top plus height: left 20 and
    // width 400 give 420, where QRect::right() would give 419.
    const QRect inner = frame.contentsRect().translated(frame.pos()).adjusted(10, 15, -10, -15);
    return {inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height()};
}

}  // namespace

CSelMachineDlg::CSelMachineDlg(ApplicationProfile& profile, const QString& programFolder,
                               QWidget* parent)
    : QDialog(parent),
      m_profile(profile),
      m_programFolder(programFolder),
      m_factory(MachineFactory(profile)),
      m_machines(new QComboBox(this)),
      m_strInfo(new QLineEdit(this)),
      m_pageFrame(new QGroupBox(Translated(u"Config Machine"), this)),
      m_dontAskAgain(new QCheckBox(Translated(u"Do not show this dialogon next time"), this)) {
    setWindowTitle(Translated(u"Select Machine"));
    m_machines->setObjectName(u"machine"_qs);
    m_strInfo->setObjectName(u"info"_qs);
    m_strInfo->setReadOnly(true);
    m_pageFrame->setObjectName(u"configMachine"_qs);
    m_pageFrame->setMinimumSize(kPageFrameSize);
    m_dontAskAgain->setObjectName(u"dontAskAgain"_qs);
    m_dontAskAgain->setChecked(UsesStoredMachineChoice());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_next = buttons->button(QDialogButtonBox::Ok);
    m_next->setObjectName(u"next"_qs);
    m_next->setText(Translated(u"Next"));
    m_next->setEnabled(false);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(u"cancel"_qs);
    cancel->setText(Translated(u"Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(Translated(u"Machine Name"), this));
    nameRow->addWidget(m_machines, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(m_strInfo);
    layout->addWidget(m_pageFrame);
    layout->addWidget(m_dontAskAgain);
    layout->addWidget(buttons);
    // The page is placed at a fixed spot of the frame.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CSelMachineDlg::~CSelMachineDlg() {
    // A plug-in may destroy its page with its machine type; a page left alive
    // goes while the code of its plug-in is still loaded.
    for (const std::unique_ptr<MachinePluginEntry>& entry : m_entries) {
        entry->probe.reset();
    }
    DestroyPage();
}

void CSelMachineDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again gets another show event; without the flag the
    // plug-ins would be scanned again and their machines listed twice.
    if (!m_populated) {
        m_populated = true;
        Populate();
    }
}

void CSelMachineDlg::Populate() {
    m_entries = ScanMachinePlugins(m_programFolder, m_factory);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        for (const QString& name : m_entries[index]->names) {
            // The item data is the index into m_entries, since a plug-in may offer several
            // machines. If the first plug-in names two and the second one, the rows carry 0, 0 and
            // 1.
            m_machines->addItem(name, static_cast<int>(index));
        }
    }
    // findText() gives -1 without a match, which leaves nothing selected and Next disabled. The
    // signal is connected only after this, so the first selection is handled once, by the direct
    // call below.
    m_machines->setCurrentIndex(
        m_machines->findText(LastMachineName(m_profile), Qt::MatchStartsWith));
    connect(m_machines, &QComboBox::currentIndexChanged, this, &CSelMachineDlg::OnSelchangeMachine);
    OnSelchangeMachine();
}

MachinePluginEntry* CSelMachineDlg::SelectedEntry() const {
    const int index = m_machines->currentIndex();
    return index < 0
               ? nullptr
               : m_entries[static_cast<std::size_t>(m_machines->itemData(index).toInt())].get();
}

void CSelMachineDlg::OnSelchangeMachine() {
    MachinePluginEntry* entry = SelectedEntry();
    m_next->setEnabled(entry != nullptr);
    if (entry == nullptr) {
        return;
    }
    DestroyPage();
    stitchbed::CStitchbedType& probe = *entry->probe;
    QString info;
    m_page = probe.GetMachineInfo(probe.GetFactoryId(), m_machines->currentText(),
                                  PageRect(*m_pageFrame), this, info);
    m_strInfo->setText(info);
    FitFrameToPage();
}

// A page that needs more room than the frame offers, as in a language of
// longer labels, widens the frame rather than being squeezed.
void CSelMachineDlg::FitFrameToPage() {
    QWidget* page = m_page.data();
    if (page == nullptr) {
        return;
    }
    const QSize inner = PageRect(*m_pageFrame).toQRect().size();
    const QSize needed = page->sizeHint().expandedTo(page->minimumSizeHint());
    if (needed.width() <= inner.width() && needed.height() <= inner.height()) {
        return;
    }
    // Only the direction that lacks room grows: a page needing 500 x 200 in an inner area of 400 x
    // 230 adds 100 x 0.
    m_pageFrame->setMinimumSize(m_pageFrame->size() + (needed - inner).expandedTo({0, 0}));
    // Applies the new minimum size at once, so that PageRect() below measures the frame after it
    // has grown.
    layout()->activate();
    page->setGeometry(PageRect(*m_pageFrame).toQRect());
}

void CSelMachineDlg::DestroyPage() {
    // The QPointer turns null when the page dies, and deleting null does nothing, so this may be
    // called when there is no page or the plug-in has already destroyed it.
    delete m_page.data();
}

void CSelMachineDlg::accept() {
    MachinePluginEntry* entry = SelectedEntry();
    if (entry == nullptr) {
        return;
    }
    // The plug-in receives its page before it is asked for the machine type, so an answer that
    // depends on the page is current. The page may be null here.
    entry->probe->SetMachineInfo(m_page);
    m_choice = {.path = entry->path,
                .name = m_machines->currentText(),
                .type = entry->probe->GetMachineType()};
    StoreMachineChoice(m_profile, m_choice, m_dontAskAgain->isChecked());
    QDialog::accept();
}

}  // namespace tarvex
