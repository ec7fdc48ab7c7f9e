#pragma once

#include "settings/calculators/StandardCalculator.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "tests/support/ModalWindow.h"

#include <QPushButton>
#include <QString>

namespace velmartest {

// Types `value` on the integer calculator that is about to come up, then OK.
inline void TypeOnCalculator(int value) {
    vektest::whenModal<prefsmith::CStandardCalculatorDlg>([value](prefsmith::CStandardCalculatorDlg&
                                                                      calculator) {
        for (const QChar digit : QString::number(value)) {
            calculator.keypad().keyButton(prefsmith::KeyKind::Digit, digit.digitValue())->click();
        }
        calculator.keypad().keyButton(prefsmith::KeyKind::Ok)->click();
    });
}

}  // namespace velmartest
