/*
 * Asks for the start side of the zigzag and remembers the answer. The constructor loads the stored
 * choice, builds the combo and wires both buttons. OK goes through accept(), which takes the
 * combo's index into m_nChoice and stores it before the dialog closes; Cancel leaves both
 * untouched. The combo's item order must match the FillStart values, because Start() casts the
 * index directly.
 */
#include "flatmachine/commands/FillJacquardViewDlg.h"

#include "language/LanguageHelper.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kStartKey = 0;

}  // namespace

// Any stored value other than 1 counts as 0, so the combo starts at a valid index.
CFillJacquardViewDlg::CFillJacquardViewDlg(QWidget* parent)
    : QDialog(parent),
      m_start(new QComboBox(this)),
      m_nChoice(GetFillJacquardViewParameters(kStartKey) == 1 ? 1 : 0) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Fill Jacquard View"_qs));
    m_start->addItem(CLanguageHelper::GetLangString(u"Left"_qs));
    m_start->addItem(CLanguageHelper::GetLangString(u"Right"_qs));
    m_start->setCurrentIndex(m_nChoice);

    auto* buttons = new QDialogButtonBox(this);
    m_ok =
        buttons->addButton(CLanguageHelper::GetLangString(u"OK"_qs), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFillJacquardViewDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFillJacquardViewDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_start);
    layout->addWidget(
        new QLabel(CLanguageHelper::GetLangString(u"even add needle, odd minus needle"_qs), this));
    layout->addWidget(buttons);
}

void CFillJacquardViewDlg::accept() {
    m_nChoice = m_start->currentIndex() == 1 ? 1 : 0;
    SetFillJacquardViewParameters(kStartKey, m_nChoice);
    QDialog::accept();
}

}  // namespace velmar
