/*
 * Lets the user enter the two sides of a grid and choose whether to keep its data. The sides start
 * from the constructor's arguments, while the keep flag starts from the settings. On OK, ReadSide
 * checks each edit, and once both pass the members and the settings are written together and the
 * dialog closes.
 */
#include "flatmachine/dialogs/SetSizeDlg.h"

#include "flatmachine/dialogs/BackIntarsiaCells.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"
#include "settings/groups/PatternOperationSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {
namespace {

QLineEdit* SideEdit(int side, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(side), parent);
    edit->setMaxLength(4);
    return edit;
}

}  // namespace

CSetSizeDlg::CSetSizeDlg(int height, int width, QWidget* parent)
    : QDialog(parent),
      m_heightEdit(SideEdit(height, this)),
      m_widthEdit(SideEdit(width, this)),
      m_keepCheck(new QCheckBox(CLanguageHelper::GetLangString(u"Keep Current Data"_qs), this)),
      m_nHeight(height),
      m_nWidth(width),
      m_bKeep(GetBackIntarsiaParameters(BackIntarsiaKeep) != 0) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Set Size"_qs));
    m_keepCheck->setChecked(m_bKeep);

    auto* sides = new QFormLayout;
    sides->addRow(CLanguageHelper::GetLangString(u"Height"_qs), m_heightEdit);
    sides->addRow(CLanguageHelper::GetLangString(u"Width"_qs), m_widthEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(m_keepCheck);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

void CSetSizeDlg::accept() {
    int height = 0;
    int width = 0;
    // Height is checked first and a failure stops there, so the user gets one message at a time.
    // Reading into locals matters, because ReadSide writes its result even when it fails: "abc"
    // gives 0.
    if (!ReadSide(*m_heightEdit, height) || !ReadSide(*m_widthEdit, width)) {
        return;
    }
    m_nHeight = height;
    m_nWidth = width;
    m_bKeep = m_keepCheck->isChecked();
    SetBackIntarsiaParameters(BackIntarsiaHeight, m_nHeight);
    SetBackIntarsiaParameters(BackIntarsiaWidth, m_nWidth);
    SetBackIntarsiaParameters(BackIntarsiaKeep, m_bKeep ? 1 : 0);
    QDialog::accept();
}

bool CSetSizeDlg::ReadSide(QLineEdit& edit, int& side) {
    bool number = false;
    // Spaces around the number are ignored; empty text sets the flag to false.
    side = edit.text().trimmed().toInt(&number);
    if (number && side >= 1 && side <= BackIntarsiaCells::kSide) {
        return true;
    }
    prefsmith::Message(u"Please enter an integer between 1 and 64."_qs);
    edit.setFocus();
    edit.selectAll();
    return false;
}

}  // namespace velmar
