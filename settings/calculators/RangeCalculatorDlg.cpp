/*
 * Shares the range check and direct digit entry among calculator dialogs, which supply their
 * number through currentValue, setCurrentValue and takeValue. A derived class calls watch once its
 * calculator exists; from then on the event filter sees the calculator's keys before the
 * calculator does.
 */
#include "settings/calculators/RangeCalculatorDlg.h"

#include "settings/boxes/KeyNumber.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/WindowPlacement.h"

#include <QKeyEvent>

namespace prefsmith {

CRangeCalculatorDlg::CRangeCalculatorDlg(const QString& title, int minimum, int maximum,
                                         QWidget* parent)
    : QDialog(parent), m_nMinimum(minimum), m_nMaximum(maximum) {
    setWindowTitle(u"%1(%2-%3)"_qs.arg(title).arg(minimum).arg(maximum));
}

void CRangeCalculatorDlg::OnOK() {
    const std::optional<double> value = currentValue();
    // A calculator without a valid number is treated like one out of range.
    if (value && *value >= m_nMinimum && *value <= m_nMaximum) {
        takeValue(*value);
        accept();
        return;
    }
    Message(u"out of range"_qs);
    setCurrentValue(0);
}

void CRangeCalculatorDlg::watch(QWidget* calculator) {
    m_calculator = calculator;
    calculator->installEventFilter(this);
    calculator->setFocus();
}

bool CRangeCalculatorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_calculator) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_bClickedInside = true;
        } else if (event->type() == QEvent::KeyPress && !m_bClickedInside) {
            if (const std::optional<int> digit = GetKeyNumber(*static_cast<QKeyEvent*>(event))) {
                // Typing 4 and then 2 gives 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42. A calculator
                // without a valid number starts again from 0.
                setCurrentValue(currentValue().value_or(0) * 10 + *digit);
                // Consumes the key, or the calculator would enter the same digit a second time.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CRangeCalculatorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    MoveWindowToCursor(this);
}

}  // namespace prefsmith
