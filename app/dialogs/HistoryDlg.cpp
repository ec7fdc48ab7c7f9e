/*
 * Shows the release notes of a machine kind as plain, read-only text, with the application's icon
 * and an OK button below. Everything is set up in the constructor.
 */
#include "app/dialogs/HistoryDlg.h"

#include "app/dialogs/ReleaseNotes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvex {

CHistoryDlg::CHistoryDlg(int machineKind, int /*detail*/, QWidget* parent)
    : TranslatedDialog(parent, Placement::AsItIs), m_notes(new QTextEdit) {
    setWindowTitle(u"Update History"_qs);
    setModal(true);
    m_notes->setObjectName(u"notes"_qs);
    m_notes->setReadOnly(true);
    // Long lines scroll sideways, so the text columns stay aligned.
    m_notes->setLineWrapMode(QTextEdit::NoWrap);
    // One tab after a date reaches where two tabs from the line's start do.
    const int gap = fontMetrics().horizontalAdvance(u"  "_qs);
    // With a date 70 wide and a gap of 6 the stops are 38 apart: a tab after the date goes from 70
    // to 76, the second stop.
    m_notes->setTabStopDistance((fontMetrics().horizontalAdvance(u"2026.12.17"_qs) + gap) / 2.0);
    m_notes->setPlainText(ReleaseNoteLines(machineKind).join(u'\n'));
    m_notes->setMinimumSize(620, 320);

    auto* icon = new QLabel;
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* ok = new QPushButton(u"OK"_qs);
    ok->setObjectName(u"ok"_qs);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CHistoryDlg::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(icon);
    bottom->addStretch();
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notes);
    layout->addLayout(bottom);
}

}  // namespace tarvex
