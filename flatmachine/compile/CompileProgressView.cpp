/*
 * Builds a fixed-size dialog with a bar, a centred text and a Cancel button, and updates the first
 * two through ShowProgress. The dialog starts at 0 with a translated text that stays until the
 * first progress line replaces it. It closes itself only by rejecting.
 */
#include "flatmachine/compile/CompileProgressView.h"

#include "language/LanguageHelper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmar {

CompileProgressView::CompileProgressView(QWidget* parent)
    : QDialog(parent),
      m_bar(new QProgressBar(this)),
      m_text(new QLabel(CLanguageHelper::GetLangString(u"Compiling..."_qs), this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Compile Action"_qs));

    // The same scale as the percentages from CompileProgressPercent, so a value of 45 fills 45
    // hundredths of the bar.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(330);
    m_text->setAlignment(Qt::AlignCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(u"cancelButton"_qs);
    cancel->setText(CLanguageHelper::GetLangString(u"Cancel"_qs));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    // The layout holds the dialog at its size hint, so the user cannot resize it and it follows a
    // longer or shorter progress line.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CompileProgressView::ShowProgress(int percent, const QString& line) {
    m_bar->setValue(percent);
    m_text->setText(line);
}

}  // namespace velmar
