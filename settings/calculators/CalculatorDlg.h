#pragma once

#include "platform/support/Export.h"
#include "settings/calculators/RangeCalculatorDlg.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace prefsmith {

// A calculator that works out a formula typed or clicked in (numbers, the
// four operations, parentheses); its value is the formula's result.
class VEK_EXPORT CCustomCalculator : public QWidget {
    Q_OBJECT

public:
    explicit CCustomCalculator(QWidget* parent = nullptr);

    // The formula's value; none while it cannot be worked out.
    std::optional<double> GetValue() const;
    void SetValue(double value);
    const QString& formula() const { return m_formula; }
    // Presses the key labelled `label` as a click would.
    void press(const QString& label);

signals:
    // Enter: the host's OK. Escape: the host closes.
    void okRequested();
    void closeRequested();
    // A key was pressed with the mouse.
    void touched();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setFormula(const QString& formula);

    QString m_formula;
    QLineEdit* m_display;
};

// Asks for one number in a range on a calculator that also does arithmetic;
// the result is truncated to a whole number by its caller.
class VEK_EXPORT CCalculatorDlg : public CRangeCalculatorDlg {
    Q_OBJECT

public:
    CCalculatorDlg(const QString& title, int minimum, int maximum, QWidget* parent = nullptr);

    CCustomCalculator& calculator() const { return *m_calculator; }
    // The calculator's value when the dialog ended with OK.
    double value() const { return m_value; }

protected:
    std::optional<double> currentValue() const override;
    void setCurrentValue(double value) override;
    void takeValue(double value) override;

private:
    double m_value = 0.0;
    CCustomCalculator* m_calculator;
};

// Asks for a whole number from `minimum` to `maximum` under the translated
// `title`: on the arithmetic calculator when `full`, else on the integer
// keypad. True with `*value` set on OK; false, `*value` untouched, otherwise.
VEK_EXPORT bool DoCalculator(const QString& title, int minimum, int maximum, int* value, bool full);

}  // namespace prefsmith
