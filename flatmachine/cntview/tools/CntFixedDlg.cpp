/*
 * Asks for a range of rows and for the system positions to fix, and ends with OK only when both
 * make sense. The constructor builds four boxes and labels as many as the machine needs. accept()
 * checks the input in steps, and stores it for the getters once all checks have passed. Until then
 * the getters return zeros and cleared flags.
 */
#include "flatmachine/cntview/tools/CntFixedDlg.h"

#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace velmar {
namespace {

constexpr int kEditWidth = 80;

// The labels of the boxes from the left; boxes without one are hidden.
std::vector<const char16_t*> BoxLabels(int systems) {
    switch (systems) {
        case 2:
            return {u"Left System", u"Right System"};
        case 3:
            return {u"Left System", u"Middle System", u"Right System"};
        default:
            // The right pair counts down towards the edge: box 3 is Right System 2 and box 4 is
            // Right System 1. Any count other than 2 or 3 gets these four labels.
            return {u"Left System 1", u"Left System 2", u"Right System 2", u"Right System 1"};
    }
}

QLineEdit* PositionEdit(int row, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(row), parent);
    // Has no limits of its own, so zero, negative and too large numbers can be typed; accept()
    // checks the range.
    edit->setValidator(new QIntValidator(edit));
    edit->setFixedWidth(kEditWidth);
    return edit;
}

}  // namespace

CCntFixedDlg::CCntFixedDlg(int row, int rowCount, int systems, QWidget* parent)
    : QDialog(parent),
      m_nRowCount(rowCount),
      m_nSystems(systems),
      m_start(PositionEdit(row, this)),
      m_end(PositionEdit(row, this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Fixed"_qs));
    auto* form = new QFormLayout;
    form->addRow(new QLabel(CLanguageHelper::GetLangString(u"Start Position"_qs), this), m_start);
    form->addRow(new QLabel(CLanguageHelper::GetLangString(u"End Position"_qs), this), m_end);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    const std::vector<const char16_t*> labels = BoxLabels(systems);
    for (std::size_t k = 0; k < m_boxes.size(); ++k) {
        m_boxes[k] = new QCheckBox(this);
        if (k < labels.size()) {
            m_boxes[k]->setText(CLanguageHelper::GetLangString(QString::fromUtf16(labels[k])));
        } else {
            // A hidden box still exists and stays unchecked, so accept() can read all four without
            // a null check.
            m_boxes[k]->hide();
        }
        layout->addWidget(m_boxes[k]);
    }
    layout->addWidget(prefsmith::OkCancelButtons(*this));
}

bool CCntFixedDlg::LastFlag() const {
    switch (m_nSystems) {
        case 2:
        case 3:
        case 4:
            // Boxes count from 0, so a machine of 3 systems gives flag 2, the third box.
            return m_flags[static_cast<std::size_t>(m_nSystems - 1)];
        default:
            return m_flags[0];
    }
}

void CCntFixedDlg::Refuse(const QString& text, QWidget& focus) {
    prefsmith::Message(text);
    focus.setFocus();
}

void CCntFixedDlg::accept() {
    // toInt() gives 0 for empty or unreadable text, which the next check refuses.
    const int start = m_start->text().toInt();
    const int end = m_end->text().toInt();
    // With 100 rows, 5 to 3 is refused here with the focus on the start, while 5 to 120 passes and
    // is refused below with the focus on the end.
    if (start < 1 || end < start) {
        Refuse(u"Invalid Data"_qs, *m_start);
        return;
    }
    if (end > m_nRowCount) {
        Refuse(u"Invalid Data"_qs, *m_end);
        return;
    }
    FixedFlags flags{};
    for (std::size_t k = 0; k < m_boxes.size(); ++k) {
        flags[k] = m_boxes[k]->isChecked();
    }
    // At least one position must be checked, or there would be nothing to fix onto.
    if (std::find(flags.begin(), flags.end(), true) == flags.end()) {
        Refuse(u"please fixed system"_qs, *m_boxes[0]);
        return;
    }
    // Reached after every check has passed; a refusal returns earlier, which keeps the dialog open
    // and these members unchanged.
    m_nStart = start;
    m_nEnd = end;
    m_flags = flags;
    QDialog::accept();
}

}  // namespace velmar
