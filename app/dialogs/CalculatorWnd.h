#pragma once

#include <QDialog>

namespace prefsmith {
class CCustomCalculator;
}

namespace tarvex {

// "Calculator": the suite's arithmetic calculator in a window of its own,
// beside the editor rather than in front of it. Enter works out the formula,
// Esc closes the window.
class CCalculatorWnd : public QDialog {
    Q_OBJECT

public:
    explicit CCalculatorWnd(QWidget* parent = nullptr);

    prefsmith::CCustomCalculator& calculator() const { return *m_calculator; }

private:
    prefsmith::CCustomCalculator* m_calculator;
};

}  // namespace tarvex
