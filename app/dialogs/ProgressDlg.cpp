/*
 * Builds a frameless progress window from a bar and a centred label, both made once in the
 * constructor, and forwards the caller's range, position and text to them. A caller sets the range
 * before the position, because QProgressBar ignores a value outside its current range.
 */
#include "app/dialogs/ProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvex {

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bar(new QProgressBar),
      m_text(new QLabel) {
    setModal(false);
    m_bar->setObjectName(u"progressBar"_qs);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(360);
    m_text->setObjectName(u"progressText"_qs);
    m_text->setAlignment(Qt::AlignCenter);
    // The bar and the label were made without a parent; adding them to a layout installed on the
    // dialog makes them its children, so it deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 28, 48, 16);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
}

void CProgressDlg::SetRange(int lowest, int highest) {
    m_bar->setRange(lowest, highest);
}

void CProgressDlg::SetPos(int position) {
    m_bar->setValue(position);
}

void CProgressDlg::SetText(const QString& text) {
    m_text->setText(text);
}

QString CProgressDlg::Text() const {
    return m_text->text();
}

}  // namespace tarvex
