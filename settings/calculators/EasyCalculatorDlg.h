#pragma once

#include "platform/support/Export.h"

#include <QDialog>

#include <vector>

class QPushButton;

namespace prefsmith {

// A borderless pad of square buttons, one per value, opened at the mouse
// cursor: a click ends it with that value, ESC with -1.
class VEK_EXPORT CEasyCalculatorDlg : public QDialog {
    Q_OBJECT

public:
    CEasyCalculatorDlg(int mode, QWidget* parent, int limit);

    int GetResult() const { return m_nResult; }
    const std::vector<QPushButton*>& buttons() const { return m_buttons; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_nResult = 0;
    std::vector<QPushButton*> m_buttons;
};

// Picks one value on the pad of `mode` (1 hexadecimal, 2 the values 0 to 18,
// any other the decimal digits), values above `limit` greyed out unless it
// is negative. True with `*value` set (-1 for ESC) when a button was clicked.
VEK_EXPORT bool DoEasyCalculator(int mode, int* value, int limit);

}  // namespace prefsmith
