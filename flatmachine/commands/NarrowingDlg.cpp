/*
 * Builds the Narrowing Split dialog, fills it from the stored settings and writes the answers back
 * on OK. The constructor loads the two options and the joined colour list, then sets up the
 * widgets from them. Only accept() copies the widgets' state into the members that the getters
 * read, so those hold the new answers only after OK.
 */
#include "flatmachine/commands/NarrowingDlg.h"

#include "flatmachine/controls/ColourCodeList.h"
#include "language/LanguageHelper.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

namespace velmar {
namespace {

// The constructor and accept() have to use the same key for the same setting; kColoursKey goes to
// the string functions, the other two to the integer ones.
enum NarrowingKey { kSeparatelyKey = 0, kKeepColoursKey = 1, kColoursKey = 2 };

}  // namespace

CNarrowingDlg::CNarrowingDlg(QWidget* parent)
    : QDialog(parent),
      m_colours(new ColourCodeList(u"Narrowing Color"_qs, this)),
      m_add(new QPushButton(CLanguageHelper::GetLangString(u"Add"_qs), this)),
      m_delete(new QPushButton(CLanguageHelper::GetLangString(u"Delete"_qs), this)),
      m_separatelyCheck(
          new QCheckBox(CLanguageHelper::GetLangString(u"separately transition"_qs), this)),
      m_keepColoursCheck(new QCheckBox(CLanguageHelper::GetLangString(u"original color"_qs), this)),
      m_ok(nullptr),
      m_nSeparately(GetNarrowingSplitParameters(kSeparatelyKey)),
      m_nKeepColours(GetNarrowingSplitParameters(kKeepColoursKey)) {
    GetNarrowingSplitStringParameters(kColoursKey, m_strColours);
    setWindowTitle(CLanguageHelper::GetLangString(u"Narrowing Split"_qs));
    m_separatelyCheck->setChecked(m_nSeparately != 0);
    m_keepColoursCheck->setChecked(m_nKeepColours != 0);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    // m_ok starts as null because the button can only be made once its button box exists.
    m_ok =
        buttons->addButton(CLanguageHelper::GetLangString(u"OK"_qs), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(CLanguageHelper::GetLangString(u"Cancel"_qs), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNarrowingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNarrowingDlg::reject);
    // Codes from 1 to 255: 0 is the empty cell, never a narrowing colour.
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_colours->AskAndAdd(u"Narrowing Color"_qs, 1); });
    connect(m_delete, &QPushButton::clicked, m_colours, &ColourCodeList::DeleteSelected);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_colours, 0, 0, 3, 1);
    layout->addWidget(m_add, 0, 1);
    layout->addWidget(m_delete, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(m_separatelyCheck, 3, 0);
    layout->addWidget(m_keepColoursCheck, 4, 0);
    layout->addWidget(buttons, 3, 1, 2, 1, Qt::AlignBottom);
    m_colours->Load(m_strColours);
}

prefsmith::CustomList& CNarrowingDlg::ColourList() const {
    return *m_colours;
}

// Cancel does not come through here, so it leaves the settings as they were and the chosen colours
// empty.
void CNarrowingDlg::accept() {
    m_chosenColours = m_colours->Codes();
    m_nSeparately = m_separatelyCheck->isChecked() ? 1 : 0;
    m_nKeepColours = m_keepColoursCheck->isChecked() ? 1 : 0;
    SetNarrowingSplitParameters(kSeparatelyKey, m_nSeparately);
    SetNarrowingSplitParameters(kKeepColoursKey, m_nKeepColours);
    // The string is joined from the codes just taken, so the stored list matches what
    // ChosenColours returns.
    m_strColours = ColourCodeList::Joined(m_chosenColours);
    SetNarrowingSplitStringParameters(kColoursKey, m_strColours);
    // Comes last, so that the members and settings are complete when exec() returns Accepted.
    QDialog::accept();
}

}  // namespace velmar
