/*
 * Lets the user edit the list of separation colours and choose between Split and Revert. The
 * constructor fills the list from the stored settings string. Both choices run through Finish,
 * which copies the codes into the dialog, stores them and accepts. Cancel and Enter reject
 * instead, leaving the mode at None and the collected colours empty in a fresh dialog. The caller
 * reads mode and colours after exec() returns.
 */
#include "flatmachine/commands/PartSplitDlg.h"

#include "flatmachine/controls/ColourCodeList.h"
#include "language/LanguageHelper.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace velmar {
namespace {

// Reading and storing share this key; with two different ones the dialog would not open with the
// colours last used.
constexpr int kPartSplitColoursKey = 0;

QPushButton* Button(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(CLanguageHelper::GetLangString(text), parent);
    // Enter ends the dialog as Cancel does, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The child widgets get the dialog as parent, so Qt deletes them with it and the raw pointers need
// no cleanup.
CPartSplitDlg::CPartSplitDlg(QWidget* parent)
    : QDialog(parent),
      m_colours(new ColourCodeList(u"Color"_qs, this)),
      m_add(Button(u"Add"_qs, this)),
      m_delete(Button(u"Delete"_qs, this)),
      m_revert(Button(u"Revert"_qs, this)),
      m_split(Button(u"Split"_qs, this)),
      m_cancel(Button(u"Cancel"_qs, this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Partial separation"_qs));
    QString stored;
    GetPartSplitStringParameters(kPartSplitColoursKey, stored);
    m_colours->Load(stored);

    connect(m_add, &QPushButton::clicked, this, &CPartSplitDlg::OnAddColor);
    connect(m_delete, &QPushButton::clicked, this, &CPartSplitDlg::OnDeleteColor);
    connect(m_split, &QPushButton::clicked, this, &CPartSplitDlg::OnSplit);
    connect(m_revert, &QPushButton::clicked, this, &CPartSplitDlg::OnRevert);
    connect(m_cancel, &QPushButton::clicked, this, &CPartSplitDlg::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_colours, 0, 0, 6, 1);
    layout->addWidget(m_add, 0, 1);
    layout->addWidget(m_delete, 1, 1);
    // The empty row 2 takes the spare height, which keeps Add and Delete at the top and the other
    // three buttons at the bottom.
    layout->setRowStretch(2, 1);
    layout->addWidget(m_revert, 3, 1);
    layout->addWidget(m_split, 4, 1);
    layout->addWidget(m_cancel, 5, 1);
}

void CPartSplitDlg::OnAddColor() {
    m_colours->AskAndAdd(u"Color"_qs, 1);
}

void CPartSplitDlg::OnDeleteColor() {
    m_colours->DeleteSelected();
}

prefsmith::CustomList& CPartSplitDlg::ColourList() const {
    return *m_colours;
}

void CPartSplitDlg::OnSplit() {
    Finish(Mode::Split);
}

void CPartSplitDlg::OnRevert() {
    Finish(Mode::Revert);
}

// The colours and mode are set before accept(), since that ends exec() and the caller then reads
// them. An empty list is stored too.
void CPartSplitDlg::Finish(Mode mode) {
    m_collected = m_colours->Codes();
    m_mode = mode;
    SetPartSplitStringParameters(kPartSplitColoursKey, ColourCodeList::Joined(m_collected));
    accept();
}

void CPartSplitDlg::keyPressEvent(QKeyEvent* event) {
    // Enter is caught before QDialog sees it, so it cannot press a default button. Other keys keep
    // their usual effect, such as Escape closing the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace velmar
