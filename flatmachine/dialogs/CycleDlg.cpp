/*
 * Asks for a range of rows and a repeat count, and hands them over once they pass the checks.
 * SetRows seeds the members, showEvent copies them into the edits, and accept reads the edits
 * back, so SetRows must be called before the dialog is shown for its rows to appear. Cancelling
 * leaves the members as they were.
 */
#include "flatmachine/dialogs/CycleDlg.h"

#include "settings/boxes/Message.h"
#include "settings/controls/OkCancelButtons.h"
#include "settings/pages/PageBindings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {
namespace {

// Empty text, text that is no number and a number too large for unsigned all give 0, which the
// checks in accept refuse.
unsigned ReadNumber(const QLineEdit& edit) {
    return edit.text().toUInt();
}

}  // namespace

CCycleDlg::CCycleDlg(unsigned rowCount, QWidget* parent)
    : QDialog(parent),
      m_rowCount(rowCount),
      m_startEdit(prefsmith::newNumberEdit()),
      m_endEdit(prefsmith::newNumberEdit()),
      m_timesEdit(prefsmith::newNumberEdit()) {
    setWindowTitle(u"Cycle"_qs);
    prefsmith::SetWindowCaption(this);
    auto* rows = new QFormLayout;
    rows->addRow(new QLabel(u"Start Rows"_qs), m_startEdit);
    rows->addRow(new QLabel(u"End Rows"_qs), m_endEdit);
    rows->addRow(new QLabel(u"Cycle Times"_qs), m_timesEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(prefsmith::OkCancelButtons(*this));
    prefsmith::translateCaptions(*this);
}

void CCycleDlg::showEvent(QShowEvent* event) {
    m_startEdit->setText(QString::number(m_nStartRows));
    m_endEdit->setText(QString::number(m_nEndRows));
    m_timesEdit->setText(QString::number(m_nCycleTimes));
    QDialog::showEvent(event);
}

void CCycleDlg::accept() {
    const unsigned start = ReadNumber(*m_startEdit);
    const unsigned end = ReadNumber(*m_endEdit);
    const unsigned times = ReadNumber(*m_timesEdit);
    // Rows count from 1: with a row count of 10, rows 1 and 10 pass while 0 and 11 are outside.
    const auto outside = [this](unsigned row) { return row == 0 || row > m_rowCount; };
    if (!prefsmith::meetsAll({
            {start < end, u"please input start rows"_qs, m_startEdit},
            {!outside(start), u"please input start rows"_qs, m_startEdit},
            {!outside(end), u"please input end rows"_qs, m_endEdit},
            {times >= 2, u"please input cycle times"_qs, m_timesEdit},
        })) {
        return;
    }
    m_nStartRows = start;
    m_nEndRows = end;
    m_nCycleTimes = times;
    QDialog::accept();
}

}  // namespace velmar
