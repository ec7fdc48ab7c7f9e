#pragma once

#include "platform/support/Export.h"

#include <QDialog>

#include <optional>

namespace prefsmith {

// A modal calculator dialog that asks for a number from a minimum to a
// maximum, shows the range in its caption, opens at the mouse cursor and
// refuses a number outside the range. Until the user clicks into the
// calculator, digit keys build the number directly.
class VEK_EXPORT CRangeCalculatorDlg : public QDialog {
    Q_OBJECT

public:
    // Takes the number when it is in range and ends the dialog; else tells
    // "out of range" and puts the calculator back to 0.
    void OnOK();

protected:
    // `title` is shown as given, followed by the range.
    CRangeCalculatorDlg(const QString& title, int minimum, int maximum, QWidget* parent);

    // Watches `calculator` for the first click and for digit keys.
    void watch(QWidget* calculator);
    void markClickedInside() { m_bClickedInside = true; }

    // The calculator's number; none while it has no valid one.
    virtual std::optional<double> currentValue() const = 0;
    virtual void setCurrentValue(double value) = 0;
    // The number in range that OK takes.
    virtual void takeValue(double value) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_nMinimum;
    int m_nMaximum;
    bool m_bClickedInside = false;
    QWidget* m_calculator = nullptr;
};

}  // namespace prefsmith
