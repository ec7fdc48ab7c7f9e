/*
 * Shows a page number field above OK and Cancel and stays open until the number is allowed or the
 * user cancels. Both buttons are wired to the dialog's own slots, so OK runs the check in accept.
 * A refused entry shows a message, returns the focus to the field and leaves m_nPage as it was.
 */
#include "flatmachine/dialogs/AssignPageDlg.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {

CAssignPageDlg::CAssignPageDlg(int maxPage, int current, QWidget* parent)
    : QDialog(parent), m_nMaxPage(maxPage), m_nCurrent(current), m_edit(new QLineEdit(this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Assign Page"_qs));
    // Keeps out letters but sets no range; accept checks the limits.
    m_edit->setValidator(new QIntValidator(m_edit));
    m_edit->setText(QString::number(m_nPage));
    auto* form = new QFormLayout;
    form->addRow(new QLabel(CLanguageHelper::GetLangString(u"Page No"_qs), this), m_edit);
    auto* buttons = new QDialogButtonBox(this);
    m_ok =
        buttons->addButton(CLanguageHelper::GetLangString(u"OK"_qs), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAssignPageDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAssignPageDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Pages count from 1 and current from 0, so a current of 4 rules out page 5. With -1 the excluded
// number is 0, which the lower limit already refuses.
bool CAssignPageDlg::IsAllowedPage(int page, int maxPage, int current) {
    return page >= 1 && page <= maxPage && page != current + 1;
}

void CAssignPageDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_edit->setCursorPosition(static_cast<int>(m_edit->text().size()));
    m_edit->setFocus();
}

void CAssignPageDlg::accept() {
    bool number = false;
    const int page = m_edit->text().trimmed().toInt(&number);
    if (!number || !IsAllowedPage(page, m_nMaxPage, m_nCurrent)) {
        prefsmith::Message(u"please input page no"_qs);
        m_edit->setFocus();
        return;
    }
    m_nPage = page;
    QDialog::accept();
}

}  // namespace velmar
