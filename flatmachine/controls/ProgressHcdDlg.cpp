/*
 * Shows how a conversion of several files goes. During a run the caller locks the dialog with
 * SetRunning, then for each file sets the name, resets the bar, moves it through SetPos or the
 * callback and logs the outcome with AddResult. SetPos and AddResult handle waiting events before
 * they return, so other handlers can run in the middle of a conversion.
 */
#include "flatmachine/controls/ProgressHcdDlg.h"

#include "language/LanguageHelper.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace velmar {
namespace {

constexpr int kInitialRange = 100;
constexpr int kLeast = 1;
constexpr int kMost = 100;

QString FileLine(const QString& name) {
    return CLanguageHelper::GetLangString(u"File:%s"_qs).replace(u"%s"_qs, name);
}

void PumpWaitingEvents() {
    QCoreApplication::processEvents();
}

}  // namespace

CProgressHcdDlg::CProgressHcdDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint),
      m_fileText(new QLabel(this)),
      m_bar(new QProgressBar(this)),
      m_log(new QPlainTextEdit(this)),
      m_ok(new QPushButton(CLanguageHelper::GetLangString(u"Ok"_qs), this)),
      m_callback([this](int percent) { SetPos(percent); }) {
    m_bar->setTextVisible(false);
    m_log->setReadOnly(true);
    m_log->setUndoRedoEnabled(false);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_log->setMinimumSize(470, 270);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 12);
    layout->addWidget(m_fileText);
    layout->addWidget(m_bar);
    layout->addWidget(m_log, 1);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CProgressHcdDlg::OnOK);
    SetRange(kInitialRange);
    ClearLogSelection();
}

CProgressHcdDlg::~CProgressHcdDlg() = default;

void CProgressHcdDlg::SetRange(int upper) {
    m_bar->setRange(0, std::max(upper, 0));
    // setRange keeps a value that still fits, so the last file's progress would stay.
    m_bar->setValue(0);
}

int CProgressHcdDlg::SetPos(int percent) {
    // A report of 0 shows as 1 and one of 140 as 100. QProgressBar ignores a value outside its
    // range, so the bar needs an upper end of 100 to follow.
    const int shown = std::clamp(percent, kLeast, kMost);
    m_bar->setValue(shown);
    PumpWaitingEvents();
    return shown;
}

void CProgressHcdDlg::SetFileName(const QString& name) {
    m_fileText->setText(FileLine(name));
}

void CProgressHcdDlg::AddResult(const QString& name, bool ok) {
    const QString result = CLanguageHelper::GetLangString(ok ? u"Success"_qs : u"Failure"_qs);
    QTextCursor caret = m_log->textCursor();
    caret.insertText(FileLine(name) + u" --- "_qs + result + u'\n');
    m_log->setTextCursor(caret);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
    PumpWaitingEvents();
}

void CProgressHcdDlg::ClearLogSelection() {
    QTextCursor caret = m_log->textCursor();
    caret.removeSelectedText();
    caret.movePosition(QTextCursor::End);
    // textCursor() gave a copy, so the caret moves only when it is set back.
    m_log->setTextCursor(caret);
}

void CProgressHcdDlg::SetRunning(bool running) {
    m_running = running;
    m_ok->setEnabled(!running);
}

void CProgressHcdDlg::reject() {
    if (!m_running) {
        hide();
    }
}

void CProgressHcdDlg::OnOK() {
    if (m_running) {
        return;
    }
    // Deletion waits for the event loop; until then this flag makes HcdConversionRunner::Dialog
    // treat the window as gone, so a new run opens another.
    m_closing = true;
    hide();
    deleteLater();
}

}  // namespace velmar
