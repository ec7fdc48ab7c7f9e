/*
 * Offers a table of actions as radio buttons and reports the chosen table position. The base class
 * builds the buttons and keeps the index; the three derived classes differ just in the table they
 * pass to it, and makeActionChoiceDlg picks among them by kind. A button's id in the group equals
 * its entry's position, which is how SetIndex finds a button and accept turns the checked one back
 * into an index.
 */
#include "flatmachine/dialogs/SelActDlg.h"

#include "settings/boxes/Message.h"
#include "settings/boxes/WindowPlacement.h"
#include "settings/controls/DialogButtons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmar {
namespace {

// Longer tables go on in a further column.
constexpr int kRadiosPerColumn = 7;

}  // namespace

CActionChoiceDlg::CActionChoiceDlg(std::span<const ActionEntry> actions, QWidget* parent)
    : QDialog(parent), m_radios(new QButtonGroup(this)) {
    setWindowTitle(u"Action Select"_qs);
    prefsmith::SetWindowCaption(this);
    auto* grid = new QGridLayout;
    for (std::size_t index = 0; index < actions.size(); ++index) {
        auto* radio = new QRadioButton(actions[index].choice.toString(), this);
        prefsmith::SetWindowCaption(radio);
        const int position = static_cast<int>(index);
        m_radios->addButton(radio, position);
        // Entries fill a column from the top before the next one starts: position 9 lands in row 2
        // of column 1, both counted from 0.
        grid->addWidget(radio, position % kRadiosPerColumn, position / kRadiosPerColumn);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(prefsmith::okCancelButtons(*this));
    SetIndex(0);
}

void CActionChoiceDlg::SetIndex(int index) {
    m_nIndex = index;
    if (QAbstractButton* radio = Radio(index)) {
        radio->setChecked(true);
    }
}

QAbstractButton* CActionChoiceDlg::Radio(int index) const {
    return m_radios->button(index);
}

void CActionChoiceDlg::accept() {
    // The id is -1 when nothing is checked, as with an empty table; the index set before then
    // stays.
    if (const int checked = m_radios->checkedId(); checked >= 0) {
        m_nIndex = checked;
    }
    QDialog::accept();
}

void CActionChoiceDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    prefsmith::MoveWindowToCursor(this);
}

CSelActDlg::CSelActDlg(QWidget* parent) : CActionChoiceDlg(actionTable(kCombinedActions), parent) {}

CSelActADlg::CSelActADlg(QWidget* parent)
    : CActionChoiceDlg(actionTable(kFirstActionSet), parent) {}

CSelActHDlg::CSelActHDlg(QWidget* parent)
    : CActionChoiceDlg(actionTable(kSecondActionSet), parent) {}

std::unique_ptr<CActionChoiceDlg> makeActionChoiceDlg(int kind, QWidget* parent) {
    switch (kind) {
        case kFirstActionSet:
            return std::make_unique<CSelActADlg>(parent);
        case kSecondActionSet:
            return std::make_unique<CSelActHDlg>(parent);
        // Any other kind gets the combined actions, so the result is not null.
        default:
            return std::make_unique<CSelActDlg>(parent);
    }
}

}  // namespace velmar
