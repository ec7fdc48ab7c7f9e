/*
 * Fits the integer keypad to the range dialog's number hooks, so that the base class can read,
 * replace and take its value.
 */
#pragma once

#include "platform/support/Export.h"
#include "settings/calculators/RangeCalculatorDlg.h"

namespace prefsmith {

class CStandardCalculator;

// The integer keypad as a modal dialog.
class VEK_EXPORT CStandardCalculatorDlg : public CRangeCalculatorDlg {
    Q_OBJECT

public:
    CStandardCalculatorDlg(const QString& title, int minimum, int maximum,
                           QWidget* parent = nullptr);

    // Stays 0 until OK takes a number in range, so read it only after the dialog was accepted.
    int GetResult() const { return m_nResult; }
    CStandardCalculator& keypad() const { return *m_keypad; }

protected:
    std::optional<double> currentValue() const override;
    void setCurrentValue(double value) override;
    void takeValue(double value) override;

private:
    int m_nResult = 0;
    CStandardCalculator* m_keypad;
};

}  // namespace prefsmith
