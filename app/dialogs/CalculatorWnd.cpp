/*
 * Puts the calculator widget in a modeless tool window and answers its two requests.
 */
#include "app/dialogs/CalculatorWnd.h"

#include "language/LanguageHelper.h"
#include "settings/calculators/CalculatorDlg.h"

#include <QVBoxLayout>

namespace tarvex {

CCalculatorWnd::CCalculatorWnd(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_calculator(new prefsmith::CCustomCalculator(this)) {
    setWindowTitle(CLanguageHelper::GetLangString(u"Calculator"_qs));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_calculator);
    resize(230, 230);
    // OK presses "=" instead of accepting the dialog, so the window stays open with the result.
    connect(m_calculator, &prefsmith::CCustomCalculator::okRequested, this,
            [this] { m_calculator->press(u"="_qs); });
    connect(m_calculator, &prefsmith::CCustomCalculator::closeRequested, this, &QDialog::close);
    // Typing reaches the calculator without a click first.
    m_calculator->setFocus();
}

}  // namespace tarvex
