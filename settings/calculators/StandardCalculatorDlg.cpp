/*
 * Places the integer keypad in the range dialog and converts between its int and the base class's
 * double. An accepted number runs through the base class's OnOK, which reads it back with
 * currentValue, checks it against the dialog's range and stores it with takeValue before the
 * dialog ends.
 */
#include "settings/calculators/StandardCalculatorDlg.h"

#include "settings/calculators/StandardCalculator.h"

#include <QVBoxLayout>

namespace prefsmith {

CStandardCalculatorDlg::CStandardCalculatorDlg(const QString& title, int minimum, int maximum,
                                               QWidget* parent)
    : CRangeCalculatorDlg(title, minimum, maximum, parent),
      m_keypad(new CStandardCalculator(minimum, maximum, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_keypad);
    watch(m_keypad);
    connect(m_keypad, &CStandardCalculator::accepted, this, &CStandardCalculatorDlg::OnOK);
    connect(m_keypad, &CStandardCalculator::cancelled, this, &QDialog::reject);
    // The buttons receive their own mouse presses, so the event filter on the keypad does not see
    // them; this signal reports them.
    connect(m_keypad, &CStandardCalculator::touched, this,
            &CStandardCalculatorDlg::markClickedInside);
}

std::optional<double> CStandardCalculatorDlg::currentValue() const {
    return m_keypad->GetValue();
}

void CStandardCalculatorDlg::setCurrentValue(double value) {
    m_keypad->SetValue(static_cast<int>(value));
}

void CStandardCalculatorDlg::takeValue(double value) {
    m_nResult = static_cast<int>(value);
}

}  // namespace prefsmith
